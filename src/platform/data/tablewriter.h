#pragma once

#include "field.h"

#include <QBitArray>
#include <QHash>
#include <QSqlQuery>
#include <QVariantList>

#include <functional>

namespace quorv::data {

class Connection;

// Writes single rows of one table. An update names the row by its key and by every value it had
// when read, so a row that another connection changed or deleted meanwhile is not overwritten.
class TableWriter
{
public:
    enum class Outcome { Done, Changed, Deleted, Failed };

    TableWriter(Connection &connection, const QString &table, const FieldDefs &fields, int keyField);

    // Inserts the modified values; the new key is returned through key.
    Outcome insert(const QVariantList &values, const QBitArray &modified, QVariant *key);
    // original: the row as read, in stored form; values: the new ones.
    Outcome update(const QVariantList &original, const QVariantList &values, const QBitArray &modified);
    Outcome remove(const QVariant &key);

    QString lastError() const { return m_lastError; }
    bool lastErrorIsForeignKeyViolation() const { return m_foreignKey; }
    void clearCache() { m_statements.clear(); }

private:
    // A prepared statement per shape, made by build the first time the key is seen.
    QSqlQuery *statement(const QByteArray &key, const std::function<QString()> &build);
    bool run(QSqlQuery *query, const QVariantList &parameters);
    bool rowExists(const QVariant &key);

    Connection &m_connection;
    QString m_table;
    FieldDefs m_fields;
    int m_keyField;
    QHash<QByteArray, QSqlQuery> m_statements;
    QString m_lastError;
    bool m_foreignKey = false;
};

} // namespace quorv::data
