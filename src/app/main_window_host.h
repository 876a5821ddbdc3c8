// What the main window lends the windows and helpers it makes, instead of itself: its command
// guard and message boxes, the recognition engine with the option panel's options of the moment,
// the pending-open queue, the encoding list with its generation, the file dialogs' filters, the
// hint mode, and for the helpers of the document area the shown document and its editing flag,
// the status line, the undo controls, the language and the editor's font. The window implements
// it; a dialog or helper keeps the host it was made for, and a helper gets the controls it wires
// beside it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/core/main_settings.h"
#include "engine/engine.h"

class QWidget;

namespace mv {

class CodingStore;
struct TFileData;

// Raises one of the window's flags (`ProgramEditing`, `DocumentsChanging`,
// `OwnClipboardAction`) for the time of a change, so that the events the change causes are not
// taken for the user's. When it goes the flag drops, or, with `Restores`, takes back the value
// it had (a helper that may run inside a change of its caller's). `Lower` drops it early where
// the work after the change must be seen as the user's again.
class FlagScope {
public:
    enum Ending { Lowers, Restores };
    explicit FlagScope(bool& flag, Ending ending = Lowers)
        : Flag(flag), EndValue(ending == Restores && flag) {
        Flag = true;
    }
    ~FlagScope() {
        if (Held) Flag = EndValue;
    }
    void Lower() {
        Flag = false;
        Held = false;
    }
    FlagScope(const FlagScope&) = delete;
    FlagScope& operator=(const FlagScope&) = delete;

private:
    bool& Flag;
    bool EndValue;
    bool Held = true;
};

class MainWindowHost {
public:
    // The main window itself: the parent of the windows made for it.
    virtual QWidget& HostWindow() = 0;

    // While a command runs (a recognition with its pumps, loading files, a message box), no second
    // command starts and queued work waits.
    virtual bool CommandRunning() const = 0;
    class CommandScope {
    public:
        explicit CommandScope(MainWindowHost& host) : Host(host) { Host.BeginCommand(); }
        ~CommandScope() { Host.EndCommand(); }
        CommandScope(const CommandScope&) = delete;
        CommandScope& operator=(const CommandScope&) = delete;

    private:
        MainWindowHost& Host;
    };
    // The program's message box (Windows-1251 text, the classic flags); returns the answer.
    virtual int ShowMessage(const std::string& text1251, unsigned flags) = 0;

    // The engine and its options as the option panel sets them now.
    virtual Engine& SharedEngine() = 0;
    virtual EngineOptions ReadEngineOptions() const = 0;

    // Queues files for opening, in new documents when `newWindow`, and wakes the idle handler so
    // that the next idle moment opens them.
    virtual void QueueFiles(const std::vector<std::string>& files, bool newWindow) = 0;

    // The encoding list the encoding editor edits, and the count of its applications: what was
    // numbered by an older list is out of date.
    virtual CodingStore& Codings() = 0;
    virtual int CodingListGeneration() const = 0;

    // The file dialogs' filters made anew from the file types of the option panel.
    virtual void UpdateFileFilters() = 0;

    // True in the popup hint mode: the windows show their hints as popups.
    virtual bool PopupHints() const = 0;

    // What the helpers of the document area use: Ctrl mode ends as a command starts; the document
    // the editor shows (null while there is none); the flag under which the program's own edits
    // are not taken for the user's; the status bar's message; the undo button and item after a
    // change of the undo record; the interface's language; the editor's font.
    virtual void LeaveCtrlMode() = 0;
    virtual TFileData* ShownDocument() = 0;
    virtual bool& ProgramEditingFlag() = 0;
    virtual void ShowStatus(const std::string& text1251) = 0;
    virtual void UpdateUndoControls() = 0;
    virtual std::uint8_t InterfaceLanguage() const = 0;
    virtual FontDescription EditorFontDescription() const = 0;
    virtual void EditorStrToFont(const std::string& text) = 0;

protected:
    ~MainWindowHost() = default;

private:
    virtual void BeginCommand() = 0;
    virtual void EndCommand() = 0;
};

} // namespace mv
