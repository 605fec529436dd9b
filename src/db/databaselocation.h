#pragma once

#include <QString>

namespace quorv::db {

// Which database Quorv uses: the --database value, else the QUORV_DATABASE environment variable,
// else DB/Quorv.db beside the program when that folder exists and is writable (a portable
// installation), else Quorv.db in the user's data folder.
QString chooseDatabase(const QString &commandLineValue, const QString &environmentValue, const QString &programFolder);

// The user's own database file: <data folder>/Quorv/Quorv.db.
QString userDatabasePath();

} // namespace quorv::db
