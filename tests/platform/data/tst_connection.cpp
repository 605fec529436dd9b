#include "support/freezingproxy.h"
#include "support/testdatabase.h"

#include "platform/data/connection.h"
#include "platform/data/dataset.h"
#include "platform/data/serverprobe.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>

#include <sqlite3.h>
#include <sys/stat.h>

#include <future>
#include <thread>

using namespace quorv;
using data::Connection;
using data::ConnectionTarget;

namespace {

QByteArray digest(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

} // namespace

// Opening a database: what is refused, with which message, and that a refused file stays as it was.
class ConnectionTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void targetsAreParsed_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("server");
        QTest::addColumn<QString>("host");
        QTest::addColumn<int>("port");
        QTest::addColumn<QString>("database");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("shown");
        QTest::newRow("file") << "/data/Quorv.db" << false << "" << -1 << "" << "" << "/data/Quorv.db";
        QTest::newRow("file with blanks and Cyrillic") << "/мои данные/база встреч.db" << false << "" << -1 << ""
                                                       << "" << "/мои данные/база встреч.db";
        QTest::newRow("server with password") << "postgresql://team:s3cret@db.example.org:5433/quorv" << true
                                              << "db.example.org" << 5433 << "quorv" << "team"
                                              << "postgresql://team@db.example.org:5433/quorv";
        QTest::newRow("short scheme, no port") << "postgres://db/quorv" << true << "db" << -1 << "quorv" << ""
                                               << "postgresql://db/quorv";
        QTest::newRow("socket folder") << "postgresql:///quorv?host=/run/postgresql" << true << "/run/postgresql" << -1
                                       << "quorv" << "" << "postgresql:///quorv?host=/run/postgresql";
    }

    void targetsAreParsed()
    {
        QFETCH(QString, text);
        QFETCH(bool, server);
        QFETCH(QString, host);
        QFETCH(int, port);
        QFETCH(QString, database);
        QFETCH(QString, user);
        QFETCH(QString, shown);
        QString error;
        const auto target = ConnectionTarget::parse(text, &error);
        QVERIFY2(target, qPrintable(error));
        QCOMPARE(target->engine == data::Engine::PostgreSql, server);
        QCOMPARE(target->host, host);
        QCOMPARE(target->port, port);
        QCOMPARE(target->databaseName, database);
        QCOMPARE(target->userName, user);
        QCOMPARE(target->displayName(), QDir::toNativeSeparators(shown));
        QVERIFY(!target->displayName().contains(QStringLiteral("s3cret")));
        // What toString() writes, parse() reads back the same.
        const auto again = ConnectionTarget::parse(target->toString());
        QVERIFY(again);
        QCOMPARE(again->password, target->password);
        QCOMPARE(again->displayName(), target->displayName());
    }

    void badTargetsAreRefused_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << "";
        QTest::newRow("server without database") << "postgresql://db.example.org:5432";
        QTest::newRow("other scheme") << "mysql://db/quorv";
    }

    void badTargetsAreRefused()
    {
        QFETCH(QString, text);
        QString error;
        QVERIFY(!ConnectionTarget::parse(text, &error));
        QVERIFY(!error.isEmpty());
    }

    void sqliteRunsInWalModeWithForeignKeys()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("папка с пробелами/база встреч.db"));
        Connection connection;
        QVERIFY2(connection.open(ConnectionTarget::sqliteFile(path), Connection::OpenMode::CreateIfMissing),
                 qPrintable(connection.lastError()));
        QCOMPARE(connection.scalar(QStringLiteral("PRAGMA journal_mode")).toString(), QStringLiteral("wal"));
        QCOMPARE(connection.scalar(QStringLiteral("PRAGMA foreign_keys")).toInt(), 1);
        QVERIFY(connection.exec(QStringLiteral("CREATE TABLE T (ID INTEGER PRIMARY KEY)")));
        QVERIFY(connection.sqliteHandle());
        connection.close();
        QVERIFY(QFile::exists(path));
    }

    void refusedFilesAreLeftUntouched_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("complaint");
        QTest::newRow("not a database") << QByteArray("Minutes of the board meeting\n") << "not an SQLite database";
        QByteArray damaged("SQLite format 3\0", 16);
        damaged += QByteArray(4080, '\xA5');
        QTest::newRow("damaged database") << damaged << "";
    }

    void refusedFilesAreLeftUntouched()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, complaint);
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("Quorv.db"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
        file.close();
        const QByteArray before = digest(path);

        for (auto mode : {Connection::OpenMode::ExistingOnly, Connection::OpenMode::CreateIfMissing}) {
            Connection connection;
            QVERIFY(!connection.open(ConnectionTarget::sqliteFile(path), mode));
            QVERIFY2(connection.lastError().contains(QDir::toNativeSeparators(path)), qPrintable(connection.lastError()));
            QVERIFY2(connection.lastError().contains(complaint), qPrintable(connection.lastError()));
            QVERIFY(!connection.isOpen());
        }
        QCOMPARE(digest(path), before);
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList{QStringLiteral("Quorv.db")});
    }

    void readOnlyOpenChangesNothing()
    {
        if (test::testEngine() != data::Engine::Sqlite)
            QSKIP("SQLite's file");
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("other.db"));
        {
            Connection other;
            QVERIFY(other.open(ConnectionTarget::sqliteFile(path), Connection::OpenMode::CreateIfMissing));
            QVERIFY(other.exec(QStringLiteral("PRAGMA journal_mode=DELETE")));
            QVERIFY(other.exec(QStringLiteral("CREATE TABLE T (ID INTEGER)")));
        }
        const QByteArray before = digest(path);
        Connection connection;
        QVERIFY2(connection.open(ConnectionTarget::sqliteFile(path), Connection::OpenMode::ReadOnly), qPrintable(connection.lastError()));
        QCOMPARE(connection.scalar(QStringLiteral("PRAGMA journal_mode")).toString(), QStringLiteral("delete"));
        QCOMPARE(connection.scalar(QStringLiteral("SELECT count(*) FROM T")).toInt(), 0);
        QVERIFY(!connection.exec(QStringLiteral("INSERT INTO T VALUES (1)")));
        connection.close();
        QCOMPARE(digest(path), before);
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList{QStringLiteral("other.db")});
    }

    // A pipe or a device named as the database is refused at once, in every mode, instead of
    // being read for ever.
    void specialFilesAreRefusedAtOnce_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("a named pipe") << QStringLiteral("fifo");
        QTest::newRow("a device") << QStringLiteral("device");
    }
    void specialFilesAreRefusedAtOnce()
    {
        QFETCH(QString, kind);
        QTemporaryDir folder;
        QString path = QStringLiteral("/dev/null");
        if (kind == QLatin1String("fifo")) {
            path = folder.filePath(QStringLiteral("Quorv.db"));
            QVERIFY(::mkfifo(QFile::encodeName(path).constData(), 0600) == 0);
        }
        for (auto mode : {Connection::OpenMode::ExistingOnly, Connection::OpenMode::CreateIfMissing, Connection::OpenMode::ReadOnly}) {
            Connection connection;
            QVERIFY(!connection.open(ConnectionTarget::sqliteFile(path), mode));
            QVERIFY2(connection.lastError().contains(QLatin1String("special file")), qPrintable(connection.lastError()));
        }
    }

    void missingFileIsNotCreatedUnlessAsked()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("missing.db"));
        Connection connection;
        QVERIFY(!connection.open(ConnectionTarget::sqliteFile(path)));
        QVERIFY(connection.lastError().contains(QStringLiteral("does not exist")));
        QVERIFY(!QFile::exists(path));
    }

    void readOnlyFileIsRefused()
    {
        if (geteuid() == 0)
            QSKIP("root writes to read-only files");
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("Quorv.db"));
        {
            Connection connection;
            QVERIFY(connection.open(ConnectionTarget::sqliteFile(path), Connection::OpenMode::CreateIfMissing));
            QVERIFY(connection.exec(QStringLiteral("CREATE TABLE T (ID INTEGER)")));
        }
        QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadUser);
        Connection connection;
        QVERIFY(!connection.open(ConnectionTarget::sqliteFile(path)));
        QVERIFY2(connection.lastError().contains(QStringLiteral("read-only")), qPrintable(connection.lastError()));
    }

    void fileLockedByAnotherProgramIsReported()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("Quorv.db"));
        // Another program holding an exclusive lock in the classic journal mode blocks every reader.
        Connection other;
        QVERIFY(other.open(ConnectionTarget::sqliteFile(path), Connection::OpenMode::CreateIfMissing));
        QVERIFY(other.exec(QStringLiteral("PRAGMA journal_mode=DELETE")));
        QVERIFY(other.exec(QStringLiteral("CREATE TABLE T (ID INTEGER)")));
        QVERIFY(other.exec(QStringLiteral("BEGIN EXCLUSIVE")));
        QVERIFY(other.exec(QStringLiteral("INSERT INTO T VALUES (1)")));

        Connection connection;
        connection.setBusyTimeout(200);
        QVERIFY(!connection.open(ConnectionTarget::sqliteFile(path)));
        QVERIFY2(connection.lastError().contains(QStringLiteral("locked")), qPrintable(connection.lastError()));
        QVERIFY2(connection.lastError().contains(QDir::toNativeSeparators(path)), qPrintable(connection.lastError()));
        QVERIFY(other.exec(QStringLiteral("ROLLBACK")));
    }

    void writersOnOneFileTakeTurns()
    {
        if (test::testEngine() != data::Engine::Sqlite)
            QSKIP("SQLite's file locks");
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("Quorv.db"));
        Connection connection;
        QVERIFY(connection.open(ConnectionTarget::sqliteFile(path), Connection::OpenMode::CreateIfMissing));
        QVERIFY(connection.exec(QStringLiteral("CREATE TABLE T (ID INTEGER)")));

        // Another writer holds the write lock for a moment and commits.
        std::promise<void> locked;
        std::thread other([&path, &locked] {
            sqlite3 *db = nullptr;
            sqlite3_open(QFile::encodeName(path).constData(), &db);
            sqlite3_exec(db, "BEGIN IMMEDIATE; INSERT INTO T VALUES (1)", nullptr, nullptr, nullptr);
            locked.set_value();
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
            sqlite3_close(db);
        });
        locked.get_future().wait();
        // A transaction that reads before it writes waits for the other writer instead of failing at
        // its write: the deferred BEGIN it used to take failed at once with "database is locked".
        const bool began = connection.beginTransaction();
        const QVariant count = connection.scalar(QStringLiteral("SELECT count(*) FROM T"));
        const bool wrote = connection.exec(QStringLiteral("INSERT INTO T VALUES (2)"));
        const bool committed = began && connection.commitTransaction();
        other.join();
        QVERIFY2(began && wrote && committed, qPrintable(connection.lastError()));
        QCOMPARE(count.toInt(), 1);
        QCOMPARE(connection.scalar(QStringLiteral("SELECT count(*) FROM T")).toInt(), 2);

        // When the wait runs out, the message says so.
        Connection holder;
        QVERIFY(holder.open(ConnectionTarget::sqliteFile(path)));
        QVERIFY(holder.beginTransaction());
        connection.setBusyTimeout(200);
        connection.close();
        QVERIFY(connection.open(ConnectionTarget::sqliteFile(path)));
        QVERIFY(!connection.beginTransaction());
        QVERIFY2(connection.lastError().contains(QLatin1String("another window or program")), qPrintable(connection.lastError()));
        QVERIFY(holder.rollbackTransaction());
        QVERIFY(connection.beginTransaction());
        QVERIFY(connection.rollbackTransaction());
    }

    void unreachableServerIsNamed()
    {
        // A port that surely has no server: one we bind and do not answer on.
        QTcpServer silent;
        QVERIFY(silent.listen(QHostAddress::LocalHost));
        const quint16 port = silent.serverPort();
        silent.close();
        const QString url = QStringLiteral("postgresql://quorv:topsecret@127.0.0.1:%1/quorv?connect_timeout=3").arg(port);
        Connection connection;
        QVERIFY(!connection.open(*ConnectionTarget::parse(url)));
        const QString error = connection.lastError();
        QVERIFY2(error.contains(QStringLiteral("127.0.0.1:%1").arg(port)), qPrintable(error));
        QVERIFY2(!error.contains(QStringLiteral("topsecret")), qPrintable(error));
    }

    void actionsFollowTheTransaction_data()
    {
        // Steps: begin, commit, rollback; "orphan" writes a row that the outermost commit refuses;
        // "+X" registers X to run after commit, "-X" to run after rollback. The log holds each step
        // as it starts, the actions as they run and "refused" after a commit that failed.
        QTest::addColumn<QString>("steps");
        QTest::addColumn<QString>("log");
        QTest::newRow("at once without a transaction") << "+A" << "A";
        QTest::newRow("nothing to undo without a transaction") << "-A" << "";
        QTest::newRow("after the commit, in order") << "begin +A +B commit" << "begin commit A B";
        QTest::newRow("dropped by a rollback") << "begin +A rollback" << "begin rollback";
        QTest::newRow("undone latest first") << "begin -A -B rollback" << "begin rollback B A";
        QTest::newRow("no undo after a commit") << "begin -A commit" << "begin commit";
        QTest::newRow("a savepoint's commit waits for the outermost")
            << "begin begin +A commit commit" << "begin begin commit commit A";
        QTest::newRow("a savepoint's rollback drops its own only")
            << "begin +A begin +B rollback commit" << "begin begin rollback commit A";
        QTest::newRow("a savepoint's rollback undoes its own only")
            << "begin -A begin -B rollback rollback" << "begin begin rollback B rollback A";
        QTest::newRow("a released savepoint is undone with the outer transaction")
            << "begin begin +A -B commit rollback" << "begin begin commit rollback B";
        QTest::newRow("a refused commit undoes") << "begin +A -B orphan commit" << "begin orphan commit B refused";
    }

    void actionsFollowTheTransaction()
    {
        QFETCH(QString, steps);
        QFETCH(QString, log);
        QUORV_REQUIRE_ENGINE();
        test::TestDatabase database;
        QVERIFY2(database.isValid(), qPrintable(database.error()));
        Connection connection;
        QVERIFY2(connection.open(database.target(), Connection::OpenMode::CreateIfMissing), qPrintable(connection.lastError()));
        QVERIFY(connection.exec(QStringLiteral("CREATE TABLE PARENT (ID INTEGER PRIMARY KEY)")));
        QVERIFY(connection.exec(QStringLiteral(
            "CREATE TABLE CHILD (PARENT_ID INTEGER REFERENCES PARENT (ID) DEFERRABLE INITIALLY DEFERRED)")));

        QStringList happened;
        const QStringList list = steps.split(QLatin1Char(' '));
        for (const QString &step : list) {
            if (!step.startsWith(QLatin1Char('+')) && !step.startsWith(QLatin1Char('-')))
                happened << step;
            if (step == QLatin1String("begin")) {
                QVERIFY(connection.beginTransaction());
            } else if (step == QLatin1String("commit")) {
                if (!connection.commitTransaction())
                    happened << QStringLiteral("refused");
            } else if (step == QLatin1String("rollback")) {
                QVERIFY(connection.rollbackTransaction());
            } else if (step == QLatin1String("orphan")) {
                QVERIFY(connection.exec(QStringLiteral("INSERT INTO CHILD (PARENT_ID) VALUES (42)")));
            } else {
                const QString name = step.mid(1);
                auto action = [&happened, name] { happened << name; };
                step.startsWith(QLatin1Char('+')) ? connection.runAfterCommit(action) : connection.runAfterRollback(action);
            }
        }
        QCOMPARE(happened.join(QLatin1Char(' ')), log);
        QCOMPARE(connection.transactionDepth(), 0);
    }

    void refusedLoginIsNamed()
    {
        if (test::testEngine() != data::Engine::PostgreSql)
            QSKIP("needs the PostgreSQL server");
        QUORV_REQUIRE_ENGINE();
        auto target = *ConnectionTarget::parse(qEnvironmentVariable("QUORV_TEST_POSTGRESQL"));
        target.userName = QStringLiteral("nobody_of_ours");
        Connection connection;
        QVERIFY(!connection.open(target));
        QVERIFY2(connection.lastError().contains(QStringLiteral("nobody_of_ours")), qPrintable(connection.lastError()));
    }

    // The server drops the connection (a restart, an administrator): that is noticed at once,
    // without a statement, and quietly (no notifier left on the closed socket, no statement freed
    // on the gone server); the program connects again and what was being typed can still be stored.
    void aDroppedConnectionIsMadeAgain()
    {
        if (test::testEngine() != data::Engine::PostgreSql)
            QSKIP("a file does not go away like a server");
        QUORV_REQUIRE_ENGINE();
        QTest::failOnWarning(QRegularExpression(QStringLiteral("QSocketNotifier|Unable to free statement|database not open")));
        test::TestDatabase database;
        QVERIFY2(database.isValid(), qPrintable(database.error()));
        Connection connection;
        int losses = 0;
        connection.setLostHandler([&losses] { ++losses; });
        QVERIFY(connection.open(database.target()));
        QVERIFY(connection.exec(QStringLiteral("CREATE TABLE ITEM (ID integer GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY, NAME text)")));
        QVERIFY(connection.exec(QStringLiteral("INSERT INTO ITEM (NAME) VALUES ('first')")));
        data::Dataset items(connection);
        items.setSql(QStringLiteral("SELECT * FROM ITEM"));
        QVERIFY(items.open());
        QVERIFY(items.setValue(QStringLiteral("NAME"), QStringLiteral("typed before")));
        QVERIFY2(items.post(), qPrintable(items.lastError())); // prepares the statement on this connection
        QVERIFY(items.setValue(QStringLiteral("NAME"), QStringLiteral("typed while away")));
        const int pid = connection.scalar(QStringLiteral("SELECT pg_backend_pid()")).toInt();
        QVERIFY(connection.beginTransaction());

        Connection administrator;
        QVERIFY(administrator.open(database.target()));
        QVERIFY(administrator.scalar(QStringLiteral("SELECT pg_terminate_backend(?)"), {pid}).toBool());
        QTRY_COMPARE(losses, 1);
        QVERIFY(connection.isLost());
        QVERIFY(!items.post());
        QVERIFY2(items.lastError().contains(QLatin1String("cannot be reached")), qPrintable(items.lastError()));
        QCOMPARE(items.state(), data::Dataset::State::Edit);
        QCOMPARE(losses, 1);

        const int before = connection.generation();
        QVERIFY2(connection.reconnect(), qPrintable(connection.lastError()));
        QCOMPARE(connection.generation(), before + 1);
        QCOMPARE(connection.transactionDepth(), 0);
        QVERIFY(connection.isAlive());
        QVERIFY(!connection.isLost());
        QVERIFY2(items.post(), qPrintable(items.lastError()));
        QCOMPARE(administrator.scalar(QStringLiteral("SELECT NAME FROM ITEM")).toString(), QStringLiteral("typed while away"));
    }

    // A server that stops answering while its connection stands (its process stopped, its machine
    // paused): the waiting statement fails with a message that says so instead of waiting for ever;
    // what the server had not confirmed is not kept, and the connection can be made again.
    void aFrozenServerIsCutOff()
    {
        if (test::testEngine() != data::Engine::PostgreSql)
            QSKIP("a file does not freeze like a server");
        QUORV_REQUIRE_ENGINE();
        test::TestDatabase database;
        QVERIFY2(database.isValid(), qPrintable(database.error()));
        test::FreezingProxy proxy(database.target().host, quint16(database.target().port));
        ConnectionTarget throughProxy = database.target();
        throughProxy.host = QStringLiteral("127.0.0.1");
        throughProxy.port = proxy.port();
        Connection connection;
        QVERIFY2(connection.open(throughProxy), qPrintable(connection.lastError()));
        QVERIFY(connection.exec(QStringLiteral("CREATE TABLE ITEM (NAME text)")));
        QVERIFY(connection.exec(QStringLiteral("INSERT INTO ITEM (NAME) VALUES ('kept')")));
        QVERIFY(connection.beginTransaction());
        QVERIFY(connection.exec(QStringLiteral("INSERT INTO ITEM (NAME) VALUES ('unconfirmed')")));

        proxy.freeze();
        QVERIFY(!connection.exec(QStringLiteral("INSERT INTO ITEM (NAME) VALUES ('sent to a frozen server')")));
        QVERIFY2(connection.lastError().contains(QLatin1String("stopped answering")), qPrintable(connection.lastError()));
        QVERIFY(!connection.isAlive());

        proxy.thaw();
        QVERIFY2(connection.reconnect(), qPrintable(connection.lastError()));
        QCOMPARE(connection.transactionDepth(), 0);
        QTRY_COMPARE(connection.scalar(QStringLiteral("SELECT string_agg(NAME, ',') FROM ITEM")).toString(), QStringLiteral("kept"));
    }

    // Asked whether it answers, a server running says yes, a stopped or frozen one no, in about
    // the time given and never longer.
    void theServerIsAskedWhetherItAnswers_data()
    {
        QTest::addColumn<QString>("state");
        QTest::addColumn<bool>("answers");
        QTest::newRow("running") << QStringLiteral("running") << true;
        QTest::newRow("stopped") << QStringLiteral("stopped") << false;
        QTest::newRow("frozen") << QStringLiteral("frozen") << false;
    }
    void theServerIsAskedWhetherItAnswers()
    {
        if (test::testEngine() != data::Engine::PostgreSql)
            QSKIP("needs the PostgreSQL server");
        QUORV_REQUIRE_ENGINE();
        QFETCH(QString, state);
        QFETCH(bool, answers);
        test::TestDatabase database;
        QVERIFY2(database.isValid(), qPrintable(database.error()));
        test::FreezingProxy proxy(database.target().host, quint16(database.target().port));
        if (state == QLatin1String("stopped"))
            proxy.stop();
        else if (state == QLatin1String("frozen"))
            proxy.freeze();
        QCOMPARE(data::postgreSqlAnswers(QStringLiteral("127.0.0.1"), proxy.port(), 500), answers);
        data::ServerProbe probe;
        QSignalSpy answered(&probe, &data::ServerProbe::answered);
        probe.ask(QStringLiteral("127.0.0.1"), proxy.port(), 500);
        probe.ask(QStringLiteral("127.0.0.1"), proxy.port(), 500); // one question at a time
        QTRY_COMPARE(answered.count(), 1);
        QCOMPARE(answered.first().first().toBool(), answers);
        QVERIFY(!probe.isAsking());
    }

    // A server that answers new connections is alive and only busy: a slow statement is waited for.
    void aBusyServerIsWaitedFor()
    {
        if (test::testEngine() != data::Engine::PostgreSql)
            QSKIP("needs the PostgreSQL server");
        QUORV_REQUIRE_ENGINE();
        test::TestDatabase database;
        QVERIFY2(database.isValid(), qPrintable(database.error()));
        Connection connection;
        auto target = database.target();
        target.host = QStringLiteral("127.0.0.1");
        QVERIFY2(connection.open(target), qPrintable(connection.lastError()));
        QVERIFY2(connection.exec(QStringLiteral("SELECT pg_sleep(4)")), qPrintable(connection.lastError()));
        QVERIFY(connection.isAlive());
    }
};

QTEST_GUILESS_MAIN(ConnectionTest)
#include "tst_connection.moc"
