#include "connection.h"

#include <QAtomicInt>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <sqlite3.h>

namespace quorv::data {

namespace {

QString nextConnectionName()
{
    static QAtomicInt counter;
    return QStringLiteral("quorv-%1").arg(counter.fetchAndAddRelaxed(1));
}

// A file that is not empty and does not begin with SQLite's header is someone else's.
bool hasSqliteHeader(const QString &path, QString *why)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *why = file.errorString();
        return false;
    }
    if (file.size() == 0)
        return true;
    const QByteArray header = file.read(16);
    if (header != QByteArray("SQLite format 3\0", 16)) {
        *why = QStringLiteral("it is not an SQLite database");
        return false;
    }
    return true;
}

void bind(QSqlQuery &query, const QVariantList &parameters)
{
    for (const QVariant &value : parameters)
        query.addBindValue(value);
}

} // namespace

QString describe(const QSqlError &error)
{
    QString text = error.databaseText().trimmed();
    if (text.isEmpty())
        text = error.driverText().trimmed();
    return text.isEmpty() ? error.text().trimmed() : text;
}

Connection::Connection() = default;

Connection::~Connection()
{
    close();
}

bool Connection::fail(const QString &message)
{
    m_lastError = message;
    return false;
}

bool Connection::open(const ConnectionTarget &target, OpenMode mode)
{
    close();
    m_target = target;
    m_lastError.clear();
    m_name = nextConnectionName();
    const bool ok = target.engine == Engine::Sqlite ? openSqlite(mode) : openPostgreSql();
    if (!ok) {
        const QString error = m_lastError;
        close();
        m_lastError = error;
    }
    return ok;
}

bool Connection::openSqlite(OpenMode mode)
{
    const QString path = m_target.filePath;
    const QString shown = QDir::toNativeSeparators(path);
    const QFileInfo info(path);
    const bool exists = info.exists();
    if (!exists) {
        if (mode == OpenMode::ExistingOnly)
            return fail(QStringLiteral("The database file \"%1\" does not exist.").arg(shown));
        if (!QDir().mkpath(info.absolutePath()))
            return fail(QStringLiteral("Cannot create the folder \"%1\" for the database.")
                            .arg(QDir::toNativeSeparators(info.absolutePath())));
    } else {
        if (info.isDir())
            return fail(QStringLiteral("\"%1\" is a folder, not a database file.").arg(shown));
        QString why;
        if (!hasSqliteHeader(path, &why))
            return fail(QStringLiteral("Cannot open the database \"%1\": %2.").arg(shown, why));
        if (!info.isWritable())
            return fail(QStringLiteral("The database file \"%1\" is read-only; Quorv needs to write to it.").arg(shown));
    }
    // The write-ahead log lives beside the file, so the folder must be writable too.
    if (!QFileInfo(info.absolutePath()).isWritable())
        return fail(QStringLiteral("The folder of the database file \"%1\" is not writable.").arg(shown));

    m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
    m_db.setDatabaseName(path);
    m_db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(m_busyTimeout));
    if (!m_db.open())
        return fail(QStringLiteral("Cannot open the database \"%1\": %2").arg(shown, describe(m_db.lastError())));

    // Reading the schema is the first touch of the file: a damaged or locked file fails here, unchanged.
    QSqlQuery probe(m_db);
    if (!probe.exec(QStringLiteral("SELECT count(*) FROM sqlite_master")))
        return fail(QStringLiteral("Cannot open the database \"%1\": %2").arg(shown, describe(probe.lastError())));
    probe.finish();
    QSqlQuery journal(m_db);
    if (!journal.exec(QStringLiteral("PRAGMA journal_mode=WAL")) || !journal.next()
        || journal.value(0).toString().compare(QLatin1String("wal"), Qt::CaseInsensitive) != 0)
        return fail(QStringLiteral("Cannot open the database \"%1\": %2")
                        .arg(shown, journal.lastError().isValid() ? describe(journal.lastError())
                                                                   : QStringLiteral("the file cannot be switched to WAL mode")));
    journal.finish();
    if (!exec(QStringLiteral("PRAGMA foreign_keys=ON")) || !exec(QStringLiteral("PRAGMA synchronous=FULL")))
        return fail(QStringLiteral("Cannot open the database \"%1\": %2").arg(shown, m_lastError));
    return true;
}

bool Connection::openPostgreSql()
{
    if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QPSQL")))
        return fail(QStringLiteral("Cannot connect to %1: the PostgreSQL driver of Qt (QPSQL) is not installed.")
                        .arg(m_target.displayName()));
    m_db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), m_name);
    if (!m_target.host.isEmpty())
        m_db.setHostName(m_target.host);
    if (m_target.port > 0)
        m_db.setPort(m_target.port);
    m_db.setDatabaseName(m_target.databaseName);
    if (!m_target.userName.isEmpty())
        m_db.setUserName(m_target.userName);
    if (!m_target.password.isEmpty())
        m_db.setPassword(m_target.password);
    // A server that does not answer must not hang the program.
    QString options = m_target.options;
    if (!options.contains(QLatin1String("connect_timeout")))
        options += (options.isEmpty() ? QString() : QStringLiteral(";")) + QStringLiteral("connect_timeout=10");
    m_db.setConnectOptions(options);
    if (!m_db.open())
        return fail(QStringLiteral("Cannot connect to the PostgreSQL database %1: %2")
                        .arg(m_target.displayName(), describe(m_db.lastError())));
    if (!exec(QStringLiteral("SET client_min_messages TO warning")))
        return fail(QStringLiteral("Cannot use the PostgreSQL database %1: %2").arg(m_target.displayName(), m_lastError));
    return true;
}

void Connection::close()
{
    if (m_name.isEmpty())
        return;
    while (m_transactionDepth > 0)
        rollbackTransaction();
    if (m_db.isValid())
        m_db.close();
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_name);
    m_name.clear();
}

sqlite3 *Connection::sqliteHandle() const
{
    if (m_target.engine != Engine::Sqlite || !m_db.isOpen())
        return nullptr;
    const QVariant handle = m_db.driver()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3 *const *>(handle.data());
}

bool Connection::exec(const QString &sql, const QVariantList &parameters)
{
    QSqlQuery query(m_db);
    bool ok = parameters.isEmpty() ? query.exec(sql) : query.prepare(sql);
    if (ok && !parameters.isEmpty()) {
        bind(query, parameters);
        ok = query.exec();
    }
    return ok || fail(describe(query.lastError()));
}

QVariant Connection::scalar(const QString &sql, const QVariantList &parameters)
{
    QSqlQuery query(m_db);
    query.setForwardOnly(true);
    if (!query.prepare(sql)) {
        fail(describe(query.lastError()));
        return {};
    }
    bind(query, parameters);
    if (!query.exec()) {
        fail(describe(query.lastError()));
        return {};
    }
    if (!query.next())
        return {};
    return query.value(0);
}

QStringList Connection::tables() const
{
    QStringList result;
    const QStringList all = m_db.tables(QSql::Tables);
    for (const QString &table : all)
        if (!table.startsWith(QLatin1String("sqlite_")))
            result << table;
    return result;
}

bool Connection::execTransactionStatement(const QString &sql)
{
    // Straight to SQLite: a transaction around one small write should cost no more than the write.
    if (sqlite3 *db = sqliteHandle()) {
        if (sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, nullptr) == SQLITE_OK)
            return true;
        return fail(QString::fromUtf8(sqlite3_errmsg(db)));
    }
    return exec(sql);
}

bool Connection::beginTransaction()
{
    const bool ok = m_transactionDepth == 0
                        ? execTransactionStatement(QStringLiteral("BEGIN"))
                        : execTransactionStatement(QStringLiteral("SAVEPOINT quorv_%1").arg(m_transactionDepth));
    if (ok)
        ++m_transactionDepth;
    return ok;
}

bool Connection::commitTransaction()
{
    if (m_transactionDepth == 0)
        return fail(QStringLiteral("No transaction is open."));
    --m_transactionDepth;
    if (m_transactionDepth > 0)
        return execTransactionStatement(QStringLiteral("RELEASE SAVEPOINT quorv_%1").arg(m_transactionDepth));
    if (execTransactionStatement(QStringLiteral("COMMIT")))
        return true;
    const QString error = m_lastError;
    execTransactionStatement(QStringLiteral("ROLLBACK"));
    return fail(error);
}

bool Connection::rollbackTransaction()
{
    if (m_transactionDepth == 0)
        return fail(QStringLiteral("No transaction is open."));
    --m_transactionDepth;
    if (m_transactionDepth > 0)
        return execTransactionStatement(QStringLiteral("ROLLBACK TO SAVEPOINT quorv_%1").arg(m_transactionDepth))
               && execTransactionStatement(QStringLiteral("RELEASE SAVEPOINT quorv_%1").arg(m_transactionDepth));
    return execTransactionStatement(QStringLiteral("ROLLBACK"));
}

bool Connection::isForeignKeyViolation(const QSqlError &error)
{
    const QString code = error.nativeErrorCode();
    return code == QLatin1String("787") || code == QLatin1String("23503")
           || error.databaseText().contains(QLatin1String("FOREIGN KEY constraint failed"));
}

} // namespace quorv::data
