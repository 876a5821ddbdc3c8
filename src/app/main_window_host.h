// What the main window lends the windows it opens, instead of itself: its command guard and
// message boxes, the recognition engine with the option panel's options of the moment, the
// pending-open queue, the encoding list with its generation, the file dialogs' filters and the
// hint mode. The window implements it; a dialog keeps the host it was made for.
#pragma once

#include <string>
#include <vector>

#include "engine/engine.h"

class QWidget;

namespace mv {

class CodingStore;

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

protected:
    ~MainWindowHost() = default;

private:
    virtual void BeginCommand() = 0;
    virtual void EndCommand() = 0;
};

} // namespace mv
