#include "serverwatch.h"

#include "db/meetingqueries.h"
#include "db/teamchanges.h"
#include "platform/alerts/alertmanager.h"
#include "platform/data/connection.h"
#include "platform/data/dataset.h"

#include <QLoggingCategory>

namespace quorv::app {

namespace {

Q_LOGGING_CATEGORY(lcServer, "quorv.app.server")

constexpr int warningImage = 93;
constexpr int retryMilliseconds = 1000;
// How long the server may take to answer whether it is there.
constexpr int askMilliseconds = 1000;

} // namespace

ServerWatch::ServerWatch(data::Connection &connection, db::MeetingQueries &queries, db::TeamChanges &team,
                         alerts::AlertManager *alerts, Texts text, QObject *parent)
    : QObject(parent), m_connection(connection), m_queries(queries), m_team(team), m_alerts(alerts),
      m_text(std::move(text))
{
    m_retry.setInterval(retryMilliseconds);
    connect(&m_retry, &QTimer::timeout, this, &ServerWatch::ask);
    connect(&m_probe, &data::ServerProbe::answered, this, &ServerWatch::answered);
}

void ServerWatch::start()
{
    m_watching = m_connection.engine() == data::Engine::PostgreSql;
    if (!m_watching)
        return;
    // Found inside a failing statement, perhaps: the user is told once that statement is over.
    m_connection.setLostHandler([this] { QMetaObject::invokeMethod(this, &ServerWatch::goOffline, Qt::QueuedConnection); });
}

void ServerWatch::check()
{
    // A statement that failed on a connection still standing was answered: the server is there.
    // A frozen one is cut by the connection's own watch, which leaves it lost.
    if (!m_offline && m_watching && m_connection.isLost())
        goOffline();
}

void ServerWatch::ask()
{
    m_probe.ask(m_connection.serverHost(), m_connection.serverPort(), askMilliseconds);
}

void ServerWatch::goOffline()
{
    if (m_offline || !m_watching)
        return;
    m_offline = true;
    qCWarning(lcServer).noquote() << "the database server does not answer:" << m_connection.target().displayName();
    if (m_alerts)
        m_alerts->show(m_text(QStringLiteral("msgWarning")), m_text(QStringLiteral("textServerLost")), warningImage);
    m_retry.start();
}

void ServerWatch::answered(bool answers)
{
    if (m_offline && answers)
        comeBack();
}

void ServerWatch::comeBack()
{
    if (!m_connection.reconnect()) {
        qCInfo(lcServer).noquote() << "the server answers, but connecting failed:" << m_connection.lastError();
        return;
    }
    m_retry.stop();
    m_offline = false;
    QString error;
    if (!m_team.start(&error))
        qCWarning(lcServer).noquote() << "teammates' changes are not heard:" << error;
    // What was typed meanwhile is stored first; a row its checks refuse stays as typed.
    for (data::Dataset *query : m_queries.all()) {
        if (query->isOpen())
            query->reopen();
    }
    if (m_alerts)
        m_alerts->show(m_text(QStringLiteral("msgInfo")), m_text(QStringLiteral("textServerBack")), warningImage);
    Q_EMIT reconnected();
}

} // namespace quorv::app
