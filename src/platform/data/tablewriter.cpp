/*
 * Writes single rows of one table through prepared statements cached by their shape, so every
 * write of the same kind and the same columns reuses one query. insert returns the new key through
 * RETURNING, update matches each changed column against its original value, and remove deletes by
 * key. Each tells whether the row was written, was changed elsewhere or was already gone. A
 * reconnect hook empties the cache, and the destructor removes that hook.
 */
#include "tablewriter.h"

#include "connection.h"
#include "resultloader.h"

#include <QSqlError>

namespace quorv::data {

TableWriter::TableWriter(Connection &connection, const QString &table, const FieldDefs &fields, int keyField)
    : m_connection(connection), m_table(table), m_fields(fields), m_keyField(keyField),
      // Prepared statements die with the connection; they are made again on the next one.
      m_reconnectHook(connection.addReconnectHook([this] { m_statements.clear(); }))
{
}

TableWriter::~TableWriter()
{
    m_connection.removeReconnectHook(m_reconnectHook);
}

// Prepares a statement on the first use of its key and hands out a pointer into the cache; build
// runs only then. Returns null with m_lastError set when the connection is closed or preparing
// fails.
QSqlQuery *TableWriter::statement(const QByteArray &key, const std::function<QString()> &build)
{
    // The server went away and has not come back yet: statements of the connection lost are
    // not to be touched.
    if (!m_connection.isOpen()) {
        m_lastError = m_connection.errorText({});
        return nullptr;
    }
    auto it = m_statements.find(key);
    if (it == m_statements.end()) {
        QSqlQuery query(m_connection.database());
        if (!query.prepare(build())) {
            m_lastError = m_connection.errorText(query.lastError());
            return nullptr;
        }
        it = m_statements.insert(key, query);
    }
    return &it.value();
}

namespace {

// "I0110…": the statement kind and which fields it writes.
QByteArray shapeKey(char kind, const QBitArray &fields, const QVariantList *values = nullptr)
{
    QByteArray key(1, kind);
    for (int i = 0; i < fields.size(); ++i)
        key += fields.testBit(i) && (!values || !values->at(i).isNull()) ? '1' : '0';
    return key;
}

} // namespace

// m_foreignKey is reset on every call, so it always describes the last statement run.
bool TableWriter::run(QSqlQuery *query, const QVariantList &parameters)
{
    m_foreignKey = false;
    if (!query)
        return false;
    for (int i = 0; i < parameters.size(); ++i)
        query->bindValue(i, toStorage(parameters.at(i)));
    if (query->exec())
        return true;
    m_lastError = m_connection.errorText(query->lastError());
    m_foreignKey = Connection::isForeignKeyViolation(query->lastError());
    return false;
}

TableWriter::Outcome TableWriter::insert(const QVariantList &values, const QBitArray &modified, QVariant *key)
{
    // Null values are left out of both the parameters and the columns so the table's defaults
    // apply, which is why the shape key counts them. With nothing to write, DEFAULT VALUES is
    // used.
    QVariantList parameters;
    for (int i = 0; i < m_fields.size(); ++i)
        if (modified.testBit(i) && !values.at(i).isNull())
            parameters << values.at(i);
    QSqlQuery *query = statement(shapeKey('I', modified, &values), [&] {
        QStringList columns;
        QStringList marks;
        for (int i = 0; i < m_fields.size(); ++i) {
            if (modified.testBit(i) && !values.at(i).isNull()) {
                columns << m_fields.at(i).name;
                marks << QStringLiteral("?");
            }
        }
        const QString keyName = m_fields.at(m_keyField).name;
        return columns.isEmpty() ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES RETURNING %2").arg(m_table, keyName)
                                 : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3) RETURNING %4")
                                       .arg(m_table, columns.join(QLatin1String(", ")), marks.join(QLatin1String(", ")), keyName);
    });
    if (!run(query, parameters))
        return Outcome::Failed;
    *key = query->next() ? query->value(0) : QVariant();
    // Releases the result so the cached statement can run again.
    query->finish();
    return Outcome::Done;
}

TableWriter::Outcome TableWriter::update(const QVariantList &original, const QVariantList &values,
                                         const QBitArray &modified)
{
    // Parameters follow the SQL's order: the new value of each modified field, then the original
    // key, then the original of each modified field other than the key. With key 0 and fields 1
    // and 3 modified this gives SET f1 = ?, f3 = ? WHERE f0 = ? AND f1 IS ? AND f3 IS ?, bound as
    // new1, new3, key, old1, old3.
    QVariantList parameters;
    for (int i = 0; i < m_fields.size(); ++i)
        if (modified.testBit(i))
            parameters << values.at(i);
    parameters << original.at(m_keyField);
    for (int i = 0; i < m_fields.size(); ++i)
        if (modified.testBit(i) && i != m_keyField)
            parameters << original.at(i);
    QSqlQuery *query = statement(shapeKey('U', modified), [&] {
        // Both forms treat two nulls as equal, so an original null still matches.
        const QString sameAs = m_connection.engine() == Engine::Sqlite ? QStringLiteral("%1 IS ?")
                                                                       : QStringLiteral("%1 IS NOT DISTINCT FROM ?");
        QStringList assignments;
        QStringList conditions = {m_fields.at(m_keyField).name + QStringLiteral(" = ?")};
        for (int i = 0; i < m_fields.size(); ++i)
            if (modified.testBit(i))
                assignments << m_fields.at(i).name + QStringLiteral(" = ?");
        for (int i = 0; i < m_fields.size(); ++i)
            if (modified.testBit(i) && i != m_keyField)
                conditions << sameAs.arg(m_fields.at(i).name);
        return QStringLiteral("UPDATE %1 SET %2 WHERE %3")
            .arg(m_table, assignments.join(QLatin1String(", ")), conditions.join(QLatin1String(" AND ")));
    });
    if (!run(query, parameters))
        return Outcome::Failed;
    const int affected = query->numRowsAffected();
    query->finish();
    // Any count other than one means the row was changed elsewhere or is gone, and rowExists tells
    // which.
    if (affected == 1)
        return Outcome::Done;
    return rowExists(original.at(m_keyField)) ? Outcome::Changed : Outcome::Deleted;
}

TableWriter::Outcome TableWriter::remove(const QVariant &key)
{
    QSqlQuery *query = statement(QByteArrayLiteral("D"), [&] {
        return QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(m_table, m_fields.at(m_keyField).name);
    });
    if (!run(query, {key}))
        return Outcome::Failed;
    const int affected = query->numRowsAffected();
    query->finish();
    // No row deleted is taken to mean it was already deleted elsewhere.
    return affected == 1 ? Outcome::Done : Outcome::Deleted;
}

bool TableWriter::rowExists(const QVariant &key)
{
    return m_connection
        .scalar(QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ?").arg(m_table, m_fields.at(m_keyField).name), {key})
        .isValid();
}

} // namespace quorv::data
