#pragma once

#include "platform/data/connection.h"

#include <QMainWindow>

#include <memory>

namespace quorv::db {
class MeetingQueries;
}

namespace quorv::app {

// The main window: the composition root that owns the connection and the named queries. Showing
// it connects to the database and opens every query; a database that cannot be opened ends the
// program with its message.
class Tmain : public QMainWindow
{
    Q_OBJECT
public:
    explicit Tmain(const QString &database, QWidget *parent = nullptr);
    ~Tmain() override;

    data::Connection &connection() { return m_connection; }
    db::MeetingQueries *queries() const { return m_queries; }
    // The failure of the last attempt to connect, empty when connected.
    QString startupError() const { return m_startupError; }

public Q_SLOTS:
    // Shown normal, raised and activated: what a second start of the program asks for.
    void bringForward();

protected:
    void showEvent(QShowEvent *event) override;

private:
    bool connectDatabase();

    QString m_database;
    data::Connection m_connection;
    db::MeetingQueries *m_queries = nullptr;
    bool m_shownOnce = false;
    QString m_startupError;
};

} // namespace quorv::app
