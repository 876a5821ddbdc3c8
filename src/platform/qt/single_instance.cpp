#include "platform/qt/single_instance.h"

#include <QDir>
#include <QFileInfo>
#include <QLocalSocket>
#include <QTimer>
#include <QWidget>
#include <QtEndian>

#include <sys/stat.h>
#include <unistd.h>

namespace mv {

namespace {

// A frame is the message number, the length of its data and the data, both numbers as 32-bit
// little-endian. The tail of a command line is far below this; anything longer is not ours.
constexpr quint32 kMaxFrameData = 1u << 20;
// A client that stays silent this long is dropped, so it cannot hold the server's memory.
constexpr int kIdleClientMs = 10000;

QByteArray Frame(quint32 message, const QByteArray& data = {}) {
    QByteArray out(8, '\0');
    qToLittleEndian<quint32>(message, out.data());
    qToLittleEndian<quint32>(static_cast<quint32>(data.size()), out.data() + 4);
    return out + data;
}

// Takes one complete frame off the front of the buffer; false while it is incomplete, and bad
// set when the frame cannot be one of ours.
bool TakeFrame(QByteArray& buffer, quint32& message, QByteArray& data, bool& bad) {
    bad = false;
    if (buffer.size() < 8) return false;
    message = qFromLittleEndian<quint32>(buffer.constData());
    const quint32 length = qFromLittleEndian<quint32>(buffer.constData() + 4);
    if (length > kMaxFrameData) {
        bad = true;
        return false;
    }
    if (static_cast<quint64>(buffer.size()) < 8ull + length) return false;
    data = buffer.mid(8, length);
    buffer.remove(0, 8 + static_cast<qsizetype>(length));
    return true;
}

// Sends one frame and waits for one frame in answer.
bool Ask(QLocalSocket& socket, quint32 message, const QByteArray& data, quint32& answer,
         int timeoutMs) {
    socket.write(Frame(message, data));
    if (!socket.waitForBytesWritten(timeoutMs)) return false;
    QByteArray buffer;
    QByteArray answerData;
    bool bad = false;
    while (!TakeFrame(buffer, answer, answerData, bad)) {
        if (bad || !socket.waitForReadyRead(timeoutMs)) return false;
        buffer += socket.readAll();
    }
    return true;
}

// A socket file in a shared folder that another user made is not ours to talk to or remove.
bool OwnedByAnotherUser(const QString& path) {
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0) return false;
    return st.st_uid != ::getuid();
}

enum class Probe { Nothing, Refused, Connected, Failed };

Probe Connect(QLocalSocket& socket, const QString& path, int timeoutMs) {
    if (!QFileInfo::exists(path)) return Probe::Nothing;
    socket.connectToServer(path);
    if (socket.waitForConnected(timeoutMs)) return Probe::Connected;
    switch (socket.error()) {
    case QLocalSocket::ConnectionRefusedError:
        return Probe::Refused;
    case QLocalSocket::ServerNotFoundError:
        return Probe::Nothing;
    default:
        return Probe::Failed;
    }
}

} // namespace

QString SingleInstanceSocketPath() {
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty())
        return QDir(runtime).filePath(QStringLiteral("morvenkal-%1.socket").arg(::getuid()));
    // The temporary folder is everybody's: the socket goes into a folder of the user's own there.
    const QString own =
        QDir(QDir::tempPath()).filePath(QStringLiteral("morvenkal-%1").arg(::getuid()));
    return QDir(own).filePath(QStringLiteral("socket"));
}

bool SocketFolderIsTheUsers(const QString& socketPath, bool create) {
    const QString folderName = QFileInfo(socketPath).absolutePath();
    // The runtime folder is the system's to make and keep.
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && folderName == QFileInfo(runtime).absoluteFilePath()) return true;
    const QByteArray folder = QFile::encodeName(folderName);
    if (create) ::mkdir(folder.constData(), 0700);
    // Looked at without following a link: a link by that name may be anybody's.
    struct stat st {};
    if (::lstat(folder.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid())
        return false;
    // A folder of the user's that others may enter is closed; what it held stays the user's.
    if ((st.st_mode & 077) != 0 && (!create || ::chmod(folder.constData(), 0700) != 0))
        return false;
    return true;
}

HandOverResult HandOverToRunningInstance(const std::string& tail, int timeoutMs,
                                         const QString& socketPath) {
    // Nobody of ours can listen in a folder that is not the user's: there is nothing to ask.
    if (!SocketFolderIsTheUsers(socketPath, false)) return HandOverResult::NoInstance;
    if (OwnedByAnotherUser(socketPath)) return HandOverResult::NoAnswer;
    QLocalSocket socket;
    switch (Connect(socket, socketPath, timeoutMs)) {
    case Probe::Nothing:
    case Probe::Refused:
        return HandOverResult::NoInstance;
    case Probe::Failed:
        return HandOverResult::NoAnswer;
    case Probe::Connected:
        break;
    }
    quint32 answer = 0;
    if (!Ask(socket, kInstanceProbe, {}, answer, timeoutMs) || answer != kInstanceAnswer) {
        return HandOverResult::NoAnswer;
    }
    // From here the running program has answered: whatever happens next, this start ends.
    Ask(socket, kForegroundRequest, {}, answer, timeoutMs);
    if (!tail.empty()) {
        const QByteArray data(tail.data(), static_cast<qsizetype>(tail.size()));
        // The answer comes once the running program has taken the tail, as the hand-over waits
        // for the text to be copied before this start goes.
        Ask(socket, kOpenRequest, data, answer, timeoutMs);
    }
    socket.disconnectFromServer();
    return HandOverResult::HandedOver;
}

SingleInstanceServer::SingleInstanceServer(QObject* parent) : QObject(parent) {
    server_.setSocketOptions(QLocalServer::UserAccessOption);
    connect(&server_, &QLocalServer::newConnection, this, &SingleInstanceServer::OnNewConnection);
}

SingleInstanceServer::~SingleInstanceServer() {
    server_.close();
}

bool SingleInstanceServer::Listen(const QString& socketPath, int timeoutMs) {
    if (server_.isListening()) return true;
    if (!SocketFolderIsTheUsers(socketPath, true)) return false;
    if (OwnedByAnotherUser(socketPath)) return false;
    // Qt puts a socket with restricted access in place by renaming it over the path, which would
    // silently take a live program's socket: an existing one is looked at first.
    if (!QFileInfo::exists(socketPath)) return server_.listen(socketPath);
    QLocalSocket probe;
    if (Connect(probe, socketPath, timeoutMs) != Probe::Refused) return false;
    // Nobody is behind the socket any more: it was left by a program that ended abnormally.
    QLocalServer::removeServer(socketPath);
    return server_.listen(socketPath);
}

void SingleInstanceServer::OnNewConnection() {
    while (QLocalSocket* socket = server_.nextPendingConnection()) {
        buffers_.insert(socket, {});
        auto* idle = new QTimer(socket);
        idle->setSingleShot(true);
        idle->start(kIdleClientMs);
        connect(idle, &QTimer::timeout, socket, &QLocalSocket::abort);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket, idle] {
            idle->start(kIdleClientMs);
            OnReadyRead(socket);
        });
        connect(socket, &QLocalSocket::disconnected, this, [this, socket] {
            buffers_.remove(socket);
            socket->deleteLater();
        });
        if (socket->bytesAvailable() > 0) OnReadyRead(socket);
    }
}

void SingleInstanceServer::OnReadyRead(QLocalSocket* socket) {
    if (!buffers_.contains(socket)) return;
    QByteArray buffer = buffers_.take(socket) + socket->readAll();
    QPointer<QLocalSocket> alive(socket);
    quint32 message = 0;
    QByteArray data;
    bool bad = false;
    while (alive && !bad && TakeFrame(buffer, message, data, bad)) {
        switch (message) {
        case kInstanceProbe:
            socket->write(Frame(kInstanceAnswer));
            break;
        case kForegroundRequest:
            socket->write(Frame(0));
            emit ForegroundRequested();
            break;
        case kOpenRequest:
            // The tail is taken before the answer goes, so the second start may end at once.
            if (!data.isEmpty()) emit OpenRequested(data);
            if (alive) socket->write(Frame(0));
            break;
        default:
            bad = true;
            break;
        }
    }
    if (!alive) return;
    if (bad) {
        socket->abort();
        return;
    }
    if (socket->state() == QLocalSocket::ConnectedState) buffers_.insert(socket, buffer);
}

void BringWindowToFront(QWidget* window) {
    if (!window) return;
    if (window->isMinimized()) window->showNormal();
    window->show();
    window->raise();
    window->activateWindow();
}

} // namespace mv
