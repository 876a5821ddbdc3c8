// The started window and the desktop: our entry written at the first show in the test's own data
// folder, and the uninstall, which asks first and on OK removes the registration and the settings
// and ends the program without writing anything more.
#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include <filesystem>

#include "app/main_window.h"
#include "app/status_bar.h"
#include "helpers/started_window.h"
#include "helpers/window_controls.h"
#include "platform/core/data_files.h"
#include "platform/core/settings_store.h"
#include "platform/qt/qt_text.h"

namespace fs = std::filesystem;

class TestFileRegistration : public QObject {
    Q_OBJECT
private slots:
    void firstShowWritesOurEntry();
    void typeThatCannotBeRegisteredStaysAndIsReported();
    void uninstallAsksWithCancelAsTheDefault();
    void okRemovesRegistrationAndSettingsOnly();
    void cancelOrEnterChangesNothing();
};

namespace {

fs::path Entry() {
    return mv::UserDataHome() / "applications" / "morvenkal.desktop";
}
fs::path MimeApps() {
    return mv::UserConfigDir().parent_path() / "mimeapps.list";
}

} // namespace

void TestFileRegistration::firstShowWritesOurEntry() {
    mvtest::StartedWindow window;
    const std::string entry = mvtest::ReadFile(Entry().string());
    QVERIFY2(entry.find("\nX-Morvenkal-Executable=" +
                        mv::ToNativePath(QCoreApplication::applicationFilePath()) + "\n") !=
                 std::string::npos,
             entry.c_str());
    // The default types wait for the next update: the close registers them.
    QVERIFY(!fs::exists(MimeApps()));
    window->close();
    QCOMPARE(mvtest::ReadFile(MimeApps().string()),
             std::string("[Added Associations]\ntext/plain=morvenkal.desktop;\n"));
    QCOMPARE(mvtest::Internals(window).RegisteredTypes, std::string("txt"));
}

void TestFileRegistration::typeThatCannotBeRegisteredStaysAndIsReported() {
    mvtest::StartedWindow window;
    mvtest::Controls(window).Edit2->setText(QStringLiteral("txt, a[1]"));
    mvtest::Internals(window).UpdateFileTypes();
    QCOMPARE(mvtest::Controls(window).Edit2->text(), QStringLiteral("txt, A[1]"));
    QCOMPARE(mvtest::Controls(window).StatBar->PanelText(2),
             QStringLiteral("Не зарегистрирован тип: A[1]"));
    // The file dialogs offer only what is registered.
    window->UpdateFileFilters();
    QVERIFY(mvtest::Internals(window).OpenDlg.filter.find("*.txt|") != std::string::npos);
    QVERIFY(mvtest::Internals(window).OpenDlg.filter.find("[1]") == std::string::npos);
    // Kept as the field shows it, for the next start.
    window->FormClose();
    QCOMPARE(mv::SettingsStore::Load().ReadString("RegTypes", ""), std::string("txt, A[1]"));
}

void TestFileRegistration::uninstallAsksWithCancelAsTheDefault() {
    mvtest::StartedWindow window;
    window.Boxes().Queue(2);
    QVERIFY(mvtest::Controls(window).UninstallBtn->isEnabled());
    mvtest::Controls(window).UninstallBtn->click();
    QCOMPARE(window.Boxes().Count(), 1);
    const mvtest::MessageBoxCall& box = window.Boxes().Calls().front();
    QCOMPARE(box.flags, 305u);
    QCOMPARE(mv::FromAnsi(box.caption), QStringLiteral("Предупреждение"));
    // The program file, since no data files lie beside this executable.
    QVERIFY(mv::FromAnsi(box.text).startsWith(
        QStringLiteral("При нажатии на кнопку 'ОК' Морвель очистит\r\nсистемный реестр")));
    QVERIFY(mv::FromAnsi(box.text).contains(QStringLiteral("удалите папку:\r\n") +
                                            QCoreApplication::applicationFilePath() +
                                            QStringLiteral(".\r\n")));
}

void TestFileRegistration::okRemovesRegistrationAndSettingsOnly() {
    mvtest::StartedWindow window;
    bool ended = false;
    mvtest::Internals(window).EndProgram = [&] { ended = true; };
    // A close's worth of settings and a registered type to take back.
    mvtest::Controls(window).Edit2->setText(QStringLiteral("TXT"));
    mvtest::Internals(window).UpdateFileTypes();
    window->FormClose();
    const fs::path settings = mv::SettingsStore::DefaultPath();
    QVERIFY(fs::exists(settings));
    QVERIFY(fs::exists(MimeApps()));
    window.Boxes().Queue(1);
    mvtest::Controls(window).UninstallBtn->click();
    QVERIFY(ended);
    QVERIFY(!window->isVisible());
    QVERIFY(!fs::exists(settings));
    QVERIFY(!fs::exists(Entry()));
    QVERIFY(!fs::exists(MimeApps()));
    QVERIFY(!fs::exists(mv::UserDataHome() / "morvenkal"));
    // The user's own encodings and schemes stay beside where the settings were.
    QVERIFY(fs::exists(mv::UserConfigDir() / "morvenkal.ncd"));
    QVERIFY(fs::exists(mv::UserConfigDir() / "morvenkal.lat"));
    // Nothing is written afterwards, not even by another close.
    window->FormClose();
    QVERIFY(!fs::exists(settings));
    QVERIFY(!fs::exists(Entry()));
}

void TestFileRegistration::cancelOrEnterChangesNothing() {
    mvtest::StartedWindow window;
    bool ended = false;
    mvtest::Internals(window).EndProgram = [&] { ended = true; };
    window->FormClose();
    const fs::path settings = mv::SettingsStore::DefaultPath();
    const std::string before = mvtest::ReadFile(settings.string());
    const std::string list = mvtest::ReadFile(MimeApps().string());

    window.Boxes().Queue(2);
    mvtest::Controls(window).UninstallBtn->click();

    // The real box, answered with Enter alone.
    mv::SetMessageBoxHandler({});
    int tries = 0;
    QTimer timer;
    connect(&timer, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto box = qobject_cast<QMessageBox*>(w);
            if (!box || !box->isVisible()) continue;
            timer.stop();
            QTest::keyClick(box, Qt::Key_Return);
            return;
        }
        if (++tries > 300) {
            timer.stop();
            for (QWidget* w : QApplication::topLevelWidgets())
                if (qobject_cast<QMessageBox*>(w)) w->close();
        }
    });
    timer.start(10);
    window->UninstallBtnClick();

    QVERIFY(!ended);
    QVERIFY(window->isVisible());
    QCOMPARE(mvtest::ReadFile(settings.string()), before);
    QCOMPARE(mvtest::ReadFile(MimeApps().string()), list);
    QVERIFY(fs::exists(Entry()));
}

QTEST_MAIN(TestFileRegistration)
#include "tst_file_registration.moc"
