#pragma once

#include <QtGlobal>

#include <string>

struct sqlite3;

namespace quorv::bench {

// The baseline of a query the data layer reads: the statement stepped through the sqlite3 C interface
// with every value of every row read as its stored type (texts and blobs touched at both ends), which
// is the least any reader of the rows has to do. Adds the rows to *rows and a sum of what was read to
// *checksum; false with the statement's message in *error.
bool readEveryCell(sqlite3 *db, const std::string &sql, qint64 *rows, quint64 *checksum, std::string *error);

} // namespace quorv::bench
