#include "meetinginserter.h"

#include "platform/data/connection.h"

#include <QSqlError>

#include <sqlite3.h>

namespace quorv::meetings {

MeetingInserter::MeetingInserter(data::Connection &connection, const QString &table, const QStringList &columns)
    : m_connection(connection), m_query(connection.database())
{
    QStringList marks;
    for (qsizetype i = 0; i < columns.size(); ++i)
        marks << QStringLiteral("?");
    const QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, columns.join(u','), marks.join(u','));
    if (sqlite3 *db = connection.sqliteHandle()) {
        const QByteArray text = sql.toUtf8();
        if (sqlite3_prepare_v2(db, text.constData(), int(text.size()), &m_statement, nullptr) != SQLITE_OK)
            m_error = QString::fromUtf8(sqlite3_errmsg(db));
        return;
    }
    if (!m_query.prepare(sql))
        m_error = data::describe(m_query.lastError());
}

MeetingInserter::~MeetingInserter()
{
    sqlite3_finalize(m_statement);
}

bool MeetingInserter::insert(const QVariantList &values)
{
    if (!m_statement) {
        for (qsizetype i = 0; i < values.size(); ++i)
            m_query.bindValue(int(i), values.at(i));
        if (m_query.exec())
            return true;
        m_error = data::describe(m_query.lastError());
        return false;
    }
    for (int i = 0; i < int(values.size()); ++i) {
        const QVariant &value = values.at(i);
        int rc;
        if (value.isNull()) {
            rc = sqlite3_bind_null(m_statement, i + 1);
        } else if (value.metaType().id() == QMetaType::QByteArray) {
            const QByteArray blob = value.toByteArray();
            rc = sqlite3_bind_blob(m_statement, i + 1, blob.constData(), int(blob.size()), SQLITE_TRANSIENT);
        } else if (value.metaType().id() == QMetaType::QString) {
            const QByteArray text = value.toString().toUtf8();
            rc = sqlite3_bind_text(m_statement, i + 1, text.constData(), int(text.size()), SQLITE_TRANSIENT);
        } else {
            rc = sqlite3_bind_int64(m_statement, i + 1, value.toLongLong());
        }
        if (rc != SQLITE_OK) {
            m_error = QString::fromUtf8(sqlite3_errmsg(m_connection.sqliteHandle()));
            return false;
        }
    }
    const int rc = sqlite3_step(m_statement);
    sqlite3_reset(m_statement);
    if (rc == SQLITE_DONE)
        return true;
    m_error = QString::fromUtf8(sqlite3_errmsg(m_connection.sqliteHandle()));
    return false;
}

} // namespace quorv::meetings
