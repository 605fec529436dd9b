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

// Ours too, beside the five: the UID each imported event came with (MEETING_ID, UID), so that an
// import can update the meetings an earlier one made and an export writes their UIDs again. A row
// goes when its meeting is deleted. It has no change notifications: no window shows it, and the
// MEETING rows an import updates announce themselves.
const TableDef &meetingUidTable();
// The longest UID that is kept: PostgreSQL indexes a text of at most about 2,700 bytes, and real
// UIDs stay far below it.
inline constexpr int meetingUidLength = 500;
// The five tables and the UID table: every table whose rows the program keeps.
QList<TableDef> storedTables();

// CREATE TABLE and CREATE INDEX statements of the five tables for an engine.
QStringList createStatements(data::Engine engine);
// CREATE TABLE and CREATE INDEX statements of the UID table for an engine.
QStringList meetingUidStatements(data::Engine engine);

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
