#pragma once

#include "platform/data/serverprobe.h"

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
// every second a thread asks whether the server answers, and once it does the connection is made
// again; then the team's changes are listened to again and every query is read anew, storing what
// was pending first. Nothing here waits for a server that does not answer on the window's thread:
// a server that closed the connection is noticed at once, a frozen one by the first statement
// that waits for it (cut after about two seconds, see data::ServerAnswerWatch). A file database
// never goes away: on SQLite nothing is watched.
class ServerWatch : public QObject
{
    Q_OBJECT

public:
    using Texts = std::function<QString(const QString &entry)>;

    ServerWatch(data::Connection &connection, db::MeetingQueries &queries, db::TeamChanges &team,
                alerts::AlertManager *alerts, Texts text, QObject *parent = nullptr);

    // Starts the watch once connected.
    void start();
    // After a failed database operation: was the connection lost with it? Asks nothing of the server.
    void check();
    bool isOffline() const { return m_offline; }
    // How often, while away, the server is asked whether it answers again.
    void setRetryInterval(int milliseconds) { m_retry.setInterval(milliseconds); }

Q_SIGNALS:
    void reconnected();

private:
    void goOffline();
    void ask();
    void answered(bool answers);
    void comeBack();

    data::Connection &m_connection;
    db::MeetingQueries &m_queries;
    db::TeamChanges &m_team;
    QPointer<alerts::AlertManager> m_alerts;
    Texts m_text;
    data::ServerProbe m_probe;
    QTimer m_retry;
    bool m_watching = false;
    bool m_offline = false;
};

} // namespace quorv::app
