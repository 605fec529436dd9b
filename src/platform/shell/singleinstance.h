#pragma once

#include <QObject>
#include <QString>

class QLocalServer;
class QLocalSocket;

namespace quorv::shell {

// One running instance per user login and key. The first start claims the key and listens for
// later starts; a later start asks the running instance to come forward and steps aside. A name
// left behind by a crashed instance is taken over, so a crash never keeps the program from
// starting again.
class SingleInstance : public QObject
{
    Q_OBJECT

public:
    // How long a start waits for a running instance to take its request, and for another start
    // that claims the same key at the same moment. Short, so a half-dead instance hangs nothing.
    static constexpr int defaultTimeoutMs = 1500;

    explicit SingleInstance(const QString &key, QObject *parent = nullptr);
    ~SingleInstance() override;

    QString serverName() const { return m_serverName; }
    void setTimeout(int milliseconds) { m_timeoutMs = milliseconds; }

    // True when this process is the one to run; it then listens for later starts. False when a
    // running instance took the request to come forward: the caller ends with success.
    // When the name cannot be served at all the process still runs and errorString() says why,
    // since refusing to start would lock the user out of the program.
    bool claim();
    bool isListening() const;
    QString errorString() const { return m_error; }

Q_SIGNALS:
    // Another start asked this instance to bring its window forward.
    void raiseRequested();

private:
    enum class ListenResult { Listening, NameTaken, Failed };

    bool askRunningInstanceToRaise();
    ListenResult listen();
    void acceptPendingConnections();
    void readRequests(QLocalSocket *socket);

    QString m_serverName;
    int m_timeoutMs = defaultTimeoutMs;
    QLocalServer *m_server = nullptr;
    QString m_error;
};

} // namespace quorv::shell
