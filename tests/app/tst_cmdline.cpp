// The command tail: the rules over a whole command line, and the line built from Linux arguments.
#include <QtTest>

#include "app/program_main.h"

class TestCmdLine : public QObject {
    Q_OBJECT
private slots:
    void tail_data();
    void tail();
    void builtLine_data();
    void builtLine();
    void relativeFileNamesBecomeAbsolute();
};

void TestCmdLine::tail_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("tail");
    QTest::newRow("quoted path, two blanks, name") << R"("C:\Prog\morvenkal.exe"  notes.txt)"
                                                   << "notes.txt";
    QTest::newRow("unquoted path, name with blanks") << R"(C:\morvenkal.exe my notes.txt)"
                                                     << "my notes.txt";
    QTest::newRow("quoted name keeps its quotes") << R"(morvenkal.exe "C:\my notes.txt")"
                                                  << R"("C:\my notes.txt")";
    QTest::newRow("only the program") << R"("C:\morvenkal.exe")"
                                      << "";
    QTest::newRow("only the program unquoted") << "morvenkal.exe"
                                               << "";
    QTest::newRow("name glued to the closing quote") << R"("C:\morvenkal.exe"notes.txt)"
                                                     << "";
    QTest::newRow("unquoted path with a blank") << R"(C:\Program Files\morvenkal.exe notes.txt)"
                                                << R"(Files\morvenkal.exe notes.txt)";
    QTest::newRow("no second quote drops the first character only")
        << R"("C:\morvenkal.exe notes.txt)"
        << "notes.txt";
    QTest::newRow("trailing blanks only") << R"("morvenkal"    )"
                                          << "";
    QTest::newRow("empty line") << ""
                                << "";
}

void TestCmdLine::tail() {
    QFETCH(QString, line);
    QFETCH(QString, tail);
    QCOMPARE(QString::fromStdString(mv::GetCmdLineArgs(line.toStdString())), tail);
}

void TestCmdLine::builtLine_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("tail");
    QTest::newRow("no arguments") << QStringList{} << "";
    QTest::newRow("one file") << QStringList{"/tmp/a.txt"} << "/tmp/a.txt";
    QTest::newRow("a file name with blanks arrives whole")
        << QStringList{"/tmp/my notes.txt"} << "/tmp/my notes.txt";
    QTest::newRow("several arguments make one name") << QStringList{"a", "b"} << "a b";
}

void TestCmdLine::builtLine() {
    QFETCH(QStringList, args);
    QFETCH(QString, tail);
    std::vector<std::string> arguments;
    for (const QString& arg : args)
        arguments.push_back(arg.toStdString());
    const std::string line = mv::BuildCommandLine("/usr/local/bin/my tools/morvenkal", arguments);
    QVERIFY(line.rfind("\"/usr/local/bin/my tools/morvenkal\" ", 0) == 0);
    QCOMPARE(QString::fromStdString(mv::GetCmdLineArgs(line)), tail);
    mv::SetProcessCommandLine(line);
    QCOMPARE(QString::fromStdString(mv::GetCmdLineArgs()), tail);
}

// A second start hands its name to an instance that works in another folder, so a name relative to
// the folder it was typed in must arrive as a full path.
void TestCmdLine::relativeFileNamesBecomeAbsolute() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(QDir(dir.path()).mkdir("sub"));
    for (const char* name : {"notes.txt", "my notes.txt", "sub/inner.txt"}) {
        QFile file(dir.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    const QString old = QDir::currentPath();
    QVERIFY(QDir::setCurrent(dir.path()));
    const std::string base = QDir(dir.path()).canonicalPath().toStdString();
    const std::vector<std::string> got =
        mv::AbsoluteFileArguments({"notes.txt", "my notes.txt", "./sub/inner.txt", "missing.txt",
                                   "sub", "/etc/hostname", ""});
    QDir::setCurrent(old);
    const std::vector<std::string> expected = {base + "/notes.txt",
                                               base + "/my notes.txt",
                                               base + "/sub/inner.txt",
                                               "missing.txt",
                                               "sub",
                                               "/etc/hostname",
                                               ""};
    QCOMPARE(got.size(), expected.size());
    for (size_t i = 0; i < got.size(); ++i)
        QCOMPARE(QString::fromStdString(got[i]), QString::fromStdString(expected[i]));
}

QTEST_APPLESS_MAIN(TestCmdLine)
#include "tst_cmdline.moc"
