// The main window's place over restarts: the close writes the rectangle the next start restores,
// so a window with a frame around it stays where it was; a stored place off every screen comes
// back onto one, and the progress dialog with it.
#include <QGuiApplication>
#include <QScreen>
#include <QTemporaryDir>
#include <QtTest>
#include <filesystem>
#include <memory>
#include <string>

#include "app/dialogs/progr_form.h"
#include "app/main_window.h"
#include "app/program_main.h"
#include "helpers/config_folder.h"
#include "helpers/platform_seams.h"
#include "platform/core/settings_store.h"

using mv::SettingsStore;
using mv::TMainMorvenkalForm;

class TestWindowPlace : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void restartsKeepThePlace();
    void placeOffEveryScreenComesBack_data();
    void placeOffEveryScreenComesBack();

private:
    // Started as the program starts it, and on the screen (with its frame, where there is one).
    void Start();
    void Close();
    void StorePlace(int left, int top, int width, int height);
    static int Stored(const char* name);
    static QRect Screen() { return QGuiApplication::primaryScreen()->availableGeometry(); }

    std::unique_ptr<QTemporaryDir> config;
    std::unique_ptr<mvtest::MessageBoxAnswers> boxes;
    std::unique_ptr<TMainMorvenkalForm> form;
    std::unique_ptr<mv::TProgrForm> progress;
};

void TestWindowPlace::init() {
    config = std::make_unique<QTemporaryDir>();
    QVERIFY(config->isValid());
    QVERIFY(mvtest::UseConfigFolder(config->path()));
    boxes = std::make_unique<mvtest::MessageBoxAnswers>();
    mv::SetProcessCommandLine("\"/usr/bin/morvenkal\" ");
}

void TestWindowPlace::cleanup() {
    if (form) form->AttachProgressDialog(nullptr);
    form.reset();
    progress.reset();
    boxes.reset();
    config.reset();
}

void TestWindowPlace::Start() {
    form = std::make_unique<TMainMorvenkalForm>();
    progress = std::make_unique<mv::TProgrForm>(form.get());
    form->AttachProgressDialog(progress.get());
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
}

void TestWindowPlace::Close() {
    QVERIFY(form->close());
    form->AttachProgressDialog(nullptr);
    form.reset();
    progress.reset();
}

void TestWindowPlace::StorePlace(int left, int top, int width, int height) {
    SettingsStore store = SettingsStore::Load();
    store.SetValue("Left", std::to_string(left));
    store.SetValue("Top", std::to_string(top));
    store.SetValue("Width", std::to_string(width));
    store.SetValue("Height", std::to_string(height));
    QVERIFY(store.Save());
}

int TestWindowPlace::Stored(const char* name) {
    return std::stoi(SettingsStore::Load().Value(name).value_or("-99999"));
}

void TestWindowPlace::restartsKeepThePlace() {
    const QRect screen = Screen();
    const QRect place(screen.x() + 120, screen.y() + 90, 600, 350);
    StorePlace(place.x(), place.y(), place.width(), place.height());
    for (int start = 1; start <= 3; ++start) {
        Start();
        QCOMPARE(form->geometry(), place);
        Close();
        QCOMPARE(QRect(Stored("Left"), Stored("Top"), Stored("Width"), Stored("Height")), place);
    }
    // The window's own design place is the frame's; from the first close on, the client area
    // stays where that put it.
    QVERIFY(std::filesystem::remove(SettingsStore::DefaultPath()));
    Start();
    const QRect first = form->geometry();
    Close();
    Start();
    QCOMPARE(form->geometry(), first);
    Close();
    QCOMPARE(QRect(Stored("Left"), Stored("Top"), Stored("Width"), Stored("Height")), first);
}

void TestWindowPlace::placeOffEveryScreenComesBack_data() {
    QTest::addColumn<QPoint>("offset"); // from the screen's bottom right corner
    QTest::newRow("far right") << QPoint(5000, -500);
    QTest::newRow("far below") << QPoint(-700, 5000);
    QTest::newRow("far left and above") << QPoint(-20000, -20000);
}

void TestWindowPlace::placeOffEveryScreenComesBack() {
    QFETCH(QPoint, offset);
    const QRect screen = Screen();
    const QPoint stored = screen.bottomRight() + offset;
    StorePlace(stored.x(), stored.y(), 400, 250);
    Start();
    // On the screen with the size it had, its title bar not above the screen's top.
    QCOMPARE(form->size(), QSize(400, 250));
    QVERIFY2(
        screen.contains(form->geometry()),
        qPrintable(QStringLiteral("%1,%2").arg(form->geometry().x()).arg(form->geometry().y())));
    QVERIFY(form->frameGeometry().top() >= screen.top());
    // The progress dialog, placed from the same stored corner, comes onto the screen too.
    QVERIFY(screen.contains(QRect(progress->pos(), progress->size())));
}

QTEST_MAIN(TestWindowPlace)
#include "tst_window_place.moc"
