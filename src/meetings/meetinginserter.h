#pragma once

#include <QSqlQuery>
#include <QString>
#include <QVariantList>

struct sqlite3_stmt;

namespace quorv::data {
class Connection;
}

namespace quorv::meetings {

// Inserts rows into one table with a statement prepared once. On SQLite it goes through the C
// interface: binding each value through QSqlQuery costs more than SQLite's own work for the row.
class MeetingInserter
{
public:
    MeetingInserter(data::Connection &connection, const QString &table, const QStringList &columns);
    ~MeetingInserter();
    MeetingInserter(const MeetingInserter &) = delete;
    MeetingInserter &operator=(const MeetingInserter &) = delete;

    bool isValid() const { return m_error.isEmpty(); }
    // Values in the order of the columns: null, integers, text (QString) or blobs (QByteArray).
    bool insert(const QVariantList &values);
    QString errorString() const { return m_error; }

private:
    data::Connection &m_connection;
    sqlite3_stmt *m_statement = nullptr;
    QSqlQuery m_query;
    QString m_error;
};

} // namespace quorv::meetings
