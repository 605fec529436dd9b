#pragma once

#include <QString>

#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace quorv::bench {

// A connection through the sqlite3 C interface alone, with the pragmas the program's own
// connections use (WAL journal, synchronous=FULL, foreign keys on): the baseline that the data
// layer is measured against.
class RawDatabase
{
public:
    RawDatabase() = default;
    ~RawDatabase() { close(); }
    RawDatabase(const RawDatabase &) = delete;
    RawDatabase &operator=(const RawDatabase &) = delete;

    bool open(const QString &path);
    void close();
    sqlite3 *handle() const { return m_db; }
    bool execute(const char *sql);
    std::string lastError() const { return m_error; }

private:
    sqlite3 *m_db = nullptr;
    std::string m_error;
};

// A prepared statement that is finalised with its owner.
class RawStatement
{
public:
    RawStatement() = default;
    ~RawStatement();
    RawStatement(const RawStatement &) = delete;
    RawStatement &operator=(const RawStatement &) = delete;
    RawStatement(RawStatement &&other) noexcept : m_statement(other.m_statement) { other.m_statement = nullptr; }

    bool prepare(sqlite3 *db, const std::string &sql);
    void finalize();
    sqlite3_stmt *get() const { return m_statement; }
    // Steps a statement that returns no rows and resets it; false on any other outcome.
    bool run();

private:
    sqlite3_stmt *m_statement = nullptr;
};

} // namespace quorv::bench
