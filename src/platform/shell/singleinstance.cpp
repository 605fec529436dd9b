#include "singleinstance.h"

#include "instancename.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QTimer>

namespace quorv::shell {

namespace {

// The one request a later start sends, tagged with the protocol's version so that a future
// change of the conversation is not mistaken for it.
constexpr QByteArrayView raiseRequest = "single-instance/1 raise\n";

// A client that sends more than this without a complete request, or stays silent this long, is
// dropped: nothing another process sends can grow the memory or hold a connection open for ever.
constexpr qsizetype maxRequestBytes = 256;
constexpr int idleConnectionMs = 5000;

} // namespace

SingleInstance::SingleInstance(const QString &key, QObject *parent)
    : QObject(parent)
    , m_serverName(instanceServerName(key))
{
}

SingleInstance::~SingleInstance() = default;

bool SingleInstance::isListening() const
{
    return m_server && m_server->isListening();
}

bool SingleInstance::claim()
{
    if (isListening())
        return true;
    m_error.clear();

    // Two starts at the same moment take turns, so that exactly one of them listens. A lock that
    // cannot be had in time (a start that hangs) does not stop this one: it goes on without.
    QLockFile turn(instanceLockFilePath(m_serverName));
    turn.tryLock(m_timeoutMs);

    if (askRunningInstanceToRaise())
        return false;

    if (listen() == ListenResult::NameTaken) {
        // The name is there but nobody answered a moment ago: ask once more in case an instance
        // was just starting, then take the name over from the dead one.
        if (askRunningInstanceToRaise())
            return false;
        QLocalServer::removeServer(m_serverName);
        listen();
    }
    return true;
}

bool SingleInstance::askRunningInstanceToRaise()
{
    QLocalSocket socket;
    socket.connectToServer(m_serverName);
    if (!socket.waitForConnected(m_timeoutMs))
        return false;
    // A running instance that is busy reads the request once it is free again; the request waits
    // in the connection until then, so this start need not wait for it.
    socket.write(raiseRequest.data(), raiseRequest.size());
    if (!socket.waitForBytesWritten(m_timeoutMs) && socket.bytesToWrite() > 0)
        return false;
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState)
        socket.waitForDisconnected(m_timeoutMs);
    return true;
}

SingleInstance::ListenResult SingleInstance::listen()
{
    if (!m_server) {
        m_server = new QLocalServer(this);
        connect(m_server, &QLocalServer::newConnection, this, &SingleInstance::acceptPendingConnections);
    }
    if (m_server->listen(m_serverName)) {
        m_error.clear();
        return ListenResult::Listening;
    }
    m_error = m_server->errorString();
    return m_server->serverError() == QAbstractSocket::AddressInUseError ? ListenResult::NameTaken
                                                                         : ListenResult::Failed;
}

void SingleInstance::acceptPendingConnections()
{
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readRequests(socket); });
        QTimer::singleShot(idleConnectionMs, socket, [socket] { socket->abort(); });
        // Data may have arrived with the connection itself.
        if (socket->bytesAvailable() > 0)
            readRequests(socket);
    }
}

void SingleInstance::readRequests(QLocalSocket *socket)
{
    while (socket->canReadLine()) {
        const QByteArray line = socket->readLine(maxRequestBytes);
        if (!line.endsWith('\n')) {
            socket->abort();
            return;
        }
        if (line == raiseRequest)
            Q_EMIT raiseRequested();
    }
    if (socket->bytesAvailable() > maxRequestBytes)
        socket->abort();
}

} // namespace quorv::shell
