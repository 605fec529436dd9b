/*
 * Steps a prepared statement row by row and folds every column value into one running sum, so no
 * read can be skipped and runs can be compared by their sums. touch turns one cell into a number
 * by its stored type. readEveryCell prepares the statement, steps it to the end, finalises it and
 * adds its row count and sum to the caller's totals.
 */
#include "rawread.h"

#include <sqlite3.h>

#include <cmath>

namespace quorv::bench {

namespace {

// Integers count as themselves and floats rounded to the nearest integer. Texts and blobs give
// their length plus their first and last byte, so "abc" gives 3 + 97 + 99 = 199. NULL gives 1, and
// empty values give only their length of 0.
quint64 touch(sqlite3_stmt *statement, int column)
{
    switch (sqlite3_column_type(statement, column)) {
    case SQLITE_INTEGER:
        return quint64(sqlite3_column_int64(statement, column));
    case SQLITE_FLOAT:
        return quint64(std::llround(sqlite3_column_double(statement, column)));
    case SQLITE_TEXT: {
        const unsigned char *text = sqlite3_column_text(statement, column);
        const int bytes = sqlite3_column_bytes(statement, column);
        return quint64(bytes) + (bytes > 0 ? text[0] + text[bytes - 1] : 0);
    }
    case SQLITE_BLOB: {
        const auto *blob = static_cast<const unsigned char *>(sqlite3_column_blob(statement, column));
        const int bytes = sqlite3_column_bytes(statement, column);
        return quint64(bytes) + (bytes > 0 ? blob[0] + blob[bytes - 1] : 0);
    }
    default:
        return 1;
    }
}

} // namespace

bool readEveryCell(sqlite3 *db, const std::string &sql, qint64 *rows, quint64 *checksum, std::string *error)
{
    sqlite3_stmt *statement = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), int(sql.size()), &statement, nullptr) != SQLITE_OK) {
        *error = sql + ": " + sqlite3_errmsg(db);
        return false;
    }
    const int columns = sqlite3_column_count(statement);
    quint64 sum = 0;
    qint64 count = 0;
    int rc;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        ++count;
        for (int column = 0; column < columns; ++column)
            sum += touch(statement, column);
    }
    // A step that fails midway still adds the rows and sum read so far to the totals; only the
    // return value and *error tell the caller it stopped early.
    if (rc != SQLITE_DONE)
        *error = sql + ": " + sqlite3_errmsg(db);
    sqlite3_finalize(statement);
    *rows += count;
    *checksum += sum;
    return rc == SQLITE_DONE;
}

} // namespace quorv::bench
