// The commands that bring text into documents and take it out again: paste, load with its raw
// preview, copy in the current encoding, the editor's plain copy, save and Decode. The editor
// always shows the base encoding; what comes in is recognized or translated to it, and what goes
// out is translated back to the current encoding.
#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QCoreApplication>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <algorithm>
#include <optional>

#include "app/core/raw_preview.h"
#include "app/crazy_btn.h"
#include "app/main_window.h"
#include "app/status_bar.h"
#include "encodings/cp1251.h"
#include "encodings/texts.h"
#include "encodings/unicode.h"
#include "platform/core/settings_store.h"
#include "platform/qt/ansi_editor.h"
#include "platform/qt/multi_row_tabs.h"
#include "platform/qt/qt_text.h"
#include "util/plain_file.h"
#include "util/safe_file.h"

namespace mv {

namespace {

const char* const ClipboardDocumentName = "<Clipboard>";

constexpr TextPair kOpenTitle{"Открыть файл..."_ru, "Open file..."};
constexpr TextPair kInNewWindow{" в новом окне"_ru, " in new window"};
constexpr TextPair kCantOpenFile{"Не удается открыть файл "_ru, "Can't open file "};
// The size question: file + name + size + kilobytes + end.
constexpr TextPair kSizeQuestionFile{"Файл "_ru, "File "};
constexpr TextPair kSizeQuestionSize{"\r\nимеет размер "_ru, "\r\nis "};
constexpr TextPair kSizeQuestionEnd{" Кб. Открывать?"_ru, " Kb long. Open it?"};
constexpr TextPair kLoaded{" загружен."_ru, " loaded."};
constexpr TextPair kSaveTitle{"Сохранить файл как..."_ru, "Save file as..."};
constexpr TextPair kCantSaveFile{"Не удается сохранить файл "_ru, "Can't save the file "};
// The status after saving has no English form.
constexpr std::string_view kSaved = " сохранен."_ru;

// A native file name as the messages show it.
std::string NameForMessage(const std::string& nativePath) {
    return ToAnsi(FromNativePath(nativePath));
}

// An object that hands the editor's key presses to the window before the editor sees them.
class EditorKeyFilter : public QObject {
public:
    EditorKeyFilter(TMainMorvenkalForm& form, QObject* parent) : QObject(parent), Form(form) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress)
            return Form.EditorKeyDown(static_cast<QKeyEvent*>(event));
        return QObject::eventFilter(watched, event);
    }

private:
    TMainMorvenkalForm& Form;
};

} // namespace

void TMainMorvenkalForm::WireTextCommands() {
    Ui.PasteBtn->OnClick = [this](TCrazyBtn* sender) { Paste1Click(sender); };
    Ui.CopyBtn->OnClick = [this](TCrazyBtn*) { Copy1Click(); };
    Ui.LoadBtn->OnClick = [this](TCrazyBtn* sender) { Load1Click(sender); };
    Ui.SaveBtn->OnClick = [this](TCrazyBtn*) { Save1Click(); };
    Ui.DecodeBtn->OnClick = [this](TCrazyBtn*) { Decode1Click(); };
    connect(Ui.Paste1, &QAction::triggered, this, [this] { Paste1Click(Ui.Paste1); });
    connect(Ui.N17, &QAction::triggered, this, [this] { Paste1Click(Ui.N17); });
    connect(Ui.Copy1, &QAction::triggered, this, [this] { Copy1Click(); });
    connect(Ui.Load1, &QAction::triggered, this, [this] { Load1Click(Ui.Load1); });
    connect(Ui.N16, &QAction::triggered, this, [this] { Load1Click(Ui.N16); });
    connect(Ui.Save1, &QAction::triggered, this, [this] { Save1Click(); });
    connect(Ui.Decode1, &QAction::triggered, this, [this] { Decode1Click(); });
    Ui.Editor->installEventFilter(new EditorKeyFilter(*this, this));

    QueuedPaste = [this] { Paste1Click(nullptr); };
    QueuedLoad = [this](std::vector<std::string> files, bool newWindow) {
        LoadFiles(std::move(files), newWindow);
    };
}

bool TMainMorvenkalForm::NewWindowWanted(bool newWindowItem) const {
    return newWindowItem || Ui.CheckBox6->isChecked() || CtrlHeld();
}

// ---- paste ---------------------------------------------------------------------------------

void TMainMorvenkalForm::Paste1Click(QObject* sender) {
    if (CommandRunning()) return;
    const CommandScope scope(*this);
    PasteClipboard(sender != nullptr && sender == Ui.N17);
}

void TMainMorvenkalForm::PasteClipboard(bool newWindowItem) {
    SaveDocumentState();
    if (!ClipboardHasText()) return;
    std::string text = ClipboardText();
    // The tab row and the editor stay ours while the clipboard's text is recognized and events
    // run; both flags drop as the paste returns.
    const FlagScope changing(DocumentsChanging);
    const FlagScope editing(ProgramEditing);
    if (!NewWindowWanted(newWindowItem)) CloseAllDocuments();
    NewDocument(ClipboardDocumentName);
    TFileData* const document = CurrentDocument;
    document->SetWholeUndo(text, 0);
    if (Ui.CheckBox1->isChecked()) {
        PreviewText(text);
        RecognitionEngine.ClearStatus();
        RecognitionEngine.RecognizeText(text, ReadEngineOptions());
        PressEncodingButton();
    } else {
        RecognitionEngine.Tables.TranslateString(text, CurrentEncoding, 'A');
    }
    document->Text = std::move(text);
    document->StatusTime = ToAnsi(Ui.StatBar->PanelText(1));
    document->StatusText = ToAnsi(Ui.StatBar->PanelText(2));
    document->Encoding = CurrentEncoding;
    DropUndoIfUnchanged(document->Text);
    ShowDocument();
}

// ---- load ----------------------------------------------------------------------------------

std::int64_t TMainMorvenkalForm::LoadSizeLimit() const {
    const std::int64_t kilobytes =
        ParseSettingsInteger(ToAnsi(Ui.MaxSizeEdit->text())).value_or(100);
    return std::max<std::int64_t>(kilobytes, 0) * 1024;
}

void TMainMorvenkalForm::Load1Click(QObject* sender) {
    if (CommandRunning()) return;
    const bool newWindow = NewWindowWanted(sender != nullptr && sender == Ui.N16);
    SetCtrlMode(false);
    UpdateFileFilters();
    std::string title = kOpenTitle.Str(Language);
    if (newWindow) title.insert(title.size() - 3, kInNewWindow.In(Language));
    OpenDlg.title = title;
    const FileDialogAnswer answer = GetOpenFileNames(OpenDlg);
    if (!answer.accepted || answer.files.empty()) return;
    LoadFiles(answer.files, newWindow);
}

namespace {
// Only a regular file (or a link to one) is opened: a folder, a device or a pipe is skipped as
// the missing names are.
bool IsLoadableFile(const std::string& name) {
    const QFileInfo info(FromNativePath(name));
    return info.exists() && info.isFile();
}
} // namespace

void TMainMorvenkalForm::LoadFiles(std::vector<std::string> names, bool newWindow) {
    if (CommandRunning()) return;
    // A dropped folder or a stale queued name must not cost the user the open documents.
    if (std::none_of(names.begin(), names.end(), IsLoadableFile)) return;
    const CommandScope scope(*this);
    SaveDocumentState();
    // The tab row and the editor stay ours while files load and events run; both flags drop as
    // the load returns.
    const FlagScope changing(DocumentsChanging);
    const FlagScope editing(ProgramEditing);
    if (!newWindow) CloseAllDocuments();

    const std::int64_t limit = LoadSizeLimit();
    // A UTF-8 file is turned into the bytes of the first of these that has all its characters.
    const std::vector<HighHalfCharacters> codings = ActiveCodingCharacters(CodingModel.CodeList);
    for (const std::string& name : names) {
        if (!IsLoadableFile(name)) continue;
        const std::string shownName = NameForMessage(name);
        const std::string openFailed = kCantOpenFile.Str(Language) + shownName + ".";
        PlainFileReader file(name);
        if (!file.IsOpen()) {
            ShowMessage(openFailed, MB_ERROR_OK);
            continue;
        }
        const std::uint64_t size = file.FileSize();
        if (Ui.CheckBox4->isChecked() && size >= static_cast<std::uint64_t>(limit)) {
            const std::string kb = std::to_string(size / 1024);
            const std::string question = kSizeQuestionFile.Str(Language) + shownName +
                                         std::string(kSizeQuestionSize.In(Language)) + kb +
                                         std::string(kSizeQuestionEnd.In(Language));
            if (ShowMessage(question, MB_QUESTION_OK_CANCEL) != ID_OK) continue;
        }
        std::optional<std::string> buffer = file.ReadRest();
        if (!buffer) {
            ShowMessage(openFailed, MB_ERROR_OK);
            continue;
        }

        NewDocument(name);
        TFileData* const document = CurrentDocument;
        QCoreApplication::processEvents();
        RecognitionEngine.ClearStatus();
        std::string text = RepairLoadedFile(
            std::move(*buffer), Ui.CheckBox13->isChecked(),
            [this](const std::string& word) { RecognitionEngine.AddStatus(word); }, codings);
        ShowFileStatus(name, kLoaded.Str(Language));
        PreviewBuffer(text);
        document->SetWholeUndo(text, 0);
        // Recognized where the document keeps it: a large file is held once besides its undo.
        document->Text = std::move(text);
        std::string& current = document->Text;
        if (Ui.CheckBox1->isChecked()) {
            RecognitionEngine.RecognizeText(current, ReadEngineOptions());
            PressEncodingButton();
        } else {
            RecognitionEngine.Tables.TranslateString(current, CurrentEncoding, 'A');
        }
        if (document->UndoText == current) document->DropUndo();
        document->StatusTime = ToAnsi(Ui.StatBar->PanelText(1));
        document->StatusText = ToAnsi(Ui.StatBar->PanelText(2));
        document->Encoding = CurrentEncoding;
    }
    names.clear();

    if (Documents.empty()) NewDocument(std::string());
    if (TabCount() > 0) SelectTab(TabCount() - 1);
    CurrentDocument = Documents.back().Data.get();
    ShowDocument();
}

// ---- raw preview ---------------------------------------------------------------------------

namespace {
// Clears the editor, measures it in its font and shows the first screenful at once.
void ShowRawPreview(TMainMorvenkalForm& form, AnsiEditor& editor, const std::string& text,
                    std::string (*preview)(std::string_view, int, int)) {
    const TMainMorvenkalForm::FlagScope editing(form.ProgramEditingFlag(),
                                                TMainMorvenkalForm::FlagScope::Restores);
    editor.SetText(std::string());
    const QFontMetrics metrics(editor.font());
    const PreviewMeasure m =
        MeasurePreview(editor.width(), editor.height(),
                       metrics.horizontalAdvance(QStringLiteral("0000000000")), metrics.height());
    editor.SetText(preview(text, m.Columns, m.Rows));
    editor.CaretToStart();
    editor.repaint();
}
} // namespace

void TMainMorvenkalForm::PreviewBuffer(const std::string& buffer) {
    ShowRawPreview(*this, *Ui.Editor, buffer, BufferPreview);
}

void TMainMorvenkalForm::PreviewText(const std::string& text1251) {
    ShowRawPreview(*this, *Ui.Editor, text1251, TextPreview);
}

// ---- copy ----------------------------------------------------------------------------------

void TMainMorvenkalForm::Copy1Click() {
    std::string text = Ui.Editor->SelLength() > 0 ? Ui.Editor->SelText() : Ui.Editor->Text();
    if (text.empty()) return;
    RecognitionEngine.Tables.TranslateString(text, 'A', CurrentEncoding);
    const FlagScope own(OwnClipboardAction);
    PutClipboardText(text);
    Ui.Editor->setFocus();
}

bool TMainMorvenkalForm::EditorKeyDown(QKeyEvent* event) {
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    const int key = event->key();
    if (ctrl && (key == Qt::Key_C || key == Qt::Key_Insert)) {
        const FlagScope own(OwnClipboardAction);
        if (Ui.Editor->SelLength() > 0) PutClipboardText(Ui.Editor->SelText());
        return true;
    }
    // The editor's own cut writes the clipboard too: with the clipboard followed it must not
    // come back as an outside copy.
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    if ((ctrl && key == Qt::Key_X) || (shift && !ctrl && key == Qt::Key_Delete)) {
        const FlagScope own(OwnClipboardAction);
        Ui.Editor->cut();
        if (const QClipboard* clipboard = QGuiApplication::clipboard())
            OwnClipboardText = clipboard->text();
        return true;
    }
    return false;
}

// ---- save ----------------------------------------------------------------------------------

void TMainMorvenkalForm::Save1Click() {
    if (CommandRunning() || !CurrentDocument) return;
    // A command of its own while the dialog is open: a followed clipboard must not replace the
    // document that is being saved.
    const CommandScope scope(*this);
    SetCtrlMode(false);
    const std::string& current = CurrentDocument->FileName;
    SaveDlg.fileName = current == ClipboardDocumentName ? std::string() : current;
    UpdateFileFilters();
    SaveDlg.title = ToAnsi(Ui.StatBar->PanelText(0)) + ": " + kSaveTitle.Str(Language);
    const FileDialogAnswer answer = GetSaveFileName(SaveDlg);
    if (!answer.accepted || answer.files.empty()) return;
    SaveDlg.filterIndex = answer.filterIndex;
    const std::string name = answer.files.front();
    const std::string text = Ui.Editor->Text();
    std::string bytes;
    if (answer.filterIndex == UnicodeFilterIndex) {
        bytes = Utf16LeFileBytes(text);
    } else {
        bytes = text;
        RecognitionEngine.Tables.TranslateString(bytes, 'A', CurrentEncoding);
    }
    if (!WriteFileAtomically(name, bytes, false)) {
        // The old file, the document's name and its tab stay as they were.
        ShowMessage(kCantSaveFile.Str(Language) + NameForMessage(name) + ".", MB_ERROR_OK);
        Ui.Editor->setFocus();
        return;
    }
    LastFileName = name;
    CurrentDocument->FileName = name;
    LastSaveFolder = ToNativePath(QFileInfo(FromNativePath(name)).absolutePath());
    ShowFileStatus(name, std::string(kSaved));
    LastFileName = FileNameWithoutFolder(name);
    const int entry = TabCount() > 0 ? std::max(TabIndex(), 0) : 0;
    if (entry < static_cast<int>(Documents.size())) Documents[entry].Name = LastFileName;
    if (entry < TabCount()) Ui.Tabs->setTabText(entry, FromNativePath(LastFileName));
    Ui.Editor->setFocus();
}

// ---- decode --------------------------------------------------------------------------------

void TMainMorvenkalForm::Decode1Click() {
    if (CommandRunning() || !CurrentDocument) return;
    const CommandScope scope(*this);
    const int start = Ui.Editor->SelStart();
    const int selectedLength = Ui.Editor->SelLength();
    const bool selection = selectedLength > 0;
    std::string text = selection ? Ui.Editor->SelText() : Ui.Editor->Text();
    const std::string copy = text;
    RecognitionEngine.ClearStatus();
    if (!RecognitionEngine.RecognizeText(text, ReadEngineOptions())) return;
    if (text == copy || !CurrentDocument) return;
    const int length = selection ? static_cast<int>(text.size()) : 0;
    if (selection)
        CurrentDocument->SetFragmentUndo(copy, start, length);
    else
        CurrentDocument->SetWholeUndo(copy, start);
    FlagScope editing(ProgramEditing);
    ForceRussianCharset();
    if (selection) {
        // The recognition let events run; the fragment is the one taken, wherever the caret went.
        Ui.Editor->SetSelection(start, selectedLength);
        Ui.Editor->ReplaceSel(text);
    } else
        Ui.Editor->SetText(text);
    ForceRussianCharset();
    Ui.Editor->SetSelection(start, length);
    editing.Lower();
    UpdateUndoControls();
    AppHint();
    Ui.Editor->setFocus();
}

} // namespace mv
