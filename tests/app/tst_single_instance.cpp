// The single-instance hand-over between two real processes: a second start with a tail hands it
// over whole and ends with 0, without one it only brings the first forward; a dead socket is
// replaced, a live one that does not answer is left alone.
#include "platform/qt/single_instance.h"

#include <QLocalSocket>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <functional>
#include <memory>

namespace {

const QString kHelper = QStringLiteral(SINGLE_INSTANCE_HELPER);

// The running program: the helper in "serve" mode, ready once it has said so.
std::unique_ptr<QProcess> StartServer() {
    auto p = std::make_unique<QProcess>();
    p->start(kHelper, {"serve"});
    if (!p->waitForStarted(5000)) return nullptr;
    QByteArray out;
    while (!out.contains("ready\n") && !out.contains("not-listening")) {
        if (!p->waitForReadyRead(5000)) break;
        out += p->readAllStandardOutput();
    }
    return out.contains("ready\n") ? std::move(p) : nullptr;
}

struct Run {
    int exitCode = -1;
    QByteArray out;
};

Run SecondStart(const QStringList& args, int timeoutMs = 3000) {
    QProcess p;
    p.start(kHelper, QStringList{"start", QString::number(timeoutMs)} + args);
    Run r;
    if (p.waitForFinished(timeoutMs * 3 + 5000)) r.exitCode = p.exitCode();
    r.out = p.readAllStandardOutput();
    return r;
}

// The server's report lines that arrived until it has said `last` (or a few seconds passed).
QList<QByteArray> ServerLines(QProcess& server, const QByteArray& last, QByteArray& seen) {
    QElapsedTimer t;
    t.start();
    while (!seen.contains(last) && t.elapsed() < 5000) {
        server.waitForReadyRead(200);
        seen += server.readAllStandardOutput();
    }
    QList<QByteArray> lines = seen.split('\n');
    lines.removeAll(QByteArray());
    return lines;
}

void Stop(std::unique_ptr<QProcess>& p) {
    if (!p) return;
    p->kill();
    p->waitForFinished(5000);
    p.reset();
}

} // namespace

class TestSingleInstance : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void socketFollowsRuntimeDir();
    void withoutRuntimeDirTheSocketIsInAFolderOfTheUsers();
    void handOverWithTail();
    void handOverWithoutTail();
    void longTailArrivesWhole();
    void noInstanceStartsNormally();
    void staleSocketIsReplaced();
    void silentHolderIsLeftAlone();
    void badFrameIsDropped();

private:
    QTemporaryDir runtime_;
    std::unique_ptr<QProcess> server_;
};

void TestSingleInstance::initTestCase() {
    QVERIFY(runtime_.isValid());
    QVERIFY(QFile::setPermissions(
        runtime_.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    qputenv("XDG_RUNTIME_DIR", runtime_.path().toLocal8Bit());
    QVERIFY(QFileInfo::exists(kHelper));
}

void TestSingleInstance::cleanup() {
    Stop(server_);
    QLocalServer::removeServer(mv::SingleInstanceSocketPath());
}

void TestSingleInstance::socketFollowsRuntimeDir() {
    const QString path = mv::SingleInstanceSocketPath();
    QCOMPARE(QFileInfo(path).absolutePath(), QFileInfo(runtime_.path()).absoluteFilePath());
    QVERIFY(path.endsWith(QStringLiteral("morvenkal-%1.socket").arg(::getuid())));
}

void TestSingleInstance::withoutRuntimeDirTheSocketIsInAFolderOfTheUsers() {
    // The shared temporary folder: whatever waits there under the socket folder's name is judged
    // by its owner and mode before a socket goes into it.
    QTemporaryDir shared;
    QVERIFY(shared.isValid());
    QVERIFY(::chmod(QFile::encodeName(shared.path()).constData(), 01777) == 0);
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    const QByteArray tmp = qgetenv("TMPDIR");
    qunsetenv("XDG_RUNTIME_DIR");
    qputenv("TMPDIR", QFile::encodeName(shared.path()));
    const QString path = mv::SingleInstanceSocketPath();
    const QString folder = QFileInfo(path).absolutePath();
    const QByteArray folderBytes = QFile::encodeName(folder);
    QCOMPARE(folder, QDir(shared.path()).filePath(QStringLiteral("morvenkal-%1").arg(::getuid())));

    struct Case {
        const char* what;
        std::function<void()> make;
        bool listens;
    };
    const bool root = ::geteuid() == 0;
    const Case cases[] = {
        {"nothing there", [] {}, true},
        {"the user's, open to others", [&] { ::mkdir(folderBytes.constData(), 0777); }, true},
        {"another user's",
         [&] {
             ::mkdir(folderBytes.constData(), 0700);
             if (root) QVERIFY(::chown(folderBytes.constData(), 65534, 65534) == 0);
         },
         !root},
        {"a link to a folder of the user's",
         [&] {
             const QByteArray real = QFile::encodeName(shared.filePath("real"));
             ::mkdir(real.constData(), 0700);
             QVERIFY(::symlink(real.constData(), folderBytes.constData()) == 0);
         },
         false},
    };
    for (const Case& c : cases) {
        QDir(folder).removeRecursively();
        ::unlink(folderBytes.constData());
        c.make();
        mv::SingleInstanceServer server;
        QVERIFY2(server.Listen() == c.listens, c.what);
        if (!c.listens) {
            QCOMPARE(mv::HandOverToRunningInstance("x", 500), mv::HandOverResult::NoInstance);
            continue;
        }
        struct stat st {};
        QVERIFY(::lstat(folderBytes.constData(), &st) == 0);
        QVERIFY2(S_ISDIR(st.st_mode) && st.st_uid == ::getuid(), c.what);
        QCOMPARE(st.st_mode & 07777, 0700u);
        QCOMPARE(server.SocketPath(), path);
    }
    QDir(folder).removeRecursively();
    qputenv("XDG_RUNTIME_DIR", runtime);
    if (tmp.isNull())
        qunsetenv("TMPDIR");
    else
        qputenv("TMPDIR", tmp);
}

void TestSingleInstance::handOverWithTail() {
    server_ = StartServer();
    QVERIFY(server_);
    const Run r = SecondStart({"/tmp/a b.txt"});
    QCOMPARE(r.exitCode, 0);
    QVERIFY(r.out.isEmpty()); // it made no window and did not listen
    QByteArray seen;
    QCOMPARE(ServerLines(*server_, "open:", seen),
             (QList<QByteArray>{"foreground", "open:/tmp/a b.txt"}));
    // A second hand-over is served just the same.
    QCOMPARE(SecondStart({"\"/tmp/q.txt\""}).exitCode, 0);
    QCOMPARE(ServerLines(*server_, "open:\"", seen),
             (QList<QByteArray>{"foreground", "open:/tmp/a b.txt", "foreground",
                                "open:\"/tmp/q.txt\""}));
}

void TestSingleInstance::handOverWithoutTail() {
    server_ = StartServer();
    QVERIFY(server_);
    QCOMPARE(SecondStart({}).exitCode, 0);
    QByteArray seen;
    QCOMPARE(ServerLines(*server_, "foreground", seen), QList<QByteArray>{"foreground"});
    // Nothing else follows.
    server_->waitForReadyRead(300);
    seen += server_->readAllStandardOutput();
    QCOMPARE(seen, QByteArray("foreground\n"));
}

void TestSingleInstance::longTailArrivesWhole() {
    server_ = StartServer();
    QVERIFY(server_);
    const QString name = "/tmp/" + QString(600, 'x') + ".txt";
    QCOMPARE(SecondStart({name}).exitCode, 0);
    QByteArray seen;
    const auto lines = ServerLines(*server_, ".txt", seen);
    QCOMPARE(lines.size(), 2);
    QCOMPARE(lines[1], "open:" + name.toLocal8Bit());
}

void TestSingleInstance::noInstanceStartsNormally() {
    QVERIFY(!QFileInfo::exists(mv::SingleInstanceSocketPath()));
    const Run r = SecondStart({"/tmp/x.txt"});
    QCOMPARE(r.exitCode, 3);
    QCOMPARE(r.out, QByteArray("listening\n"));
}

void TestSingleInstance::staleSocketIsReplaced() {
    // A socket file nobody listens on any more, as a crashed program leaves it.
    const QByteArray path = QFile::encodeName(mv::SingleInstanceSocketPath());
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    QVERIFY(fd >= 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    QVERIFY(size_t(path.size()) < sizeof(addr.sun_path));
    std::memcpy(addr.sun_path, path.constData(), size_t(path.size()));
    QCOMPARE(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)), 0);
    ::close(fd);
    QVERIFY(QFileInfo::exists(mv::SingleInstanceSocketPath()));
    const Run r = SecondStart({"/tmp/x.txt"}, 1000);
    QCOMPARE(r.exitCode, 3);
    QCOMPARE(r.out, QByteArray("listening\n"));
    // And the program that now listens is found by the next start.
    server_ = StartServer();
    QVERIFY(server_);
    QCOMPARE(SecondStart({}).exitCode, 0);
}

void TestSingleInstance::silentHolderIsLeftAlone() {
    // A live program that never answers: this process listens but does not run its loop while
    // the second start waits.
    QLocalServer holder;
    holder.setSocketOptions(QLocalServer::UserAccessOption);
    QVERIFY(holder.listen(mv::SingleInstanceSocketPath()));
    QElapsedTimer t;
    t.start();
    const Run r = SecondStart({"/tmp/x.txt"}, 500);
    QCOMPARE(r.exitCode, 4);
    QCOMPARE(r.out, QByteArray("not-listening\n"));
    QVERIFY(t.elapsed() < 10000);
    QVERIFY(holder.isListening());
    QVERIFY(QFileInfo::exists(mv::SingleInstanceSocketPath()));
}

void TestSingleInstance::badFrameIsDropped() {
    mv::SingleInstanceServer server;
    QVERIFY(server.Listen());
    QSignalSpy opens(&server, &mv::SingleInstanceServer::OpenRequested);
    QLocalSocket client;
    client.connectToServer(mv::SingleInstanceSocketPath());
    QVERIFY(client.waitForConnected(3000));
    QByteArray frame(8, '\0');
    qToLittleEndian<quint32>(0x1234, frame.data()); // not one of ours
    client.write(frame);
    QTRY_COMPARE_WITH_TIMEOUT(client.state(), QLocalSocket::UnconnectedState, 5000);
    // A length no tail can have is refused before anything is read for it.
    QLocalSocket big;
    big.connectToServer(mv::SingleInstanceSocketPath());
    QVERIFY(big.waitForConnected(3000));
    qToLittleEndian<quint32>(mv::kOpenRequest, frame.data());
    qToLittleEndian<quint32>(0x7FFFFFFF, frame.data() + 4);
    big.write(frame);
    QTRY_COMPARE_WITH_TIMEOUT(big.state(), QLocalSocket::UnconnectedState, 5000);
    QCOMPARE(opens.count(), 0);
    QVERIFY(server.IsListening());
}

QTEST_GUILESS_MAIN(TestSingleInstance)
#include "tst_single_instance.moc"
