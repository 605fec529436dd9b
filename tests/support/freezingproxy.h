#pragma once

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

#include <atomic>

namespace quorv::test {

// A TCP relay to a real server, run on a thread of its own, that can freeze: it then stops
// passing bytes either way and answers no new connection, while the kernel still accepts and
// acknowledges everything. To a client that is a server whose process stopped or whose machine
// paused. Thawing passes on what waited. A client that leaves takes its server connection along.
// It can also stop as a server that shuts down does: every connection is closed and new ones are
// refused until it starts again on the same port.
class FreezingProxy
{
public:
    FreezingProxy(const QString &serverHost, quint16 serverPort)
    {
        m_context.moveToThread(&m_thread);
        m_thread.start();
        QMetaObject::invokeMethod(&m_context, [&] { listen(serverHost, serverPort); }, Qt::BlockingQueuedConnection);
    }
    ~FreezingProxy()
    {
        QMetaObject::invokeMethod(&m_context, [&] { delete m_server; m_server = nullptr; }, Qt::BlockingQueuedConnection);
        m_thread.quit();
        m_thread.wait();
    }

    quint16 port() const { return m_port; }
    void freeze() { m_frozen = true; }
    void thaw()
    {
        m_frozen = false;
        QMetaObject::invokeMethod(m_server, [&] { relayAll(); }, Qt::BlockingQueuedConnection);
    }

    void stop()
    {
        QMetaObject::invokeMethod(&m_context, [&] {
            m_server->close();
            for (QTcpSocket *client : m_server->findChildren<QTcpSocket *>(Qt::FindDirectChildrenOnly))
                client->disconnectFromHost();
        }, Qt::BlockingQueuedConnection);
    }
    bool start()
    {
        bool listening = false;
        QMetaObject::invokeMethod(&m_context, [&] { listening = m_server->listen(QHostAddress::LocalHost, m_port); },
                                  Qt::BlockingQueuedConnection);
        return listening;
    }

private:
    void listen(const QString &host, quint16 serverPort)
    {
        m_server = new QTcpServer;
        m_server->listen(QHostAddress::LocalHost);
        m_port = m_server->serverPort();
        QObject::connect(m_server, &QTcpServer::newConnection, m_server, [=, this] {
            if (m_frozen)
                return; // left in the backlog, never answered
            acceptPending(host, serverPort);
        });
        m_host = host;
        m_serverPort = serverPort;
    }
    void acceptPending(const QString &host, quint16 serverPort)
    {
        while (QTcpSocket *client = m_server->nextPendingConnection()) {
            auto *server = new QTcpSocket(client);
            server->connectToHost(host, serverPort);
            const auto relay = [this](QTcpSocket *from, QTcpSocket *to) {
                if (!m_frozen && to->state() == QAbstractSocket::ConnectedState)
                    to->write(from->readAll());
            };
            QObject::connect(client, &QTcpSocket::readyRead, server, [=] { relay(client, server); });
            QObject::connect(server, &QTcpSocket::connected, server, [=] { relay(client, server); });
            QObject::connect(server, &QTcpSocket::readyRead, client, [=] { relay(server, client); });
            QObject::connect(client, &QTcpSocket::disconnected, client, [=] {
                server->abort();
                client->deleteLater();
            });
            QObject::connect(server, &QTcpSocket::disconnected, client, [=] { client->disconnectFromHost(); });
        }
    }
    void relayAll()
    {
        acceptPending(m_host, m_serverPort);
        for (QTcpSocket *client : m_server->findChildren<QTcpSocket *>(Qt::FindDirectChildrenOnly)) {
            if (auto *server = client->findChild<QTcpSocket *>(); server) {
                if (server->state() == QAbstractSocket::ConnectedState)
                    server->write(client->readAll());
                client->write(server->readAll());
            }
        }
    }

    QThread m_thread;
    QObject m_context;
    QTcpServer *m_server = nullptr;
    QString m_host;
    quint16 m_serverPort = 0;
    std::atomic<quint16> m_port = 0;
    std::atomic<bool> m_frozen = false;
};

} // namespace quorv::test
