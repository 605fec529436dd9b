#pragma once

#include "platform/data/connection.h"

#include <QStringList>

namespace quorv::db {

// The schema version this program writes; older databases are brought up to it step by step.
// 1: the five tables; 2: PostgreSQL announces every committed change of their rows; 3: the UIDs of
// imported events are kept beside them (MEETING_UID).
inline constexpr int currentSchemaVersion = 3;
inline constexpr int meetingUidSchemaVersion = 3;

struct SchemaState
{
    enum class Kind {
        Empty,   // no tables at all: a new database
        Quorv,   // our schema at some version
        Foreign, // tables that are not ours
        Unreadable,
    };
    Kind kind = Kind::Unreadable;
    int version = 0;
    QStringList foreignTables;
    QString error;
};

SchemaState inspectSchema(data::Connection &connection);

// Creates the schema in an empty database or runs the migration steps from the stored version,
// all in one transaction. Refuses a foreign database and a newer schema.
bool ensureSchema(data::Connection &connection, QString *error);

// Whether a schema may be made or brought up to date in an SQLite file: false with the reason for
// one that holds other tables, a newer schema or an unreadable one. Read through a read-only
// connection, so such a file is refused before a byte of it changes (opening it for writing
// switches it to its write-ahead log). A missing or empty file may; a PostgreSQL database is not
// changed by opening it, and ensureSchema refuses it before it writes.
bool mayWriteSchemaInto(const data::ConnectionTarget &target, QString *error);

// Whether a database may be read as it stands by a command that changes nothing: false with the
// reason for one that is foreign, unreadable, newer, or older (reading would need the upgrade
// that only a writer makes). An empty one is the caller's to name.
bool mayReadAsIs(const SchemaState &state, const data::Connection &connection, QString *error);

// Connects and ensures the schema: what the window and the subcommands use.
bool openMeetingDatabase(data::Connection &connection, const data::ConnectionTarget &target,
                         data::Connection::OpenMode mode, QString *error);

} // namespace quorv::db
