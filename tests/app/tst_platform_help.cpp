// F1 help: the help file's topics, the help context found up the widget tree, and the window
// that shows a topic, also when F1 is pressed in a control.
#include "platform/qt/help_window.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QtTest>

class TestPlatformHelp : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void parse_data();
    void parse();
    void contextWalksUpTheParents();
    void showsTheTopic();
    void f1ShowsTheFocusedControlsTopic();
    void noFileShowsNothing();
    void shippedFileParses();

private:
    void WriteHelp(const QByteArray& utf8);
    QTemporaryDir config_;
};

void TestPlatformHelp::initTestCase() {
    QVERIFY(config_.isValid());
    qputenv("XDG_CONFIG_HOME", config_.path().toLocal8Bit());
    QVERIFY(QDir(config_.path()).mkpath("morvenkal"));
}

void TestPlatformHelp::WriteHelp(const QByteArray& utf8) {
    QFile f(config_.path() + "/morvenkal/morvenkal.hlp");
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(utf8);
}

void TestPlatformHelp::parse_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("topics"); // "context|title|text" joined by "#"
    QTest::newRow("empty") << QByteArray() << QString();
    QTest::newRow("text before the first topic is ignored")
        << QByteArray("intro\n@1 One\nbody\n") << QString("1|One|body");
    QTest::newRow("two topics, blank ends dropped")
        << QByteArray("@1 Морвель\n\nline 1\n\nline 2\n\n@13 Параметры\ntext")
        << QString("1|Морвель|line 1\n\nline 2#13|Параметры|text");
    QTest::newRow("crlf") << QByteArray("@2 Files\r\na\r\nb\r\n") << QString("2|Files|a\nb");
    QTest::newRow("no title") << QByteArray("@7\nx") << QString("7||x");
    QTest::newRow("at-lines that are not topics stay text")
        << QByteArray("@1 T\n@ mail\n@12x\n@\nend") << QString("1|T|@ mail\n@12x\n@\nend");
    QTest::newRow("huge number is text")
        << QByteArray("@1 T\n@99999999999 big") << QString("1|T|@99999999999 big");
}

void TestPlatformHelp::parse() {
    QFETCH(QByteArray, file);
    QFETCH(QString, topics);
    QStringList got;
    for (const auto& t : mv::ParseHelpFile(file)) {
        got << QString("%1|%2|%3").arg(t.context).arg(t.title, t.text);
    }
    QCOMPARE(got.join('#'), topics);
}

void TestPlatformHelp::contextWalksUpTheParents() {
    QWidget window;
    window.setProperty("helpContext", 1);
    QWidget page(&window);
    page.setProperty("helpContext", 13);
    QWidget box(&page);
    QWidget unmarked(&window);
    QCOMPARE(mv::HelpContextOf(&box), 13);
    QCOMPARE(mv::HelpContextOf(&page), 13);
    QCOMPARE(mv::HelpContextOf(&unmarked), 1);
    QWidget lonely;
    QCOMPARE(mv::HelpContextOf(&lonely), 0);
    QCOMPARE(mv::HelpContextOf(nullptr), 0);
}

void TestPlatformHelp::showsTheTopic() {
    WriteHelp("@1 Морвель\nГлавное окно.\n@13 Параметры\nПанель параметров.\n");
    QVERIFY(mv::ShowHelpTopic(13));
    QWidget* w = mv::HelpWindow();
    QVERIFY(w && w->isVisible());
    QCOMPARE(w->windowTitle(), QStringLiteral("Параметры"));
    auto* text = w->findChild<QPlainTextEdit*>("helpText");
    QVERIFY(text);
    QCOMPARE(text->toPlainText(), QStringLiteral("Панель параметров."));
    QVERIFY(text->isReadOnly());
    // An unknown context shows the first topic.
    QVERIFY(mv::ShowHelpTopic(999));
    QCOMPARE(mv::HelpWindow()->windowTitle(), QStringLiteral("Морвель"));
    mv::HelpWindow()->close();
}

void TestPlatformHelp::f1ShowsTheFocusedControlsTopic() {
    WriteHelp("@1 Main\nmain\n@4 Menu\nmenu\n@13 Options\noptions\n");
    mv::InstallHelpKey();
    mv::InstallHelpKey(); // once is enough; twice does no harm
    QWidget window;
    window.setProperty("helpContext", 1);
    auto* page = new QWidget(&window);
    page->setProperty("helpContext", 13);
    auto* edit = new QLineEdit(page);
    auto* other = new QLineEdit(&window);
    other->move(0, 40);
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_F1);
    QVERIFY(mv::HelpWindow() && mv::HelpWindow()->isVisible());
    QCOMPARE(mv::HelpWindow()->windowTitle(), QStringLiteral("Options"));
    QCOMPARE(edit->text(), QString()); // F1 went to the help, not into the control
    QApplication::setActiveWindow(&window);
    other->setFocus();
    QTest::keyClick(other, Qt::Key_F1);
    QCOMPARE(mv::HelpWindow()->windowTitle(), QStringLiteral("Main"));
    QTest::keyClick(mv::HelpWindow(), Qt::Key_Escape);
    QVERIFY(!mv::HelpWindow()->isVisible());
}

void TestPlatformHelp::noFileShowsNothing() {
    QFile::remove(config_.path() + "/morvenkal/morvenkal.hlp");
    // The copy beside the test program or an installed one may exist; only an unreadable or
    // empty file is checked here.
    WriteHelp("no topics at all\n");
    if (mv::HelpWindow()) mv::HelpWindow()->close();
    QVERIFY(!mv::ShowHelpTopic(1));
    QVERIFY(!mv::HelpWindow() || !mv::HelpWindow()->isVisible());
}

void TestPlatformHelp::shippedFileParses() {
#ifdef MORVENKAL_DATA_DIR
    QFile f(QStringLiteral(MORVENKAL_DATA_DIR "/morvenkal.hlp"));
    if (!f.exists()) QSKIP("no help file shipped yet");
    QVERIFY(f.open(QIODevice::ReadOnly));
    const auto topics = mv::ParseHelpFile(f.readAll());
    QVERIFY(!topics.empty());
    QSet<int> seen;
    for (const auto& t : topics) {
        QVERIFY2(!seen.contains(t.context), qPrintable(QString::number(t.context)));
        seen.insert(t.context);
        QVERIFY2(!t.title.isEmpty() && !t.text.isEmpty(), qPrintable(QString::number(t.context)));
    }
    QVERIFY(seen.contains(1)); // the main window's topic
#else
    QSKIP("built without the data folder");
#endif
}

QTEST_MAIN(TestPlatformHelp)
#include "tst_platform_help.moc"
