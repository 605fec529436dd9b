#pragma once

#include "platform/data/connectiontarget.h"
#include "platform/data/field.h"

#include <QList>
#include <QString>

namespace quorv::db {

struct TableDef
{
    QString name;
    data::FieldDefs columns; // in the order the table declares them; the first is the counter key

    QString key() const { return columns.first().name; }
};

// The five tables of the meeting database, their columns in order.
const QList<TableDef> &meetingTables();
const TableDef &meetingTable(const QString &name);

// The table that records the schema version; it is ours, not one of the five.
inline constexpr const char *schemaVersionTable = "QUORV_SCHEMA";

// CREATE TABLE and CREATE INDEX statements of the given schema version step for an engine.
QStringList createStatements(data::Engine engine);

} // namespace quorv::db
