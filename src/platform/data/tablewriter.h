#pragma once

#include "field.h"

#include <QBitArray>
#include <QHash>
#include <QSqlQuery>
#include <QVariantList>

#include <functional>

namespace quorv::data {

class Connection;

// Writes single rows of one table. An update sets only the columns it modified and names the row by
// its key and by the values those columns had when read: a change that another connection made
// meanwhile to the same columns is not overwritten (Changed), nor is a deleted row written
// (Deleted), while its changes to other columns stay as they are.
class TableWriter
{
public:
    enum class Outcome { Done, Changed, Deleted, Failed };

    TableWriter(Connection &connection, const QString &table, const FieldDefs &fields, int keyField);
    ~TableWriter();
    TableWriter(const TableWriter &) = delete;
    TableWriter &operator=(const TableWriter &) = delete;

    // Inserts the modified values; the new key is returned through key.
    Outcome insert(const QVariantList &values, const QBitArray &modified, QVariant *key);
    // original: the row as read, in stored form; values: the new ones; modified: the columns to write.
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
    int m_reconnectHook;
    QString m_lastError;
    bool m_foreignKey = false;
};

} // namespace quorv::data
