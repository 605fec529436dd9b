/*
 * Inserts rows with statements prepared once per inserter. With a SQLite handle it prepares two C
 * statements: one for a single row and one for groupRows rows. insert() buffers rows until a group
 * is full, and finish() writes the remainder one at a time. Other drivers go through one
 * QSqlQuery, with RETURNING when keys are kept. Failures leave their text in m_error.
 */
#include "meetinginserter.h"

#include "platform/data/connection.h"

#include <QSqlError>

#include <sqlite3.h>

#include <utility>

namespace quorv::meetings {

MeetingInserter::MeetingInserter(data::Connection &connection, const QString &table, const QStringList &columns,
                                 const QString &keyColumn)
    : m_connection(connection), m_keepKeys(!keyColumn.isEmpty()), m_query(connection.database())
{
    // One placeholder per column: three columns give "(?,?,?)".
    QStringList marks;
    for (qsizetype i = 0; i < columns.size(); ++i)
        marks << QStringLiteral("?");
    const QString row = QLatin1Char('(') + marks.join(u',') + QLatin1Char(')');
    const QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES %3").arg(table, columns.join(u','), row);
    if (sqlite3 *db = connection.sqliteHandle()) {
        const QByteArray text = sql.toUtf8();
        // The group statement repeats the row groupRows times, so it has groupRows times as many
        // parameters as there are columns.
        const QByteArray group = QStringLiteral("INSERT INTO %1 (%2) VALUES %3")
                                     .arg(table, columns.join(u','), QStringList(groupRows, row).join(u','))
                                     .toUtf8();
        // If either statement fails to prepare, the error text makes isValid() false.
        if (sqlite3_prepare_v2(db, text.constData(), int(text.size()), &m_statement, nullptr) != SQLITE_OK
            || sqlite3_prepare_v2(db, group.constData(), int(group.size()), &m_groupStatement, nullptr) != SQLITE_OK)
            m_error = QString::fromUtf8(sqlite3_errmsg(db));
        // On SQLite, m_query is left unprepared. Keys come from the rowid in step().
        return;
    }
    // Other drivers return the new key of each row through RETURNING.
    if (!m_query.prepare(m_keepKeys ? sql + QStringLiteral(" RETURNING ") + keyColumn : sql))
        m_error = m_connection.errorText(m_query.lastError());
}

MeetingInserter::~MeetingInserter()
{
    // Finalizing a null statement is a no-op in SQLite, so an unprepared one needs no check.
    sqlite3_finalize(m_statement);
    sqlite3_finalize(m_groupStatement);
}

bool MeetingInserter::insert(const QVariantList &values)
{
    // Without a prepared C statement, each row is written at once through the query.
    if (!m_statement) {
        if (!m_connection.isOpen()) { // lost: its prepared statement went with it
            m_error = m_connection.errorText({});
            return false;
        }
        for (qsizetype i = 0; i < values.size(); ++i)
            m_query.bindValue(int(i), values.at(i));
        // When keys are kept, the RETURNING row must also be read. A missing row counts as a
        // failure.
        if (m_query.exec() && (!m_keepKeys || m_query.next())) {
            if (m_keepKeys)
                m_keys.append(m_query.value(0).toLongLong());
            return true;
        }
        m_error = m_connection.errorText(m_query.lastError());
        return false;
    }
    // The row only waits here. True says nothing yet about whether it will be written.
    m_waiting.append(values);
    if (m_waiting.size() < groupRows)
        return true;
    // Parameters count from 1, and row r starts at r times columns plus 1: with three columns, row
    // 2 starts at parameter 7.
    const int columns = int(values.size());
    for (int row = 0; row < groupRows; ++row)
        if (!bind(m_groupStatement, row * columns + 1, m_waiting.at(row)))
            return false;
    // The buffer is emptied before stepping, so finish() never writes these rows again, even if
    // the step fails.
    m_waiting.clear();
    return step(m_groupStatement, groupRows);
}

bool MeetingInserter::finish()
{
    // std::exchange empties the buffer first, so a second finish() finds nothing to write.
    const QList<QVariantList> rest = std::exchange(m_waiting, {});
    // The leftover rows, fewer than a group, go through the single-row statement, stopping at the
    // first failure.
    for (const QVariantList &values : rest)
        if (!bind(m_statement, 1, values) || !step(m_statement, 1))
            return false;
    return true;
}

// Binds values to consecutive parameters by type. SQLITE_TRANSIENT makes SQLite copy the text and
// blob bytes, because their local QByteArray dies at the end of its branch.
bool MeetingInserter::bind(sqlite3_stmt *statement, int firstParameter, const QVariantList &values)
{
    for (int i = 0; i < int(values.size()); ++i) {
        const QVariant &value = values.at(i);
        const int parameter = firstParameter + i;
        int rc;
        if (value.isNull()) {
            rc = sqlite3_bind_null(statement, parameter);
        } else if (value.metaType().id() == QMetaType::QByteArray) {
            const QByteArray blob = value.toByteArray();
            rc = sqlite3_bind_blob(statement, parameter, blob.constData(), int(blob.size()), SQLITE_TRANSIENT);
        } else if (value.metaType().id() == QMetaType::QString) {
            const QByteArray text = value.toString().toUtf8();
            rc = sqlite3_bind_text(statement, parameter, text.constData(), int(text.size()), SQLITE_TRANSIENT);
        } else {
            // Any other type is bound as its toLongLong value.
            rc = sqlite3_bind_int64(statement, parameter, value.toLongLong());
        }
        if (rc != SQLITE_OK) {
            m_error = QString::fromUtf8(sqlite3_errmsg(m_connection.sqliteHandle()));
            return false;
        }
    }
    return true;
}

bool MeetingInserter::step(sqlite3_stmt *statement, int rows)
{
    const int rc = sqlite3_step(statement);
    // The reset right after the step readies the statement for its next use, whether or not the
    // step succeeded. The next rows rebind every parameter.
    sqlite3_reset(statement);
    if (rc == SQLITE_DONE) {
        // A counter (AUTOINCREMENT) gives the rows of one statement one key after the other, in
        // the order of its VALUES, and none to anyone else meanwhile.
        const qint64 last = sqlite3_last_insert_rowid(m_connection.sqliteHandle());
        // The keys run up to the last rowid: with last 200 and 64 rows, they are 137 through 200.
        for (qint64 key = last - rows + 1; m_keepKeys && key <= last; ++key)
            m_keys.append(key);
        return true;
    }
    m_error = QString::fromUtf8(sqlite3_errmsg(m_connection.sqliteHandle()));
    return false;
}

} // namespace quorv::meetings
