#include "connection.h"

#include "serveranswerwatch.h"

#include "platform/strings/stringsstore.h"

#include <QAtomicInt>
#include <QLoggingCategory>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSocketNotifier>
#include <QThread>

#include <algorithm>

#include <libpq-fe.h>
#include <sqlite3.h>
#include <sys/stat.h>

namespace quorv::data {

namespace {

Q_LOGGING_CATEGORY(lcServerNotices, "quorv.data.server")

QString nextConnectionName()
{
    static QAtomicInt counter;
    return QStringLiteral("quorv-%1").arg(counter.fetchAndAddRelaxed(1));
}

// Why the file cannot be opened as a database, or nothing: a file that is not empty and does not
// begin with SQLite's header is someone else's.
QString headerProblem(const QString &path, const QString &shown)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return strings::text(QStringLiteral("dataFileUnreadable")).arg(shown, file.errorString());
    if (file.size() > 0 && file.read(16) != QByteArray("SQLite format 3\0", 16))
        return strings::text(QStringLiteral("dataNotSqliteFile")).arg(shown);
    return {};
}

void bind(QSqlQuery &query, const QVariantList &parameters)
{
    for (const QVariant &value : parameters)
        query.addBindValue(value);
}

// The connection options of a PostgreSQL connection. A server that does not answer must not hang
// the program: connecting gives up after a while, and a connection whose network went away is
// found out by TCP keepalives, or by unacknowledged data, within seconds instead of the system's
// minutes. A server that freezes while the network stands is left to ServerAnswerWatch. Options
// the URL gives stay as given.
QString postgreSqlOptions(const QString &given, int connectTimeoutSeconds)
{
    QStringList options;
    if (!given.isEmpty())
        options << given;
    const std::pair<const char *, QString> defaults[] = {
        {"connect_timeout", QString::number(connectTimeoutSeconds)},
        {"keepalives", QStringLiteral("1")},
        {"keepalives_idle", QStringLiteral("5")},
        {"keepalives_interval", QStringLiteral("2")},
        {"keepalives_count", QStringLiteral("3")},
        {"tcp_user_timeout", QStringLiteral("10000")},
    };
    for (const auto &[name, value] : defaults) {
        if (!given.contains(QLatin1String(name)))
            options << QLatin1String(name) + QLatin1Char('=') + value;
    }
    return options.join(QLatin1Char(';'));
}

// The libpq connection under a QPSQL database, or null. The driver counts a connection it
// lost as closed, though the connection is still there to ask why.
PGconn *pgConnection(const QSqlDatabase &database)
{
    if (!database.isValid())
        return nullptr;
    const QVariant handle = database.driver()->handle();
    if (!handle.isValid() || (qstrcmp(handle.typeName(), "PGconn*") != 0 && qstrcmp(handle.typeName(), "pg_conn*") != 0))
        return nullptr;
    return *static_cast<PGconn *const *>(handle.data());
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
    m_lastError = m_answerWatch && m_answerWatch->hasCut() ? errorText({}) : message;
    return false;
}

QString Connection::errorText(const QSqlError &error)
{
    if (m_target.engine != Engine::PostgreSql)
        return describe(error);
    // A role that may only read, or a session made read-only: the server's code is no message.
    const QString code = error.nativeErrorCode();
    if (code == QLatin1String("42501") || code == QLatin1String("25006"))
        return strings::text(QStringLiteral("dataMayOnlyRead")).arg(m_target.displayName());
    if (!noticeLoss())
        return describe(error);
    if (m_cutAfterSeconds > 0)
        return strings::text(QStringLiteral("dataServerNotAnswering")).arg(m_target.displayName()).arg(m_cutAfterSeconds);
    return strings::text(QStringLiteral("dataServerUnreachable"))
        .arg(m_target.displayName(), m_lossReason.isEmpty() ? describe(error) : m_lossReason);
}

bool Connection::open(const ConnectionTarget &target, OpenMode mode)
{
    close();
    m_target = target;
    m_lastError.clear();
    m_name = nextConnectionName();
    m_readOnly = mode == OpenMode::ReadOnly;
    forgetLoss();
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
    const bool readOnly = mode == OpenMode::ReadOnly;
    if (!exists) {
        if (mode != OpenMode::CreateIfMissing)
            return fail(strings::text(QStringLiteral("dataFileMissing")).arg(shown));
        if (!QDir().mkpath(info.absolutePath()))
            return fail(strings::text(QStringLiteral("dataFolderNotCreated"))
                            .arg(QDir::toNativeSeparators(info.absolutePath())));
    } else {
        if (info.isDir())
            return fail(strings::text(QStringLiteral("dataPathIsFolder")).arg(shown));
        // A pipe or a device would be read for ever: only a regular file is a database.
        if (!info.isFile())
            return fail(strings::text(QStringLiteral("dataNotRegularFile")).arg(shown));
        if (const QString problem = headerProblem(path, shown); !problem.isEmpty())
            return fail(problem);
        if (!info.isWritable() && !readOnly)
            return fail(strings::text(QStringLiteral("dataFileReadOnly")).arg(shown));
    }
    // The write-ahead log lives beside the file, so the folder must be writable too.
    if (!QFileInfo(info.absolutePath()).isWritable() && !readOnly)
        return fail(strings::text(QStringLiteral("dataFolderReadOnly")).arg(shown));

    m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
    m_db.setDatabaseName(path);
    m_db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1%2")
                               .arg(m_busyTimeout)
                               .arg(readOnly ? QStringLiteral(";QSQLITE_OPEN_READONLY") : QString()));
    if (!m_db.open())
        return fail(strings::text(QStringLiteral("dataCannotOpenFile")).arg(shown, describe(m_db.lastError())));

    // Reading the schema is the first touch of the file: a damaged or locked file fails here, unchanged.
    QSqlQuery probe(m_db);
    if (!probe.exec(QStringLiteral("SELECT count(*) FROM sqlite_master")))
        return fail(strings::text(QStringLiteral("dataCannotOpenFile")).arg(shown, describe(probe.lastError())));
    probe.finish();
    if (readOnly) // the journal mode is the file's own; switching it would write the header
        return true;
    QSqlQuery journal(m_db);
    if (!journal.exec(QStringLiteral("PRAGMA journal_mode=WAL")) || !journal.next()
        || journal.value(0).toString().compare(QLatin1String("wal"), Qt::CaseInsensitive) != 0)
        return fail(journal.lastError().isValid()
                        ? strings::text(QStringLiteral("dataCannotOpenFile")).arg(shown, describe(journal.lastError()))
                        : strings::text(QStringLiteral("dataNoWalMode")).arg(shown));
    journal.finish();
    if (!exec(QStringLiteral("PRAGMA foreign_keys=ON")) || !exec(QStringLiteral("PRAGMA synchronous=FULL")))
        return fail(strings::text(QStringLiteral("dataCannotOpenFile")).arg(shown, m_lastError));
    return true;
}

bool Connection::openPostgreSql()
{
    if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QPSQL")))
        return fail(strings::text(QStringLiteral("dataNoPostgreSqlDriver"))
                        .arg(m_target.displayName()));
    return connectPostgreSql(10);
}

bool Connection::connectPostgreSql(int connectTimeoutSeconds)
{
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
    m_db.setConnectOptions(postgreSqlOptions(m_target.options, connectTimeoutSeconds));
    if (!m_db.open())
        return fail(strings::text(QStringLiteral("dataCannotConnect"))
                        .arg(m_target.displayName(), describe(m_db.lastError())));
    if (PGconn *connection = pgConnection(m_db)) {
        m_serverHost = QString::fromUtf8(PQhost(connection));
        m_serverPort = QByteArray(PQport(connection)).toInt();
    }
    return preparePostgreSqlSession();
}

bool Connection::preparePostgreSqlSession()
{
    watchServerAnswers();
    watchForLoss();
    // The server's notices (a warning, or the word it sends when it ends the session) go to the
    // log, not raw to stderr.
    if (PGconn *connection = pgConnection(m_db))
        PQsetNoticeProcessor(connection, [](void *, const char *message) {
            qCInfo(lcServerNotices).noquote() << QString::fromUtf8(message).trimmed();
        }, nullptr);
    if (!exec(QStringLiteral("SET client_min_messages TO warning"))
        || (m_readOnly && !exec(QStringLiteral("SET default_transaction_read_only = on"))))
        return fail(strings::text(QStringLiteral("dataCannotUseServer")).arg(m_target.displayName(), m_lastError));
    return true;
}

void Connection::watchServerAnswers()
{
    m_answerWatch.reset();
    PGconn *connection = pgConnection(m_db);
    if (!connection || !ServerAnswerWatch::canWatch(PQsocket(connection)))
        return;
    m_answerWatch = std::make_unique<ServerAnswerWatch>(PQsocket(connection), m_serverHost, m_serverPort,
                                                        ServerAnswerWatch::Settings{});
}

void Connection::watchForLoss()
{
    PGconn *connection = pgConnection(m_db);
    // Only where an event loop can run it.
    if (!connection || PQsocket(connection) < 0 || !QThread::currentThread()->eventDispatcher())
        return;
    m_lossNotifier = new QSocketNotifier(PQsocket(connection), QSocketNotifier::Read);
    QObject::connect(m_lossNotifier, &QSocketNotifier::activated, m_lossNotifier, [this, connection] {
        // Takes in what came, as the driver does for notifications (any that came stay queued
        // for it); what came may be the end of the connection.
        PQconsumeInput(connection);
        noticeLoss();
    });
}

bool Connection::noticeLoss()
{
    if (m_lost)
        return true;
    if (m_target.engine != Engine::PostgreSql || !m_db.isValid())
        return false;
    PGconn *connection = pgConnection(m_db);
    if (connection && PQstatus(connection) == CONNECTION_OK)
        return false;
    m_lost = true;
    m_lossReason = connection ? QString::fromUtf8(PQerrorMessage(connection)).section(QLatin1Char('\n'), 0, 0).trimmed()
                              : QString();
    m_cutAfterSeconds = m_answerWatch && m_answerWatch->hasCut() ? m_answerWatch->cutAfterSeconds() : 0;
    // The notifier may be the caller: it goes once the event loop is back.
    if (m_lossNotifier) {
        m_lossNotifier->setEnabled(false);
        m_lossNotifier->deleteLater();
        m_lossNotifier = nullptr;
    }
    // The driver goes now, with the notifier it keeps for notifications on the socket libpq has
    // closed (one left behind would watch a dead descriptor, or another connection's once the
    // number is used again), and statements prepared on it are dropped without asking the server
    // that is gone to free them.
    dropDatabase();
    if (m_lostHandler)
        m_lostHandler();
    return true;
}

void Connection::forgetLoss()
{
    m_lost = false;
    m_lossReason.clear();
    m_cutAfterSeconds = 0;
}

void Connection::dropDatabase()
{
    m_answerWatch.reset(); // before the socket it watches is closed
    delete m_lossNotifier;
    m_lossNotifier = nullptr;
    if (m_db.isValid())
        m_db.close();
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_name);
}

bool Connection::isLost()
{
    return m_target.engine == Engine::PostgreSql && !m_name.isEmpty() && noticeLoss();
}

bool Connection::isAlive()
{
    if (!m_db.isOpen())
        return false;
    if (m_target.engine == Engine::Sqlite)
        return true;
    QSqlQuery probe(m_db);
    return probe.exec(QStringLiteral("SELECT 1"));
}

bool Connection::reconnect()
{
    if (m_name.isEmpty())
        return false;
    if (m_target.engine == Engine::Sqlite)
        return m_db.isOpen();
    // The old driver goes first: statements prepared on it are then dropped without asking the
    // server that is gone to free them.
    dropDatabase();
    m_name = nextConnectionName();
    ++m_generation;
    // A copy: a hook may remove itself.
    const auto hooks = m_reconnectHooks;
    for (const auto &[id, hook] : hooks)
        hook();
    m_lastError.clear();
    forgetLoss();
    // The server ended the transaction with the connection: what waited for its end is settled as
    // after a rollback, on the new connection where there is one.
    const int openLevels = m_transactionDepth;
    m_transactionDepth = 0;
    // A server that is still away is given little time.
    const bool connected = connectPostgreSql(3);
    for (int level = openLevels; level > 0; --level) {
        m_transactionDepth = level - 1;
        levelEnded(false);
    }
    m_transactionDepth = 0;
    return connected;
}

int Connection::addReconnectHook(std::function<void()> hook)
{
    const int id = m_nextHook++;
    m_reconnectHooks.emplace(id, std::move(hook));
    return id;
}

void Connection::removeReconnectHook(int id)
{
    m_reconnectHooks.erase(id);
}

void Connection::close()
{
    if (m_name.isEmpty())
        return;
    while (m_transactionDepth > 0)
        rollbackTransaction();
    dropDatabase();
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

QString Connection::ownFileRefusal(const QString &path) const
{
    if (m_target.engine != Engine::Sqlite || path.isEmpty() || m_target.filePath.isEmpty())
        return {};
    // The name as the file system resolves it: the folder's real path and the file's own name.
    const auto resolved = [](const QString &name) -> QString {
        const QFileInfo info(name);
        const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
        return (folder.isEmpty() ? info.absolutePath() : folder) + QLatin1Char('/') + info.fileName();
    };
    struct stat wanted {};
    const bool exists = ::stat(QFile::encodeName(path).constData(), &wanted) == 0;
    const QString wantedName = resolved(path);
    const QString database = QFileInfo(m_target.filePath).absoluteFilePath();
    for (const char *suffix : {"", "-wal", "-shm", "-journal"}) {
        const QString own = database + QLatin1String(suffix);
        struct stat found {};
        const bool same = (exists && ::stat(QFile::encodeName(own).constData(), &found) == 0
                           && found.st_dev == wanted.st_dev && found.st_ino == wanted.st_ino)
                          || resolved(own) == wantedName;
        if (same)
            return strings::text(QStringLiteral("dataOutputIsDatabase"))
                .arg(QDir::toNativeSeparators(path), QDir::toNativeSeparators(database));
    }
    return {};
}

bool Connection::exec(const QString &sql, const QVariantList &parameters)
{
    if (!m_db.isOpen())
        return fail(errorText({}));
    QSqlQuery query(m_db);
    bool ok = parameters.isEmpty() ? query.exec(sql) : query.prepare(sql);
    if (ok && !parameters.isEmpty()) {
        bind(query, parameters);
        ok = query.exec();
    }
    return ok || fail(errorText(query.lastError()));
}

QVariant Connection::scalar(const QString &sql, const QVariantList &parameters)
{
    if (!m_db.isOpen()) {
        fail(errorText({}));
        return {};
    }
    QSqlQuery query(m_db);
    query.setForwardOnly(true);
    if (!query.prepare(sql)) {
        fail(errorText(query.lastError()));
        return {};
    }
    bind(query, parameters);
    if (!query.exec()) {
        fail(errorText(query.lastError()));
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
        const int result = sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, nullptr);
        if (result == SQLITE_OK)
            return true;
        if ((result & 0xff) == SQLITE_BUSY)
            return fail(strings::text(QStringLiteral("dataDatabaseBusy")).arg((m_busyTimeout + 999) / 1000));
        return fail(QString::fromUtf8(sqlite3_errmsg(db)));
    }
    return exec(sql);
}

void Connection::runAfterCommit(std::function<void()> action)
{
    if (m_transactionDepth == 0)
        action();
    else
        m_pendingActions.push_back({m_transactionDepth, true, std::move(action)});
}

void Connection::runAfterRollback(std::function<void()> action)
{
    if (m_transactionDepth > 0)
        m_pendingActions.push_back({m_transactionDepth, false, std::move(action)});
}

void Connection::levelEnded(bool committed)
{
    const int open = m_transactionDepth;
    if (committed && open > 0) {
        // A released savepoint's work now belongs to the transaction around it.
        for (PendingAction &pending : m_pendingActions)
            pending.depth = std::min(pending.depth, open);
        return;
    }
    // The actions are taken out before any runs: an action may open a transaction of its own.
    std::vector<std::function<void()>> due;
    std::vector<PendingAction> kept;
    for (PendingAction &pending : m_pendingActions) {
        if (pending.depth <= open)
            kept.push_back(std::move(pending));
        else if (pending.onCommit == committed)
            due.push_back(std::move(pending.action));
    }
    m_pendingActions = std::move(kept);
    if (!committed)
        std::reverse(due.begin(), due.end());
    for (const auto &action : due)
        action();
}

bool Connection::beginTransaction()
{
    // SQLite: the write lock is taken at once, while the busy timeout applies. A deferred BEGIN
    // would read first and then fail at its first write, without waiting, when another writer
    // had committed meanwhile.
    const QString begin = m_target.engine == Engine::Sqlite ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("BEGIN");
    const bool ok = m_transactionDepth == 0
                        ? execTransactionStatement(begin)
                        : execTransactionStatement(QStringLiteral("SAVEPOINT quorv_%1").arg(m_transactionDepth));
    if (ok)
        ++m_transactionDepth;
    return ok;
}

bool Connection::commitTransaction()
{
    if (m_transactionDepth == 0)
        return fail(strings::text(QStringLiteral("dataNoTransaction")));
    --m_transactionDepth;
    if (m_transactionDepth > 0) {
        const bool ok = execTransactionStatement(QStringLiteral("RELEASE SAVEPOINT quorv_%1").arg(m_transactionDepth));
        levelEnded(true);
        return ok;
    }
    if (execTransactionStatement(QStringLiteral("COMMIT"))) {
        levelEnded(true);
        return true;
    }
    const QString error = m_lastError;
    // SQLite keeps a transaction whose commit failed open; PostgreSQL has ended it already.
    if (m_target.engine == Engine::Sqlite)
        execTransactionStatement(QStringLiteral("ROLLBACK"));
    levelEnded(false);
    return fail(error);
}

bool Connection::rollbackTransaction()
{
    if (m_transactionDepth == 0)
        return fail(strings::text(QStringLiteral("dataNoTransaction")));
    --m_transactionDepth;
    const bool ok = m_transactionDepth > 0
                        ? execTransactionStatement(QStringLiteral("ROLLBACK TO SAVEPOINT quorv_%1").arg(m_transactionDepth))
                              && execTransactionStatement(QStringLiteral("RELEASE SAVEPOINT quorv_%1").arg(m_transactionDepth))
                        : execTransactionStatement(QStringLiteral("ROLLBACK"));
    levelEnded(false);
    return ok;
}

bool Connection::isForeignKeyViolation(const QSqlError &error)
{
    const QString code = error.nativeErrorCode();
    return code == QLatin1String("787") || code == QLatin1String("23503")
           || error.databaseText().contains(QLatin1String("FOREIGN KEY constraint failed"));
}

} // namespace quorv::data
