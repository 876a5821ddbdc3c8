#include "helpers/started_window.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QTest>

#include "app/crazy_btn.h"
#include "app/dialogs/progr_form.h"
#include "app/main_window.h"
#include "app/program_main.h"
#include "encodings/cp1251.h"
#include "helpers/config_folder.h"
#include "helpers/window_controls.h"
#include "platform/qt/qt_text.h"
#include "util/safe_file.h"

namespace mvtest {

StartedWindow::StartedWindow(const std::string& commandLine) {
    UseConfigFolder(config_.path(), true);
    mv::SetProcessCommandLine(commandLine);
    boxes_ = std::make_unique<MessageBoxAnswers>();
    dialogs_ = std::make_unique<FileDialogAnswers>();
    form_ = std::make_unique<mv::TMainMorvenkalForm>();
    progress_ = std::make_unique<mv::TProgrForm>(form_.get());
    form_->AttachProgressDialog(progress_.get());
    form_->show();
    if (!QTest::qWaitForWindowExposed(form_.get())) qWarning("the main window was not exposed");
    // A real display gives the keyboard to a shown window only when it is asked for it; the
    // commands' shortcuts reach the active window alone.
    form_->activateWindow();
    if (!QTest::qWaitForWindowActive(form_.get())) qWarning("the main window is not active");
}

StartedWindow::~StartedWindow() {
    form_->AttachProgressDialog(nullptr);
    form_.reset();
    progress_.reset();
    dialogs_.reset();
    boxes_.reset();
}

mv::MainWindowControls& Controls(StartedWindow& window) {
    return Controls(window.Form());
}

mv::MainWindowTestAccess Internals(StartedWindow& window) {
    return Internals(window.Form());
}

std::string StartedWindow::FilePath(const char* name) const {
    return mv::ToNativePath(files_.filePath(QString::fromUtf8(name)));
}

char StartedWindow::Letter(const char* caption) {
    for (TCrazyBtn* button : mvtest::Controls(form_).EncodingButtons)
        if (button->Caption() == QLatin1String(caption))
            return static_cast<char>('A' + button->Tag());
    return 0;
}

std::string StartedWindow::Garble(std::string text,
                                  std::initializer_list<std::pair<char, char>> steps) {
    for (const auto& [from, to] : steps)
        mvtest::Internals(form_).RecognitionEngine.Tables.TranslateString(text, from, to);
    return text;
}

std::string RussianSample() {
    return mv::Utf8ToWin1251(
        "Привет! Сегодня мы получили твое письмо и очень обрадовались.\r\n"
        "Погода у нас хорошая, дети ходят в школу, а вечером мы гуляем в парке.\r\n"
        "Напиши нам, когда ты приедешь в гости, и что привезти с собой.\r\n"
        "Мама передает тебе большой привет и ждет твоего ответа.\r\n");
}

QByteArray Bytes(const std::string& s) {
    return QByteArray(s.data(), static_cast<int>(s.size()));
}

std::string ReadFile(const std::string& path) {
    return mv::ReadWholeFile(path).value_or("<missing>");
}

std::string ClipboardBytes() {
    return mv::ToAnsi(QGuiApplication::clipboard()->text());
}

} // namespace mvtest
