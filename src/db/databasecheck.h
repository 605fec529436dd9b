#pragma once

#include "platform/data/connection.h"

#include <QStringList>

namespace quorv::db {

struct CheckReport
{
    QStringList lines;    // what an administrator reads
    QStringList problems; // empty when the database is sound
};

// The schema version, the engine's integrity check, the columns of every table against the
// schema, and the row count of each table. Changes nothing.
CheckReport checkDatabase(data::Connection &connection);

// Whether the connection's account may change the meeting database: insert, update and delete
// in each of its tables. An SQLite file that opened may be written (opening checks that).
bool accountMayChange(data::Connection &connection);

} // namespace quorv::db
