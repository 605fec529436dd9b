#pragma once

#include <QString>

#include <optional>

namespace quorv::data {

enum class Engine { Sqlite, PostgreSql };

// Where a database lives: an SQLite file, or a PostgreSQL server reached by a URL of the form
// postgresql://[user[:password]@][host][:port]/dbname[?key=value&...]. A password is never shown.
struct ConnectionTarget
{
    Engine engine = Engine::Sqlite;
    QString filePath;     // SQLite
    QString host;         // PostgreSQL: a name, an address or a socket folder
    int port = -1;
    QString databaseName;
    QString userName;
    QString password;
    QString options;      // libpq connection options, "key=value;key=value"

    static std::optional<ConnectionTarget> parse(const QString &text, QString *error = nullptr);
    static ConnectionTarget sqliteFile(const QString &path);

    // The file path, or the server URL without its password: safe to print.
    QString displayName() const;
    // The URL or path that parse() reads back to this target, password included.
    QString toString() const;
};

} // namespace quorv::data
