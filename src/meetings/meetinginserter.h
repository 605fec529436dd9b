#pragma once

#include <QSqlQuery>
#include <QString>
#include <QVariantList>

struct sqlite3_stmt;

namespace quorv::data {
class Connection;
}

namespace quorv::meetings {

// Inserts rows into one table with statements prepared once. On SQLite it goes through the C
// interface, binding each value through QSqlQuery costs more than SQLite's own work for the row,
// and writes rows in groups: each statement also reads and writes the table's counter, so one
// statement of many rows does that once for them all. Call finish() for the last group.
class MeetingInserter
{
public:
    // Given a keyColumn (the table's counter), the key each row was given is kept: see keys().
    MeetingInserter(data::Connection &connection, const QString &table, const QStringList &columns,
                    const QString &keyColumn = {});
    ~MeetingInserter();
    MeetingInserter(const MeetingInserter &) = delete;
    MeetingInserter &operator=(const MeetingInserter &) = delete;

    bool isValid() const { return m_error.isEmpty(); }
    // Values in the order of the columns: null, integers, text (QString) or blobs (QByteArray).
    // On SQLite the row may wait for its group; a failure may then be reported by a later call.
    bool insert(const QVariantList &values);
    // Writes the rows still waiting.
    bool finish();
    // The keys of the rows written so far, in the order they were inserted; a row waiting for its
    // group has none yet. Empty without a keyColumn.
    const QList<qint64> &keys() const { return m_keys; }
    QString errorString() const { return m_error; }

private:
    static constexpr int groupRows = 64;

    bool bind(sqlite3_stmt *statement, int firstParameter, const QVariantList &values);
    bool step(sqlite3_stmt *statement, int rows);

    data::Connection &m_connection;
    sqlite3_stmt *m_statement = nullptr;
    sqlite3_stmt *m_groupStatement = nullptr;
    QList<QVariantList> m_waiting;
    bool m_keepKeys = false;
    QList<qint64> m_keys;
    QSqlQuery m_query;
    QString m_error;
};

} // namespace quorv::meetings
