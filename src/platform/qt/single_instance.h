// One running program per user. The running program listens on a local socket of the user's;
// a second start asks it whether it is there (the probe, answered with 0x601), asks it to come to
// the front and, when the second start was given a command tail, hands that tail over whole, then
// ends. A socket left by a program that died is removed only when connecting to it is refused; a
// program that does not answer in time is left alone and the new one starts beside it.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QLocalServer>
#include <QObject>
#include <QPointer>
#include <QString>

#include <string>

class QLocalSocket;
class QWidget;

namespace mv {

// The messages of the hand-over and the answer that marks a running program.
enum : quint32 {
    kInstanceProbe = 0x1968,
    kOpenRequest = 0x1998,
    kForegroundRequest = 0x1967,
    kInstanceAnswer = 0x601,
};

// The user's socket: $XDG_RUNTIME_DIR/morvenkal-<uid>.socket, or, without a runtime folder, the
// socket in the folder morvenkal-<uid> of the temporary folder, which must be the user's own.
QString SingleInstanceSocketPath();

// True when the folder that holds the socket may hold it: the runtime folder the system made for
// the user (taken as it is), or a real folder (no link) that the user owns and nobody else may
// enter. Given `create`, a missing folder is made with mode 0700 and one of the user's that others
// may enter is closed to them first. Another user may make the folder before the user does; then
// the program runs alone, without the hand-over.
bool SocketFolderIsTheUsers(const QString& socketPath, bool create);

enum class HandOverResult {
    NoInstance, // nothing listens (no socket, or a dead one): start normally
    HandedOver, // the running program took over: end with exit code 0
    NoAnswer,   // something holds the socket but did not answer in time: start beside it
};

// The second start's side: probe the running program and, when it answers 0x601, ask it to the
// front and hand over the tail when the tail is not empty. Each step (connecting, every question
// and its answer) waits at most timeoutMs.
HandOverResult HandOverToRunningInstance(const std::string& tail, int timeoutMs = 3000,
                                         const QString& socketPath = SingleInstanceSocketPath());

// The running program's side.
class SingleInstanceServer : public QObject {
    Q_OBJECT
public:
    explicit SingleInstanceServer(QObject* parent = nullptr);
    ~SingleInstanceServer() override;

    // Listens on the socket. A socket file that refuses connections is stale and is replaced;
    // one held by a live program (answering or not) is not taken, and false is returned.
    bool Listen(const QString& socketPath = SingleInstanceSocketPath(), int timeoutMs = 3000);
    bool IsListening() const { return server_.isListening(); }
    QString SocketPath() const { return server_.fullServerName(); }

signals:
    // A second start asked the window to come to the front.
    void ForegroundRequested();
    // A second start handed over its command tail (the bytes as given, never empty).
    void OpenRequested(const QByteArray& tail);

private:
    void OnNewConnection();
    void OnReadyRead(QLocalSocket* socket);

    QLocalServer server_;
    QHash<QLocalSocket*, QByteArray> buffers_;
};

// Brings a window to the front: restored when minimized, raised and activated.
void BringWindowToFront(QWidget* window);

} // namespace mv
