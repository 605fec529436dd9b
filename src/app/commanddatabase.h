#pragma once

namespace quorv::data {
class Connection;
}

namespace quorv::app {

struct SubcommandCall;

// What a command does with the database when it is not there yet.
enum class MissingDatabase {
    Refuse,         // it must exist and hold a Quorv database
    CreateDefault,  // the default database is made as the window makes it (an import, what a new user tries first)
};

// What a command does with the database.
enum class DatabaseAccess {
    Reads,  // opened read-only: not a byte changes; only the current schema can be read
    Writes, // an older schema is brought up to date first
};

// Opens the meeting database that the command line chose. Only "db init" and the window make a
// schema where there is none: an empty file or database is refused, before anything is written
// to it. On failure the reason is on the call's error stream and false returned.
bool openCommandDatabase(const SubcommandCall &call, data::Connection &connection, DatabaseAccess access,
                         MissingDatabase missing = MissingDatabase::Refuse);

} // namespace quorv::app
