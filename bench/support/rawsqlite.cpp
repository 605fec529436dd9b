/*
 * Opens SQLite connections straight through its C interface and keeps the text of the last failure
 * for lastError. RawStatement owns one prepared statement. It finalises that statement before
 * preparing another, on finalize and on destruction, so a handle never outlives its owner.
 */
#include "rawsqlite.h"

#include <sqlite3.h>

namespace quorv::bench {

bool RawDatabase::open(const QString &path)
{
    // Closing first means a second open releases the earlier handle instead of losing it.
    close();
    const QByteArray name = path.toUtf8();
    // As the Qt driver opens its files: read-write, a private cache, no mutex of SQLite's own.
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_PRIVATECACHE | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(name.constData(), &m_db, flags, nullptr) != SQLITE_OK) {
        // sqlite3_open_v2 can hand back a handle even when it fails, and close releases it; a null
        // handle means none could be allocated.
        m_error = m_db ? sqlite3_errmsg(m_db) : "out of memory";
        close();
        return false;
    }
    // Waits up to 5000 ms on a locked database before a statement reports busy.
    sqlite3_busy_timeout(m_db, 5000);
    if (!execute("PRAGMA journal_mode=WAL") || !execute("PRAGMA synchronous=FULL") || !execute("PRAGMA foreign_keys=ON")) {
        close();
        return false;
    }
    return true;
}

void RawDatabase::close()
{
    if (m_db)
        sqlite3_close_v2(m_db);
    m_db = nullptr;
}

bool RawDatabase::execute(const char *sql)
{
    char *message = nullptr;
    if (sqlite3_exec(m_db, sql, nullptr, nullptr, &message) == SQLITE_OK)
        return true;
    m_error = std::string(sql) + ": " + (message ? message : "unknown error");
    sqlite3_free(message);
    return false;
}

RawStatement::~RawStatement()
{
    sqlite3_finalize(m_statement);
}

void RawStatement::finalize()
{
    sqlite3_finalize(m_statement);
    m_statement = nullptr;
}

bool RawStatement::prepare(sqlite3 *db, const std::string &sql)
{
    // sqlite3_finalize accepts a null statement, so preparing a fresh RawStatement is fine.
    finalize();
    return sqlite3_prepare_v2(db, sql.c_str(), int(sql.size()), &m_statement, nullptr) == SQLITE_OK;
}

bool RawStatement::run()
{
    const int rc = sqlite3_step(m_statement);
    // The reset lets the same statement run again at once, with its bound values kept.
    sqlite3_reset(m_statement);
    return rc == SQLITE_DONE;
}

} // namespace quorv::bench
