// A second start of the real program with a file name: it hands the name to the running window and
// ends at once with code 0, and the running window opens the file in a new document.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include "app/core/file_data.h"
#include "app/main_window.h"
#include "app/program_main.h"
#include "helpers/started_window.h"
#include "helpers/window_controls.h"
#include "platform/qt/ansi_editor.h"
#include "platform/qt/single_instance.h"

class TestSecondStart : public QObject {
    Q_OBJECT
private slots:
    void fileOpensInTheRunningWindow_data();
    void fileOpensInTheRunningWindow();
};

void TestSecondStart::fileOpensInTheRunningWindow_data() {
    // The folder the program is started from, through a link to it; none: from where it was built.
    QTest::addColumn<QString>("folder");
    QTest::newRow("its own") << QString();
    QTest::newRow("quotes and blanks") << QStringLiteral("say \"hi\" now");
}

void TestSecondStart::fileOpensInTheRunningWindow() {
    QFETCH(QString, folder);
    QTemporaryDir runtime;
    QVERIFY(runtime.isValid());
    QFile::setPermissions(runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());

    mvtest::StartedWindow w;
    mv::SingleInstanceServer server;
    mv::ConnectSingleInstance(server, w.Form());
    QVERIFY(server.Listen());

    // A name relative to the second start's folder, which is not the running window's.
    const QString name = QStringLiteral("letter.txt");
    {
        QFile file(QDir(w.Folder()).filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        const std::string text = mvtest::RussianSample();
        file.write(text.data(), static_cast<qint64>(text.size()));
    }
    QString program = QStringLiteral(MORVENKAL_BINARY_DIR "/morvenkal");
    QTemporaryDir links;
    if (!folder.isEmpty()) {
        QVERIFY(QDir(links.path()).mkdir(folder));
        const QString link = QDir(links.path()).filePath(folder + QStringLiteral("/morvenkal"));
        QVERIFY(QFile::link(program, link));
        program = link;
    }
    QProcess second;
    second.setWorkingDirectory(w.Folder());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    second.setProcessEnvironment(env);
    second.start(program, {name});
    QVERIFY(second.waitForStarted());
    // The running window must answer the probe while we wait, so the loop keeps turning.
    QTRY_VERIFY_WITH_TIMEOUT(second.state() == QProcess::NotRunning, 20000);
    QCOMPARE(second.exitStatus(), QProcess::NormalExit);
    QCOMPARE(second.exitCode(), 0);

    const std::string full = QDir(w.Folder()).filePath(name).toStdString();
    QTRY_VERIFY_WITH_TIMEOUT(mvtest::Internals(w).CurrentDocument &&
                                 mvtest::Internals(w).CurrentDocument->FileName == full,
                             10000);
    QCOMPARE(mvtest::Bytes(mvtest::Controls(w).Editor->Text()),
             mvtest::Bytes(mvtest::RussianSample()));
}

QTEST_MAIN(TestSecondStart)
#include "tst_second_start.moc"
