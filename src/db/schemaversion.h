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

// Connects and ensures the schema: what the window and the subcommands use.
bool openMeetingDatabase(data::Connection &connection, const data::ConnectionTarget &target,
                         data::Connection::OpenMode mode, QString *error);

} // namespace quorv::db
