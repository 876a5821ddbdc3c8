// The window's frame: creation and destruction, the first show, the pending-open queue with its
// idle handler, the open request of a second start and dropped files.
#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QShowEvent>
#include <QTabWidget>
#include <QTimer>

#include "app/dialogs/ini_form.h"
#include "app/main_window.h"
#include "app/program_main.h"
#include "platform/core/data_files.h"
#include "platform/qt/ansi_editor.h"
#include "platform/qt/message_box.h"
#include "platform/qt/qt_text.h"

namespace mv {

namespace {
const char* const ClipboardToken = "<>";
}

void TMainMorvenkalForm::FormCreate() {
    DocumentsChanging = false;
    ProgramEditing = false;
    ClipboardWatching = false;
    OwnClipboardAction = false;
    Uninstalled = false;
    Documents.clear();
    PendingFiles.clear();
    NewDocument(std::string());
    // The help file beside the executable is found by the help window itself.
    Dragging = false;
    DragSourceName.clear();
    DragTargetName.clear();
    RecognitionEngine.SearchRunning = false;
    Ui.PageC->setCurrentWidget(Ui.TabSheet1);
    ManualMode = false;
    CtrlMode = false;
    setAcceptDrops(true);
    WireOptionPanel();
}

void TMainMorvenkalForm::FormDestroy() {
    SetClipboardWatch(false);
    setAcceptDrops(false);
    CloseAllDocuments();
    PendingFiles.clear();
}

void TMainMorvenkalForm::SetSplash(std::unique_ptr<TIniForm> splash) {
    IniForm = std::move(splash);
}

void TMainMorvenkalForm::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!FirstShowDone && !event->spontaneous()) {
        FirstShowDone = true;
        FormShow();
    }
}

void TMainMorvenkalForm::FormShow() {
    // The encoding list, the conversion tables and the encoding buttons.
    ApplyCodings();
    // The settings: the editor's font and the greeting, the window's bounds, the options, the
    // option panel, the hints and the language, the progress dialog's place.
    ReadSettingsAtShow();
    // The program's registration with the desktop.
    RegisterProgram(true);
    // The command tail, or a paste of the clipboard when there is none and the option asks.
    LastFileName = GetCmdLineArgs();
    if (LastFileName.empty() && Ui.CheckBox8->isChecked()) LastFileName = ClipboardToken;
    if (!LastFileName.empty()) PendingFiles.push_back(LastFileName);
    PendingNewWindow = false;
    // From now on idle moments drain the queue.
    InstallIdleHandler();
    // The splash window has done its work.
    IniForm.reset();
    // The editor takes the keyboard.
    Ui.Editor->setFocus();
}

// ---- the pending-open queue --------------------------------------------------------------------

bool TMainMorvenkalForm::CommandRunning() const {
    return CommandDepth > 0 || RecognitionEngine.IsBusy() || RecognitionEngine.SearchRunning;
}

int TMainMorvenkalForm::ShowMessage(const std::string& text1251, unsigned flags) {
    const CommandScope scope(*this);
    return ShowMessageBox(text1251, flags);
}

bool TMainMorvenkalForm::IdleAllowed() const {
    if (CommandRunning() || PlatformModalDepth() > 0) return false;
    // The program's own editors (encodings, schemes, HTML options) let the queue drain while
    // they are open; any other modal window does not.
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal->property("drainsPendingFiles").toBool();
    return true;
}

void TMainMorvenkalForm::InstallIdleHandler() {
    if (IdleHandlerInstalled) return;
    IdleHandlerInstalled = true;
    // A zero timer fires once the window system's events have been handled: the idle moment.
    // It runs only while there is queued work that a command can take.
    IdleTimer = new QTimer(this);
    IdleTimer->setInterval(0);
    connect(IdleTimer, &QTimer::timeout, this, [this] { IdleTimerTimeout(); });
    WakeIdle();
}

void TMainMorvenkalForm::QueueFiles(const std::vector<std::string>& files, bool newWindow) {
    PendingNewWindow = newWindow;
    PendingFiles.insert(PendingFiles.end(), files.begin(), files.end());
    WakeIdle();
}

void TMainMorvenkalForm::WakeIdle() {
    if (IdleTimer && !PendingFiles.empty() && !IdleTimer->isActive()) {
        IdleTimer->setInterval(0);
        IdleTimer->start();
    }
}

void TMainMorvenkalForm::IdleTimerTimeout() {
    // Work that no command can take yet waits in the queue without keeping the loop awake.
    const bool paste = !PendingFiles.empty() && PendingFiles.front() == ClipboardToken;
    if (PendingFiles.empty() || (paste && !QueuedPaste) || (!paste && !QueuedLoad)) {
        IdleTimer->stop();
        return;
    }
    // Refused now (a command, a recognition's pumps, a message box or a file dialog): look again
    // a little later rather than spinning.
    if (!IdleAllowed()) {
        IdleTimer->setInterval(50);
        return;
    }
    IdleTimer->setInterval(0);
    AppIdle();
    if (PendingFiles.empty()) IdleTimer->stop();
}

void TMainMorvenkalForm::AppIdle() {
    if (PendingFiles.empty()) return;
    if (PendingFiles.front() == ClipboardToken) {
        if (!QueuedPaste) return;
        PendingFiles.erase(PendingFiles.begin());
        QueuedPaste();
        return;
    }
    if (!QueuedLoad) return;
    std::vector<std::string> files;
    files.swap(PendingFiles);
    QueuedLoad(std::move(files), PendingNewWindow);
}

void TMainMorvenkalForm::WMOpenRequest(const std::string& commandTail) {
    PendingFiles.push_back(commandTail);
    PendingNewWindow = true;
    WakeIdle();
}

void TMainMorvenkalForm::WMDropFiles(const std::vector<std::string>& files, bool ctrlHeld) {
    PendingNewWindow = Ui.CheckBox6->isChecked() || ctrlHeld;
    PendingFiles.insert(PendingFiles.end(), files.begin(), files.end());
    WakeIdle();
}

void TMainMorvenkalForm::dragEnterEvent(QDragEnterEvent* event) {
    if (!LocalFilesFromMime(event->mimeData()).isEmpty()) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    }
}

void TMainMorvenkalForm::dragMoveEvent(QDragMoveEvent* event) {
    if (!LocalFilesFromMime(event->mimeData()).isEmpty()) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    }
}

void TMainMorvenkalForm::dropEvent(QDropEvent* event) {
    const QStringList paths = LocalFilesFromMime(event->mimeData());
    if (paths.isEmpty()) return;
    // Always a copy: the files stay where they are.
    event->setDropAction(Qt::CopyAction);
    event->accept();
    std::vector<std::string> files;
    for (const QString& path : paths)
        files.push_back(ToNativePath(path));
    WMDropFiles(files, event->modifiers() & Qt::ControlModifier);
}

// ---- the engine --------------------------------------------------------------------------------

void TMainMorvenkalForm::WireEngine() {
    EngineCallbacks& callbacks = RecognitionEngine.Callbacks;
    callbacks.PumpMessages = [] { QCoreApplication::processEvents(); };
    callbacks.ShowStatus = [this](const std::string& text) { ShowStatus(text); };
    callbacks.ShowTime = [this](const std::string& text) { ShowTime(text); };
    callbacks.ShowMessageBox = [this](const std::string& text, unsigned flags) {
        return ShowMessage(text, flags);
    };
    RecognitionEngine.DictionaryPath = DataFileForReading(".vcb");
}

} // namespace mv
