// The main window: the toolbar, the option panel, the document tabs with the editor, the
// attachment bar and the status bar; the program's frame (creation, the pending-open queue,
// dropped files) and its documents with their single undo record.
#pragma once

#include <QPointer>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/core/documents.h"
#include "app/core/file_data.h"
#include "app/core/main_settings.h"
#include "app/file_buffer.h"
#include "app/main_window_controls.h"
#include "app/main_window_host.h"
#include "app/popup_hints.h"
#include "converters/html_options.h"
#include "converters/scheme_store.h"
#include "encodings/coding_list.h"
#include "engine/engine.h"
#include "platform/core/data_files.h"
#include "platform/core/shell_registry.h"
#include "platform/qt/drag_manager.h"
#include "platform/qt/file_dialogs.h"

class QAction;
class QCheckBox;
class QKeyEvent;
class QTimer;
class TCrazyBtn;

namespace mv {

class THtmlForm;
class TIniForm;
class TLatForm;
class TProgrForm;
struct DesignEntry;

// Design values of the dialogs the commands open.
struct PrintDialogDesign {
    int FromPage = 1;
    int ToPage = 1;
};
struct FindDialogDesign {
    int HelpContext = 3;
};

class TMainMorvenkalForm : public QWidget, public MainWindowHost {
    Q_OBJECT
public:
    explicit TMainMorvenkalForm(QWidget* parent = nullptr);
    ~TMainMorvenkalForm() override;

    // ---- the frame -------------------------------------------------------------------------
    // The splash window, freed by the first show.
    void SetSplash(std::unique_ptr<TIniForm> splash);

    // Takes work from the pending-open queue; run at idle moments once the window has been shown.
    void AppIdle();

    // A second start's open request: always opens in new documents.
    void WMOpenRequest(const std::string& commandTail);
    // Files dropped from the desktop: new documents when "Раскрывать в новом окне" is on or Ctrl
    // is held.
    void WMDropFiles(const std::vector<std::string>& files, bool ctrlHeld);

    // ---- the host the other windows are given (main_window_host.h) ----------------------------
    QWidget& HostWindow() override { return *this; }
    bool CommandRunning() const override;
    int ShowMessage(const std::string& text1251, unsigned flags) override;
    Engine& SharedEngine() override { return RecognitionEngine; }
    EngineOptions ReadEngineOptions() const override;
    void QueueFiles(const std::vector<std::string>& files, bool newWindow) override;
    CodingStore& Codings() override { return CodingModel; }
    int CodingListGeneration() const override { return CodingsGeneration; }
    void UpdateFileFilters() override;
    bool PopupHints() const override { return GetHintMode() == 0; }
    void LeaveCtrlMode() override { SetCtrlMode(false); }
    TFileData* ShownDocument() override { return CurrentDocument; }
    bool& ProgramEditingFlag() override { return ProgramEditing; }
    std::uint8_t InterfaceLanguage() const override { return Language; }

    // The flag scope of main_window_host.h, as the window's code and its tests name it.
    using FlagScope = ::mv::FlagScope;

    // ---- documents ---------------------------------------------------------------------------
    void N1Click();
    void TabContrChange();
    void ShowStatus(const std::string& text1251) override;
    void EditorChange();
    void UpdateUndoControls() override;
    void UndoBtnClick();
    void CheckBox11Click();

    // The progress dialog shows the engine's deep search and stops it.
    void AttachProgressDialog(TProgrForm* form);

    // The HTML command: the options window first; after OK the editor's text converted, with the
    // former text as the undo record.
    void HtmlBtnClick();
    // The scheme editor, modal. Queued opens and clipboard notices wait until it closes: the
    // recognition's transliteration fallback would go through every scheme of the store it edits.
    void TransBtnClick();
    // The batch recoding window, modeless: made at the first use, raised when it is open.
    void Button1Click();

    // ---- settings and the option panel ---------------------------------------------------------
    // Writes the settings; nothing after an uninstall.
    void FormClose();
    // The editor's font, as fields and as the font string keeps it.
    FontDescription EditorFontDescription() const override;
    void EditorStrToFont(const std::string& text) override;
    void UninstallBtnClick();
    void DepthTrackChange();
    void TrackChange();
    void CheckBox14Click(QCheckBox* sender);
    void MaxSizeEditExit();
    void ChangeHintDisplay();
    // The event of the hint under the mouse (ApplicationHint): shows it in the status bar in hint
    // mode 1. Call it again to refresh the status bar.
    void AppHint();
    void PopupMenu1Popup();

    // ---- the language (main_window_language.cpp) -------------------------------------------
    void LangBtnClick();

    // ---- the encoding bar (main_window_encoding_bar.cpp) -----------------------------------
    void EncBtnSelect(TCrazyBtn* sender);
    void EncBtnClick(TCrazyBtn* sender);
    void EncBtnStartDrag(TCrazyBtn* sender);
    void EncBtnDragOver(TCrazyBtn* sender, QWidget* source, int x, int y, DragState state,
                        bool& accept);
    void EncBtnDragDrop(TCrazyBtn* sender, QWidget* source);
    void EncBtnEndDrag(TCrazyBtn* sender);
    // The key events of every control of the window, seen before the control gets them.
    void FormKeyDown(int key, Qt::KeyboardModifiers modifiers);
    void FormKeyUp(int key, Qt::KeyboardModifiers modifiers);
    void FormDeactivate();
    void LatBtnClick();
    void LatMenuPopup();
    void LatSchemeClick(QAction* item);
    // CodeBtnClick: the encoding editor, then every document re-mapped to the new buttons by
    // caption. Without ShowCodingEditor nothing happens.
    void CodeBtnClick();

    // ---- text commands (main_window_text_commands.cpp) -------------------------------------
    // `sender` is the button or menu item that ran the command, null from the pending-open queue
    // and the clipboard watcher; the "... в новое окно" items always keep the open documents.
    void Paste1Click(QObject* sender = nullptr);
    void Load1Click(QObject* sender = nullptr);
    void Copy1Click();
    // The plain copy of Ctrl+C and Ctrl+Ins, and the editor's own cut with the clipboard flag
    // raised; true when the key was taken.
    bool EditorKeyDown(QKeyEvent* event);
    void Save1Click();
    void Decode1Click();

    // ---- clipboard watching (main_window_clipboard.cpp) ------------------------------------
    void CBStatusChange();
    void WMClipboardChanged();

    // ---- attachments (main_window_attachments.cpp) -----------------------------------------
    void FileBtnClick(TCrazyBtn* button);
    // A "Сохранить файл" item: its data holds the attachment's index.
    void SaveFileMenuClick(QAction* item);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // ---- the window's state; the tests reach it through their fixture --------------------------
    // The pending-open queue: file names exactly as received, or "<>" for a paste of the clipboard.
    std::vector<std::string> PendingFiles;
    bool PendingNewWindow = false;
    // The commands that drain the queue (paste and load); while one is empty, its queued work
    // stays in the queue.
    std::function<void()> QueuedPaste;
    std::function<void(std::vector<std::string> files, bool newWindow)> QueuedLoad;
    // The documents, the one shown and the flags of their commands.
    std::vector<DocumentEntry> Documents;
    TFileData* CurrentDocument = nullptr;
    bool DocumentsChanging = false;
    bool ProgramEditing = false;
    // The letter of the pressed encoding button; the base encoding until the bar exists.
    char CurrentEncoding = 'A';
    std::uint8_t Language = 0;
    // The engine and its options as the option panel sets them.
    Engine RecognitionEngine;
    // The progress dialog while one is attached.
    TProgrForm* ProgrForm = nullptr;
    // The other windows' state that lives as long as the program: the encoding list that the
    // encoding editor (TCharForm) edits, the options of the HTML options window (THtmlForm) and
    // the transliteration schemes of the scheme editor (TLatForm). The settings fill them at the
    // first show.
    CodingStore CodingModel;
    HtmlOptionsModel HtmlModel;
    SchemeStoreModel SchemeModel{DataFileForReading(".lat"), DataFileForWriting(".lat")};
    // Their windows, made with the main window and kept as long as it lives; they go before the
    // state they show.
    struct EditorWindowDeleter {
        void operator()(THtmlForm* window) const;
        void operator()(TLatForm* window) const;
    };
    std::unique_ptr<THtmlForm, EditorWindowDeleter> HtmlWindow;
    std::unique_ptr<TLatForm, EditorWindowDeleter> LatWindow;
    // The file types registered last time, ", "-joined.
    std::string RegisteredTypes;
    // The place of the Unicode entry in the save dialog's filter (1-based).
    int UnicodeFilterIndex = 2;
    // The desktop's registry, made on first need; a test may put its own there.
    std::unique_ptr<ShellRegistry> ShellTypes;
    // Ends the program after the uninstall has closed the window.
    std::function<void()> EndProgram;
    // The hint that applies under the mouse: that of the control or of its nearest container
    // with one, or of a highlighted menu item; empty where none applies.
    QString ApplicationHint;
    // The pressed encoding button.
    TCrazyBtn* CurrentButton = nullptr;
    // Shows the encoding editor modally; true when it ended with a saved change.
    std::function<bool()> ShowCodingEditor;
    // The attachment bar's entries, in the order of their buttons.
    std::vector<AttachmentEntry> Attachments;
    // The requests and design values of the dialogs the commands open.
    FileDialogRequest OpenDlg;
    FileDialogRequest SaveDlg;
    FileDialogRequest SaveDec;
    PrintDialogDesign PrintDlg;
    FindDialogDesign FindDlg;
    FindDialogDesign ReplaceDlg;

    // ---- the window's inner commands; the tests reach them through their fixture ------------
    bool HasSplash() const { return static_cast<bool>(IniForm); }
    // True when an idle moment may drain the queue now: no command, recognition, message box or
    // file dialog is running, and no modal window but the program's own editors is open.
    bool IdleAllowed() const;
    bool IdleInstalled() const { return IdleHandlerInstalled; }
    // Feeders call this after appending, so the next idle moment looks at the queue.
    void WakeIdle();

    void NewDocument(const std::string& fileName);
    void CloseDocument(int index);
    // Leaves `DocumentsChanging` as its caller had it.
    void CloseAllDocuments();
    void SaveDocumentState();
    void RestoreDocumentState();
    // Shows the current document as a paste or a load ends; the command's own scopes of
    // `DocumentsChanging` and `ProgramEditing` drop the flags as it returns.
    void ShowDocument();
    void ShowFileStatus(const std::string& fileName, const std::string& suffix1251);
    void DropUndoIfUnchanged(const std::string& text1251);
    // The time of the last recognition in the time panel.
    void ShowTime(const std::string& text1251);

    // The editor's font as the settings keep it.
    std::string EditorFontToStr() const;
    // The registration of the field's types with the desktop (main_window_registration.cpp), on
    // the desktop's registry (ShellTypes).
    ShellRegistry& Shell();
    void RegisterProgram(bool install);
    void UpdateFileTypes();
    // Hint mode: 0 popup hints, 1 hints in the status bar, 2 none.
    void SetHintMode(int mode);
    int GetHintMode() const;

    // 0 Russian, 1 English: the window's captions and hints, its other texts and every other
    // window; the language in force already changes nothing.
    void SetLanguage(std::uint8_t language);

    // TCharForm.ApplyCodings: the conversion tables from CodingModel's list and the encoding bar
    // made anew, its first button pressed.
    void ApplyCodings();
    void SetCtrlMode(bool on);
    bool InCtrlMode() const { return CtrlMode; }
    bool IsDragging() const { return Dragging; }
    const std::string& DragSource() const { return DragSourceName; }
    const std::string& DragTarget() const { return DragTargetName; }
    // Presses the encoding button of the letter (the first button for 0), in Ctrl mode too; paste
    // and load press the first one after a recognition, undo of a drag recoding the former one.
    void PressEncodingButton(char letter = 0);
    QWidget* DragHintWindow() const;
    // The hint's top-left corner on the screen.
    QPoint DragHintPlace() const;

    void LoadFiles(std::vector<std::string> names, bool newWindow);
    void PreviewBuffer(const std::string& buffer);
    void PreviewText(const std::string& text1251);

    bool IsClipboardWatching() const { return ClipboardWatching; }

    void AddFileBuffer(std::string data, const std::string& name1251);
    int GetFileButtonWidth(const QString& text) const;
    // Tab helpers over the tab row (tab i is document i).
    int TabCount() const;
    int TabIndex() const;
    QString TabCaption(int index) const;
    bool TabsMultiLine() const;
    // The first-run greeting, the editor's design text (Windows-1251).
    static std::string GreetingText();

    // ---- the window's own helpers of its commands -------------------------------------------
    void ForceRussianCharset();
    QString ProductName() const;
    // Popup hints of the other windows (the scheme editor, the HTML options, the encoding editor
    // and the batch window once made, the find dialogs), on or off with the hint mode.
    void ShowEditorHints(bool show);
    // The hints of the window's controls, menu items and encoding buttons in its language.
    void SetHints();
    // Reads the encoding list from its data file into CodingModel, once for the program's life;
    // ApplyCodings does it on first need.
    void LoadCodings();
    bool CodingsLoaded = false;
    // Raised by every ApplyCodings: what was numbered by an older encoding list is out of date.
    int CodingsGeneration = 0;
    void ShowDragHint(int x, int y, const std::string& text1251);
    void ShowDragStatus();
    // Shift and Ctrl as they are held now.
    bool ShiftHeld() const;
    bool CtrlHeld() const;
    // The size in bytes from which loading asks first (MaxSizeEdit's kilobytes, never negative).
    std::int64_t LoadSizeLimit() const;
    void SetClipboardWatch(bool on);
    // The clipboard's text in Windows-1251 with CR LF line ends; empty when it holds none.
    std::string ClipboardText() const;
    bool ClipboardHasText() const;
    // Our own write: line ends as the desktop expects them, remembered so that its late change
    // notice is not taken for an outside copy.
    void PutClipboardText(const std::string& text1251);
    void ArrangeFileButtons();
    int AttachmentIndex(const TCrazyBtn* button) const; // -1 when it is no attachment's
    // Frees the attachments of one document / all of them, last to first, without a new layout.
    void FreeDocumentAttachments(const TFileData* document);
    void FreeAllAttachments();
    // A Qt font has no character set or colour, so the window keeps those two fields of the
    // editor's font beside it.
    std::uint8_t EditorFontCharSet = kRussianCharSet;
    std::int32_t EditorFontColor = kClWindowText;

    // Layout, in the order of the window's component tree.
    void CreateToolbar();
    void CreateOptionPanel();
    void CreatePageGeneral();
    void CreatePageDetection();
    void CreatePageFiles();
    void CreatePageOther();
    // Moves the option pages' controls aside where a caption to their left needs the room; run
    // after the pages are made and after every change of the captions' language.
    void ArrangeOptionPages();
    void CreateDocumentArea();
    void CreateStatusBar();
    void CreatePopupMenu();
    void CreateDialogs();
    void CreateEditorWindows();
    void WireEngine();
    // The text commands, the clipboard watcher and the attachments take their controls.
    void WireTextCommands();
    void WireClipboard();
    void WireAttachments();
    void WireRegistration();
    // Paste without the command guard, for the clipboard watcher that holds it already.
    void PasteClipboard(bool newWindowItem);
    bool NewWindowWanted(bool newWindowItem) const;

    void FormCreate();
    void FormShow();
    // The first show's steps from creating the settings store to releasing it: the values read
    // and applied to the controls and windows in their order, the progress dialog placed.
    void ReadSettingsAtShow();
    // The option panel's handlers connected once the settings have set the controls.
    void WireOptionPanel();
    void FormDestroy();
    void InstallIdleHandler();
    void IdleTimerTimeout();

    void SetTabCaptions();
    void SelectTab(int index);
    void DeleteTab(int index);
    void ClearTabs();
    void SetEditorText(const std::string& text1251);
    void SelectEncodingButton(char letter);
    void SetCaptionForFile(const std::string& fileName);

    // The window's controls; the tests reach them through their fixture.
    MainWindowControls Ui;
    friend class MainWindowTestAccess;
    std::unique_ptr<TIniForm> IniForm;
    bool FirstShowDone = false;
    bool IdleHandlerInstalled = false;
    QTimer* IdleTimer = nullptr;
    int CommandDepth = 0;
    void BeginCommand() override { ++CommandDepth; }
    void EndCommand() override { --CommandDepth; }
    std::string LastFileName;
    // The text of our last clipboard write; the folder an attachment was last saved to.
    QString OwnClipboardText;
    std::string LastSaveFolder;

    // Flags of the clipboard watcher, the encoding bar's drag and Ctrl modes, manual mode and
    // uninstall; cleared at creation, used by their commands.
    bool ClipboardWatching = false;
    bool OwnClipboardAction = false;
    bool Uninstalled = false;
    bool ManualMode = false;
    bool CtrlMode = false;
    bool Dragging = false;
    std::string DragSourceName;
    std::string DragTargetName;
    QPointer<QWidget> DragHint; // the small window following a drag; owned by the window
    // The application-wide key filter. Not a Qt child: it must go with the window's own members,
    // before the widget base tears the window down and still sends its deactivation.
    std::unique_ptr<QObject> EncodingBarKeys;
    void NoteDragKeys();

    // The window's own controls of a design entry (a menu and its item share a name), and a
    // caption set whatever kind of control it is.
    std::vector<QObject*> DesignObjects(const DesignEntry& design) const;
    void SetDesignCaption(QObject* control, const QString& caption);
};

} // namespace mv
