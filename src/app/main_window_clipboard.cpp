// Watching the clipboard: while "Следить за сменой б.о." or "Автоисправление б.о." is on, every
// outside change of the clipboard's text is opened as a document, decoded and written back, or
// both. The change notice only posts the work; it runs later from the window's event queue.
#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include "app/core/line_ends.h"
#include "app/main_window.h"
#include "encodings/cp1251.h"
#include "platform/qt/ansi_editor.h"
#include "platform/qt/qt_text.h"

namespace mv {

namespace {

QClipboard* Clipboard() {
    return QGuiApplication::clipboard();
}

// One byte for every character, also for one written as two UTF-16 units; "?" for a character
// Windows-1251 does not have.
std::string ClipboardToAnsi(const QString& text) {
    return Utf16ToWin1251(text.toStdU16String());
}

} // namespace

void TMainMorvenkalForm::WireClipboard() {
    // Whatever turns a box on or off (a click, the settings, assistive technology) starts or
    // stops the watching.
    connect(Ui.CheckBox9, &QCheckBox::toggled, this, [this] { CBStatusChange(); });
    connect(Ui.CheckBox10, &QCheckBox::toggled, this, [this] { CBStatusChange(); });
    // The notice comes for every change; it does nothing while watching is off.
    if (QClipboard* clipboard = Clipboard())
        connect(clipboard, &QClipboard::dataChanged, this, [this] {
            if (!ClipboardWatching || OwnClipboardAction || RecognitionEngine.SearchRunning ||
                CommandRunning() || !ClipboardHasText())
                return;
            // Our own text coming back is no new text: the late notice of our own write, or a
            // clipboard manager that took our copy over and offers it again as its own.
            if (Clipboard()->text() == OwnClipboardText) return;
            // Someone else's text: what we wrote last is gone, and a copy of it made later
            // elsewhere is an outside copy like any other.
            OwnClipboardText.clear();
            QMetaObject::invokeMethod(
                this, [this] { WMClipboardChanged(); }, Qt::QueuedConnection);
        });
}

std::string TMainMorvenkalForm::ClipboardText() const {
    const QClipboard* clipboard = Clipboard();
    if (!clipboard) return std::string();
    return ToCrLf(ClipboardToAnsi(clipboard->text()));
}

bool TMainMorvenkalForm::ClipboardHasText() const {
    const QClipboard* clipboard = Clipboard();
    if (!clipboard) return false;
    const QMimeData* data = clipboard->mimeData();
    return data && data->hasText() && !clipboard->text().isEmpty();
}

void TMainMorvenkalForm::PutClipboardText(const std::string& text1251) {
    QClipboard* clipboard = Clipboard();
    if (!clipboard) return;
    OwnClipboardText = FromAnsi(FromCrLf(text1251));
    clipboard->setText(OwnClipboardText);
}

void TMainMorvenkalForm::CBStatusChange() {
    SetClipboardWatch(Ui.CheckBox9->isChecked() || Ui.CheckBox10->isChecked());
}

void TMainMorvenkalForm::SetClipboardWatch(bool on) {
    if (on == ClipboardWatching) return;
    // Qt announces changes to every listener; joining and leaving is only this flag, and joining
    // never opens what is on the clipboard already.
    const FlagScope own(OwnClipboardAction);
    ClipboardWatching = on;
}

void TMainMorvenkalForm::WMClipboardChanged() {
    // Dropped like a notice that comes during a recognition or another command.
    if (!ClipboardWatching || CommandRunning()) return;
    const CommandScope scope(*this);
    const FlagScope own(OwnClipboardAction);
    const bool follow = Ui.CheckBox9->isChecked();
    const bool correct = Ui.CheckBox10->isChecked();
    const bool autoRecognition = Ui.CheckBox1->isChecked();
    if (follow && correct && !autoRecognition) Ui.CheckBox1->setChecked(true);
    if (follow) PasteClipboard(false);
    if (correct) {
        std::string text;
        if (follow) {
            text = Ui.Editor->Text();
        } else {
            text = ClipboardText();
            RecognitionEngine.ClearStatus();
            RecognitionEngine.RecognizeText(text, ReadEngineOptions());
        }
        if (ClipboardText() != text) PutClipboardText(text);
    }
    if (Ui.CheckBox1->isChecked() != autoRecognition) Ui.CheckBox1->setChecked(autoRecognition);
}

} // namespace mv
