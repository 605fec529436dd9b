#include "serverwatch.h"

#include "db/meetingqueries.h"
#include "db/teamchanges.h"
#include "platform/alerts/alertmanager.h"
#include "platform/data/connection.h"
#include "platform/data/dataset.h"

#include <QLoggingCategory>

#include <algorithm>

namespace quorv::app {

namespace {

Q_LOGGING_CATEGORY(lcServer, "quorv.app.server")

constexpr int warningImage = 93;
constexpr int retryMilliseconds = 3000;
// Each failed attempt waits longer, up to this: an attempt holds the window for a moment.
constexpr int longestRetryMilliseconds = 30000;
constexpr int heartbeatMilliseconds = 15000;

} // namespace

ServerWatch::ServerWatch(data::Connection &connection, db::MeetingQueries &queries, db::TeamChanges &team,
                         alerts::AlertManager *alerts, Texts text, QObject *parent)
    : QObject(parent), m_connection(connection), m_queries(queries), m_team(team), m_alerts(alerts),
      m_text(std::move(text))
{
    setRetryInterval(retryMilliseconds);
    connect(&m_retry, &QTimer::timeout, this, &ServerWatch::retry);
    m_heartbeat.setInterval(heartbeatMilliseconds);
    connect(&m_heartbeat, &QTimer::timeout, this, &ServerWatch::check);
}

void ServerWatch::start()
{
    m_watching = m_connection.engine() == data::Engine::PostgreSql;
    if (m_watching)
        m_heartbeat.start();
}

void ServerWatch::check()
{
    // The driver counts a connection the server dropped as closed: whether it is still open
    // does not tell.
    if (m_offline || !m_watching)
        return;
    // Inside a transaction a failed statement aborts it; the look waits for its end.
    if (m_connection.transactionDepth() > 0 || m_connection.isAlive())
        return;
    m_offline = true;
    qCWarning(lcServer).noquote() << "the database server does not answer:" << m_connection.target().displayName();
    if (m_alerts)
        m_alerts->show(m_text(QStringLiteral("msgWarning")), m_text(QStringLiteral("textServerLost")), warningImage);
    m_retry.start();
}

void ServerWatch::retry()
{
    if (!m_connection.reconnect()) {
        qCInfo(lcServer).noquote() << "still no answer:" << m_connection.lastError();
        m_retry.setInterval(std::min(2 * m_retry.interval(), std::max(m_firstRetry, longestRetryMilliseconds)));
        return;
    }
    m_retry.stop();
    m_retry.setInterval(m_firstRetry);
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
