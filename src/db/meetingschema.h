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

// The channel on which a PostgreSQL database announces every committed change of a row of the five
// tables, in the form data::ChangeNotifier reads ("MEETING 42"; "MEETING 42 43" when an update
// changed the key).
inline constexpr const char *changeChannel = "quorv_changes";

// The statements that give each of the five tables a trigger announcing its changed rows on
// changeChannel: what lets teammates see each other's changes while they work. PostgreSQL only;
// SQLite has no one to tell and gets none.
QStringList changeNotificationStatements(data::Engine engine);
// The name of a table's trigger and of the function it calls.
QString changeTriggerName(const TableDef &table);

} // namespace quorv::db
