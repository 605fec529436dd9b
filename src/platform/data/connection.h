#pragma once

#include "connectiontarget.h"

#include <QSqlDatabase>
#include <QStringList>
#include <QVariantList>

#include <functional>
#include <map>
#include <memory>
#include <vector>

struct sqlite3;
class QSocketNotifier;

namespace quorv::data {

class ServerAnswerWatch;

// One read-write connection to an SQLite file (WAL journal, foreign keys on) or a PostgreSQL server.
// Opening never changes a file it refuses: a missing, foreign, damaged, read-only or locked file
// gives a message that names it.
class Connection
{
public:
    // ReadOnly: an existing database, opened so that not a byte of it changes (SQLite's read-only
    // mode without the journal switch; PostgreSQL's read-only transactions).
    enum class OpenMode { ExistingOnly, CreateIfMissing, ReadOnly };

    Connection();
    ~Connection();
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    bool open(const ConnectionTarget &target, OpenMode mode = OpenMode::ExistingOnly);
    void close();
    bool isOpen() const { return m_db.isOpen(); }

    Engine engine() const { return m_target.engine; }
    const ConnectionTarget &target() const { return m_target; }
    QSqlDatabase database() const { return m_db; }
    // The SQLite handle, for reading large results without the per-value cost of QSqlQuery.
    sqlite3 *sqliteHandle() const;
    QString lastError() const { return m_lastError; }
    // The message for a failed statement on this connection: the server's own words, or, when
    // the connection is lost (the server stopped, froze, or ended the session), that.
    QString errorText(const QSqlError &error);

    // How long SQLite waits for another program's lock before it gives up.
    void setBusyTimeout(int milliseconds) { m_busyTimeout = milliseconds; }

    // Why a file must not be written at path: it is this SQLite database or one of its companion
    // files (-wal, -shm, -journal), found by identity (device and inode) where they exist and by
    // name where they do not; empty when it may be written. A PostgreSQL database has no file here.
    QString ownFileRefusal(const QString &path) const;

    // Runs one statement with positional parameters; false with lastError() on failure.
    bool exec(const QString &sql, const QVariantList &parameters = {});
    // The first column of the first row, or an invalid value (with lastError()) on failure.
    QVariant scalar(const QString &sql, const QVariantList &parameters = {});
    // User tables, without the engine's own.
    QStringList tables() const;

    // Nested transactions: the outermost is BEGIN/COMMIT, inner ones are savepoints, so a failed
    // statement inside a long import can be undone without losing the import's own transaction.
    bool beginTransaction();
    bool commitTransaction();
    bool rollbackTransaction();
    int transactionDepth() const { return m_transactionDepth; }

    // Work that must follow the data rather than the statements, such as telling others of a
    // change. With no transaction open the action runs at once; otherwise it runs after the
    // outermost transaction commits, actions in the order they were registered. A rollback of the
    // transaction, or of the savepoint that was innermost when the action was registered, drops it,
    // so nobody hears of a change that the database does not keep.
    void runAfterCommit(std::function<void()> action);
    // The counterpart, for undoing what memory already shows: runs the action when the transaction
    // or savepoint that is innermost now rolls back (or the outermost commit fails), the latest
    // registered first; dropped when the outermost transaction commits. With no transaction open
    // nothing can be undone and the action is dropped.
    void runAfterRollback(std::function<void()> action);

    // "FOREIGN KEY constraint failed", "violates foreign key constraint …": the row names a missing row.
    static bool isForeignKeyViolation(const QSqlError &error);

    // Whether the server still answers (a trivial statement); an SQLite file always does while open.
    bool isAlive();
    // A PostgreSQL connection the server closed or a statement found cut; it is closed then, and
    // stays lost until reconnect(). The server closing an idle connection (stopped, restarted, or
    // the session ended by an administrator) is noticed at once by the event loop of the
    // connection's thread.
    bool isLost();
    // Runs once each time the connection is found lost, possibly from inside a failing statement.
    void setLostHandler(std::function<void()> handler) { m_lostHandler = std::move(handler); }
    // Where the PostgreSQL server is, for asking whether it answers (ServerProbe): a host, or the
    // folder of a local socket, and the port.
    QString serverHost() const { return m_serverHost; }
    int serverPort() const { return m_serverPort; }
    // Connects again to the same database after the server went away or dropped this connection.
    // Whatever transaction was open is gone (the server rolled it back). Statements prepared before
    // belong to the old connection: their owners drop them in a hook, run while it is closed.
    bool reconnect();
    // Counts the reconnections.
    int generation() const { return m_generation; }
    // Runs when reconnect() has closed the old connection; returns an id for removeReconnectHook().
    int addReconnectHook(std::function<void()> hook);
    void removeReconnectHook(int id);

private:
    bool openSqlite(OpenMode mode);
    bool openPostgreSql();
    bool connectPostgreSql(int connectTimeoutSeconds);
    bool preparePostgreSqlSession();
    void watchServerAnswers();
    void watchForLoss();
    // Whether the PostgreSQL connection is lost; the first time it is found so, it is closed, with
    // what watches its socket, and the handler runs.
    bool noticeLoss();
    void forgetLoss();
    // Closes the database and removes its driver.
    void dropDatabase();
    bool fail(const QString &message);
    bool execTransactionStatement(const QString &sql);
    // Settles the registered actions once a level has ended and m_transactionDepth counts the
    // levels still open.
    void levelEnded(bool committed);

    struct PendingAction
    {
        int depth; // the innermost level open at registration
        bool onCommit;
        std::function<void()> action;
    };

    ConnectionTarget m_target;
    QSqlDatabase m_db;
    QString m_name;
    QString m_lastError;
    int m_busyTimeout = 5000;
    std::unique_ptr<ServerAnswerWatch> m_answerWatch;
    QString m_serverHost;
    int m_serverPort = 0;
    QSocketNotifier *m_lossNotifier = nullptr;
    bool m_lost = false;
    QString m_lossReason; // the server's or libpq's words
    int m_cutAfterSeconds = 0; // when ServerAnswerWatch cut the connection
    std::function<void()> m_lostHandler;
    bool m_readOnly = false; // kept when a dropped connection is made again
    int m_transactionDepth = 0;
    int m_generation = 0;
    std::vector<PendingAction> m_pendingActions;
    std::map<int, std::function<void()>> m_reconnectHooks;
    int m_nextHook = 0;
};

// Commits on commit(), rolls back when it goes out of scope without one.
class Transaction
{
public:
    explicit Transaction(Connection &connection) : m_connection(connection), m_active(connection.beginTransaction()) {}
    ~Transaction()
    {
        if (m_active)
            m_connection.rollbackTransaction();
    }
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

    bool isActive() const { return m_active; }
    bool commit()
    {
        if (!m_active)
            return false;
        m_active = false;
        return m_connection.commitTransaction();
    }

private:
    Connection &m_connection;
    bool m_active;
};

QString describe(const QSqlError &error);

} // namespace quorv::data
