// The file types of the "Файлы:" field registered with the desktop, and the uninstall.
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <system_error>

#include "app/core/file_filters.h"
#include "app/main_window.h"
#include "app/program_icon.h"
#include "encodings/texts.h"
#include "platform/core/data_files.h"
#include "platform/core/file_registration.h"
#include "platform/core/settings_store.h"
#include "platform/qt/desktop_shell.h"
#include "platform/qt/qt_text.h"
#include "util/callbacks.h"

namespace mv {

namespace {

constexpr TextPair kUninstallQuestion{
    "При нажатии на кнопку 'ОК' Морвель очистит\r\nсистемный реестр от регистрационной "
    "информации\r\nи завершит работу. После этого удалите папку:\r\n%s.\r\nПри повторном "
    "запуске программы информация\r\nбудет занесена заново."_ru,
    "Pressing the 'OK' button will cause Morvenkal\r\nto clear system registry entries used by "
    "program\r\nand to close. After that you can delete the folder:\r\n%s.\r\nIf you don't "
    "delete it and run again the program\r\nMorvenkal adds its default values to registry."};

// What the uninstall question tells the user to delete: the program's folder when it is the
// program's own (its data files lie beside it), else only the program file, never a system folder
// such as /usr/bin.
std::string ProgramPlace() {
    const std::filesystem::path folder = ExecutableDir();
    std::error_code ec;
    if (!folder.empty() && std::filesystem::is_regular_file(folder / (DataBaseName() + ".ncd"), ec))
        return ToAnsi(FromNativePath(folder.string()));
    return ToAnsi(QCoreApplication::applicationFilePath());
}

constexpr TextPair kTypeNotRegistered{"Не зарегистрирован тип: "_ru, "Type not registered: "};
constexpr TextPair kTypesNotRegistered{"Не зарегистрированы типы: "_ru, "Types not registered: "};

// The window takes an update's outcome: the registered list, the field's text and, for a type
// that stays in the field unregistered, a word in the status bar.
void TakeFileTypes(TMainMorvenkalForm& window, std::string& registered, QLineEdit& field,
                   const FileTypeTexts& texts) {
    registered = texts.Registered;
    if (ToAnsi(field.text()) != texts.Text) field.setText(FromAnsi(texts.Text));
    if (texts.Refused.empty()) return;
    std::string types;
    for (const std::string& type : texts.Refused)
        types += (types.empty() ? "" : ", ") + type;
    const TextPair& text = texts.Refused.size() == 1 ? kTypeNotRegistered : kTypesNotRegistered;
    window.ShowStatus(text.Str(window.InterfaceLanguage()) + types);
}

} // namespace

ShellRegistry& TMainMorvenkalForm::Shell() {
    if (!ShellTypes) ShellTypes = MakeDesktopRegistry(ProgramIconPixmap(48));
    return *ShellTypes;
}

void TMainMorvenkalForm::RegisterProgram(bool install) {
    FileTypeTexts texts{ToAnsi(Ui.Edit2->text()), RegisteredTypes};
    mv::RegisterProgram(Shell(), FileTypesOf, install, texts);
    TakeFileTypes(*this, RegisteredTypes, *Ui.Edit2, texts);
}

void TMainMorvenkalForm::UpdateFileTypes() {
    FileTypeTexts texts{ToAnsi(Ui.Edit2->text()), RegisteredTypes};
    mv::UpdateFileTypes(Shell(), FileTypesOf, texts);
    TakeFileTypes(*this, RegisteredTypes, *Ui.Edit2, texts);
}

void TMainMorvenkalForm::UninstallBtnClick() {
    std::string question(kUninstallQuestion.In(Language));
    question.replace(question.find("%s"), 2, ProgramPlace());
    // Cancel is the default button: Enter alone does not uninstall.
    if (ShowMessage(question, MB_WARNING_OK_CANCEL_DEFAULT_CANCEL) != ID_OK) return;
    Uninstalled = true;
    RegisterProgram(false);
    // The settings only: the user's copies of the encodings and schemes beside them stay.
    std::error_code ec;
    std::filesystem::remove(SettingsStore::DefaultPath(), ec);
    close();
    if (EndProgram) EndProgram();
}

void TMainMorvenkalForm::WireRegistration() {
    Ui.UninstallBtn->setEnabled(true);
    connect(Ui.UninstallBtn, &QPushButton::clicked, this, [this] { UninstallBtnClick(); });
    // Other windows of ours may still be open: the program ends all the same.
    EndProgram = [] { QCoreApplication::quit(); };
}

} // namespace mv
