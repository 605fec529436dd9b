#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>

#include <functional>

namespace quorv::alerts {
class AlertManager;
}
namespace quorv::data {
class Connection;
}
namespace quorv::db {
class MeetingQueries;
class TeamChanges;
} // namespace quorv::db

namespace quorv::app {

// Notices when the database server has gone away and brings the window back once it answers:
// the user is told once; what was typed stays where it is (the row being typed, the minutes);
// the connection is made again every few seconds until the server answers; then the team's
// changes are listened to again and every query is read anew, storing what was pending first.
// A file database never goes away: on SQLite nothing is watched.
class ServerWatch : public QObject
{
    Q_OBJECT

public:
    using Texts = std::function<QString(const QString &entry)>;

    ServerWatch(data::Connection &connection, db::MeetingQueries &queries, db::TeamChanges &team,
                alerts::AlertManager *alerts, Texts text, QObject *parent = nullptr);

    // Starts the watch once connected: a quiet look at the server now and then, so that a
    // connection the server dropped is made again before the user needs it.
    void start();
    // After a failed database operation: is the server still there?
    void check();
    bool isOffline() const { return m_offline; }
    // The wait before the first attempt; it doubles after each failed one, up to 30 s.
    void setRetryInterval(int milliseconds)
    {
        m_firstRetry = milliseconds;
        m_retry.setInterval(milliseconds);
    }

Q_SIGNALS:
    void reconnected();

private:
    void retry();

    data::Connection &m_connection;
    db::MeetingQueries &m_queries;
    db::TeamChanges &m_team;
    QPointer<alerts::AlertManager> m_alerts;
    Texts m_text;
    QTimer m_retry;
    QTimer m_heartbeat;
    int m_firstRetry = 0;
    bool m_watching = false;
    bool m_offline = false;
};

} // namespace quorv::app
