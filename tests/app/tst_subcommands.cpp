/*
 * Runs the Quorv binary as a child process through runQuorv and checks each subcommand's exit
 * code, standard output, error text and the files it leaves. Most cases first build a database,
 * either with db init and import-ics or through a data::Connection. They change it inside a scoped
 * block so the connection is closed before the child opens the file. Then they run commands and
 * compare SHA-256 digests taken before and after. Cases about files skip unless testEngine is
 * SQLite; the rest run on whichever engine is chosen. Exit code 0 means success, 1 a refused or
 * failed command, and 2 a wrong command line.
 */
#include "support/quorvprocess.h"
#include "support/testdatabase.h"
#include "db/schemaversion.h"

#include <QCryptographicHash>
#include <QFile>
#include <QTemporaryDir>
#include <QFileInfo>
#include <QDir>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>

using namespace quorv;
using test::runQuorv;
using Run = test::QuorvRun;

namespace {

// An unreadable or missing file yields an empty array, so a file that is absent both before and
// after compares equal, as checkFindsProblems relies on.
QByteArray digest(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256) : QByteArray();
}

// Switches an SQLite file to a rollback journal, the mode other programs leave files in.
bool useRollbackJournal(const QString &path)
{
    bool switched = false;
    {
        // The handle lives in its own block so it is destroyed before removeDatabase; removing a
        // connection name while a QSqlDatabase still refers to it makes Qt warn that it is still
        // in use.
        auto plain = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("plain"));
        plain.setDatabaseName(path);
        switched = plain.open() && QSqlQuery(plain).exec(QStringLiteral("PRAGMA journal_mode=DELETE"));
        plain.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("plain"));
    return switched;
}

// A database made by db init and filled by importing the sample calendar.
bool makeSampleDatabase(const QString &path)
{
    // import-ics runs only when db init exited 0, so a failed init never leaves a half-filled
    // sample.
    return test::runQuorv({QStringLiteral("--database"), path, QStringLiteral("db"), QStringLiteral("init")}).exitCode == 0
           && test::runQuorv({QStringLiteral("--database"), path, QStringLiteral("import-ics"), QStringLiteral(QUORV_ICS_SAMPLE)})
                      .exitCode == 0;
}

} // namespace

// The program's subcommands as an administrator runs them: output, exit codes and what they leave behind.
class SubcommandsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { QUORV_REQUIRE_ENGINE(); }

    void versionAndHelp()
    {
        const Run version = runQuorv({QStringLiteral("--version")});
        QCOMPARE(version.exitCode, 0);
        QVERIFY(version.out.startsWith(QStringLiteral("Quorv ")));
        const Run help = runQuorv({QStringLiteral("--help")});
        QCOMPARE(help.exitCode, 0);
        // The help text must name db copy's argument form; an unknown db subcommand exits 2 and
        // points to --help on standard error.
        QVERIFY(help.out.contains(QStringLiteral("db copy --to TARGET")));
        const Run wrong = runQuorv({QStringLiteral("db"), QStringLiteral("drop")});
        QCOMPARE(wrong.exitCode, 2);
        QVERIFY(wrong.err.contains(QStringLiteral("--help")));
    }

    void initCheckAndCopy()
    {
        test::TestDatabase database;
        QVERIFY2(database.isValid(), qPrintable(database.error()));
        const QString location = database.location();

        Run run = runQuorv({QStringLiteral("--database"), location, QStringLiteral("db"), QStringLiteral("init")});
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
        QVERIFY(run.out.contains(QStringLiteral("Created")));
        // A second db init finds the schema current, reports nothing to do and still exits 0.
        run = runQuorv({QStringLiteral("--database"), location, QStringLiteral("db"), QStringLiteral("init")});
        QVERIFY2(run.exitCode == 0 && run.out.contains(QStringLiteral("nothing to do")), qPrintable(run.out + run.err));

        {
            // The connection is scoped so it closes before the next process opens the database;
            // one meeting and one participant give the row counts checked below.
            data::Connection connection;
            QVERIFY(connection.open(database.target()));
            QVERIFY(connection.exec(QStringLiteral("INSERT INTO MEETING (MEET_SUBJECT) VALUES ('Планёрка')")));
            QVERIFY(connection.exec(QStringLiteral("INSERT INTO PARTICIPANT (FIO, MEETING_ID) VALUES ('Anna', 1)")));
        }
        // The variable chooses the database as --database does.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QUORV_DATABASE"), location);
        // No --database here, so only the environment variable points db check at this database.
        run = runQuorv({QStringLiteral("db"), QStringLiteral("check")}, environment);
        QVERIFY2(run.exitCode == 0, qPrintable(run.out + run.err));
        QVERIFY(run.out.contains(QStringLiteral("Schema version: %1").arg(db::currentSchemaVersion)));
        // The spacing is checked too: counts are aligned in a column after the table names.
        QVERIFY(run.out.contains(QStringLiteral("MEETING:     1 rows")));
        QVERIFY(run.out.contains(QStringLiteral("PARTICIPANT: 1 rows")));
        QVERIFY(run.out.contains(QStringLiteral("Result: ok")));
        // The engine with its version; PostgreSQL cannot prepare SHOW, so it once printed none.
        static const QRegularExpression engine(QStringLiteral("Engine: (SQLite|PostgreSQL) \\d+\\.\\d+"));
        QVERIFY2(engine.match(run.out).hasMatch(), qPrintable(run.out));

        // The target is always an SQLite file, so with a PostgreSQL source this copies across
        // engines.
        test::TestDatabase copy(data::Engine::Sqlite);
        run = runQuorv({QStringLiteral("--database"), location, QStringLiteral("db"), QStringLiteral("copy"), QStringLiteral("--to"), copy.location()});
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
        // Per-table lines go to standard error and the total to standard output; 2 is one meeting
        // plus one participant.
        QVERIFY2(run.err.contains(QStringLiteral("Copied MEETING: 1 rows")), qPrintable(run.err));
        // An empty table is reported once, like any other.
        QCOMPARE(run.err.count(QStringLiteral("Copied RESOURCES: 0 rows")), 1);
        QVERIFY(run.out.contains(QStringLiteral("Copied 2 rows")));
        run = runQuorv({QStringLiteral("--database"), copy.location(), QStringLiteral("db"), QStringLiteral("check")});
        QVERIFY2(run.exitCode == 0 && run.out.contains(QStringLiteral("MEETING:     1 rows")), qPrintable(run.out));

        // A second copy into the same target would mix two databases.
        run = runQuorv({QStringLiteral("--database"), location, QStringLiteral("db"), QStringLiteral("copy"), QStringLiteral("--to"), copy.location()});
        // The target now holds the copied rows, so the copy is refused with exit code 1.
        QCOMPARE(run.exitCode, 1);
        QVERIFY(run.err.contains(QStringLiteral("already holds")));
    }

    void emptyFilesAreRefusedUntouched_data()
    {
        QTest::addColumn<QStringList>("command");
        QTest::newRow("export-ics") << QStringList{"export-ics", "out.ics"};
        QTest::newRow("import-ics") << QStringList{"import-ics", "in.ics"};
        QTest::newRow("report-xls") << QStringList{"report-xls", "out.xls"};
        QTest::newRow("minutes") << QStringList{"minutes", "1", "out.docx"};
    }

    void emptyFilesAreRefusedUntouched()
    {
        // Only "db init" (and the window) make a schema; an empty file is no database of ours.
        if (test::testEngine() != data::Engine::Sqlite)
            QSKIP("files: run once, with SQLite");
        QFETCH(QStringList, command);
        QTemporaryDir folder;
        const QString empty = folder.filePath(QStringLiteral("empty.db"));
        // Opening for writing creates a zero-byte file, which the temporary QFile closes when it
        // is destroyed.
        QFile(empty).open(QIODevice::WriteOnly);
        QVERIFY(QFile::copy(QStringLiteral(QUORV_ICS_SAMPLE), folder.filePath(QStringLiteral("in.ics"))));
        // Any argument with a dot is a file name and is moved into the folder; "1" in minutes
        // stays a meeting number.
        for (QString &argument : command)
            if (argument.contains(QLatin1Char('.')))
                argument = folder.filePath(argument);
        const Run run = runQuorv(QStringList{QStringLiteral("--database"), empty} + command);
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.err.contains(QStringLiteral("it is empty")) && run.err.contains(QStringLiteral("db init")), qPrintable(run.err));
        // The file must stay zero bytes with no -wal beside it. The folder must hold only empty.db
        // and in.ics, so no output file was written.
        QCOMPARE(QFileInfo(empty).size(), 0);
        QVERIFY(!QFile::exists(folder.filePath(QStringLiteral("empty.db-wal"))));
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files).size(), 2); // nothing written
    }

    void importMakesTheMissingDefaultDatabase()
    {
        // A new user's first try: the default database does not exist yet.
        if (test::testEngine() != data::Engine::Sqlite)
            QSKIP("the default database is a file: run once, with SQLite");
        QTemporaryDir home;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // With QUORV_DATABASE removed and HOME and XDG_DATA_HOME pointing into the temporary
        // folder, the default database is expected at data/Quorv/Quorv.db.
        environment.remove(QStringLiteral("QUORV_DATABASE"));
        environment.insert(QStringLiteral("HOME"), home.path());
        environment.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
        const QString database = home.filePath(QStringLiteral("data/Quorv/Quorv.db"));
        // Exporting from a database that does not exist fails and must not create it; import-ics
        // then creates it, and the next export succeeds.
        Run run = runQuorv({QStringLiteral("export-ics"), home.filePath(QStringLiteral("out.ics"))}, environment);
        QCOMPARE(run.exitCode, 1);
        QVERIFY(!QFile::exists(database));
        run = runQuorv({QStringLiteral("import-ics"), QStringLiteral(QUORV_ICS_SAMPLE)}, environment);
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
        QVERIFY(QFile::exists(database));
        run = runQuorv({QStringLiteral("export-ics"), home.filePath(QStringLiteral("out.ics"))}, environment);
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    }

    void copyReportsTheRowsItCopied()
    {
        // A damaged index made count(*) say 0 of 300 participants, and the copy reported that.
        if (test::testEngine() != data::Engine::Sqlite)
            QSKIP("an index damaged through SQLite's own schema table");
        test::TestDatabase database;
        {
            data::Connection connection;
            QString error;
            QVERIFY2(db::openMeetingDatabase(connection, database.target(), data::Connection::OpenMode::CreateIfMissing, &error),
                     qPrintable(error));
            QVERIFY(connection.exec(QStringLiteral("INSERT INTO MEETING (MEET_SUBJECT) VALUES ('Budget review')")));
            QVERIFY(connection.beginTransaction());
            // 300 participants for meeting 1, inserted in one transaction so the loop stays fast.
            for (int i = 0; i < 300; ++i)
                QVERIFY(connection.exec(QStringLiteral("INSERT INTO PARTICIPANT (FIO, MEETING_ID) VALUES (?, 1)"), {i}));
            QVERIFY(connection.commitTransaction());
            QVERIFY(connection.exec(QStringLiteral("PRAGMA writable_schema=ON")));
            // With writable_schema on, the participant index's rootpage is set to the attachment
            // index's. Lookups through it then read the wrong b-tree, while the table itself still
            // holds 300 rows.
            QVERIFY(connection.exec(QStringLiteral(
                "UPDATE sqlite_master SET rootpage = (SELECT rootpage FROM sqlite_master WHERE name = 'IX_ATTACHMENT_MEETING_ID') "
                "WHERE name = 'IX_PARTICIPANT_MEETING_ID'")));
        }
        QTemporaryDir folder;
        const Run run = runQuorv({QStringLiteral("--database"), database.location(), QStringLiteral("db"), QStringLiteral("copy"),
                                  QStringLiteral("--to"), folder.filePath(QStringLiteral("copy.db"))});
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
        QVERIFY2(run.err.contains(QStringLiteral("Copied PARTICIPANT: 300 rows")), qPrintable(run.err));
        // 301 is the one meeting plus the 300 participants, counted from the rows actually read.
        QVERIFY2(run.out.contains(QStringLiteral("Copied 301 rows")), qPrintable(run.out));
    }

    void initRefusesADatabaseWithOtherTables()
    {
        test::TestDatabase database;
        {
            data::Connection connection;
            QVERIFY(connection.open(database.target(), data::Connection::OpenMode::CreateIfMissing));
            // A foreign table in a database that has no Quorv schema.
            QVERIFY(connection.exec(QStringLiteral("CREATE TABLE orders (id integer)")));
        }
        const Run run = runQuorv({QStringLiteral("--database"), database.location(), QStringLiteral("db"), QStringLiteral("init")});
        QCOMPARE(run.exitCode, 1);
        // db init must name the foreign table, and db check must refuse the same database too.
        QVERIFY2(run.err.contains(QStringLiteral("orders")), qPrintable(run.err));
        const Run check = runQuorv({QStringLiteral("--database"), database.location(), QStringLiteral("db"), QStringLiteral("check")});
        QCOMPARE(check.exitCode, 1);
    }

    void oddSchemaVersionsAreRefusedAlikeEverywhere_data()
    {
        QTest::addColumn<QString>("version");
        QTest::newRow("zero") << QStringLiteral("0");
        QTest::newRow("negative") << QStringLiteral("-3");
        // Text in the version column is kept as text because of SQLite's loose column types.
        QTest::newRow("no number") << QStringLiteral("abc");
    }

    void oddSchemaVersionsAreRefusedAlikeEverywhere()
    {
        // db check once said "ok … opening it brings it to 1" while every other command failed
        // with "table MEETING already exists".
        if (test::testEngine() != data::Engine::Sqlite)
            QSKIP("a version that is no number: SQLite's loose column types");
        QFETCH(QString, version);
        test::TestDatabase database;
        {
            data::Connection connection;
            QString error;
            QVERIFY2(db::openMeetingDatabase(connection, database.target(), data::Connection::OpenMode::CreateIfMissing, &error),
                     qPrintable(error));
            // openMeetingDatabase created the current schema first; only the version value is
            // overwritten afterwards.
            QVERIFY(connection.exec(QStringLiteral("UPDATE QUORV_SCHEMA SET VERSION = ?"), {version}));
        }
        const QString complaint = QStringLiteral("schema version \"%1\" is none Quorv writes").arg(version);
        const Run check = runQuorv({QStringLiteral("--database"), database.location(), QStringLiteral("db"), QStringLiteral("check")});
        QCOMPARE(check.exitCode, 1);
        // db check prints the complaint on standard output and export-ics on standard error, with
        // the same wording.
        QVERIFY2(check.out.contains(complaint), qPrintable(check.out));
        QTemporaryDir folder;
        const Run exported = runQuorv({QStringLiteral("--database"), database.location(), QStringLiteral("export-ics"),
                                       folder.filePath(QStringLiteral("out.ics"))});
        QCOMPARE(exported.exitCode, 1);
        QVERIFY2(exported.err.contains(complaint), qPrintable(exported.err));
        data::Connection connection;
        QVERIFY(connection.open(database.target()));
        // Reading the version back unchanged shows that neither command rewrote it.
        QCOMPARE(connection.scalar(QStringLiteral("SELECT VERSION FROM QUORV_SCHEMA")).toString(), version);
    }

    void checkFindsProblems_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("complaint");
        // Empty content means the file is never written, so the missing case has no file at all.
        QTest::newRow("missing file") << QByteArray() << "does not exist";
        QTest::newRow("not a database") << QByteArray("agenda\n1. budget\n") << "not an SQLite database";
    }

    void checkFindsProblems()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, complaint);
        if (test::testEngine() != data::Engine::Sqlite)
            QSKIP("files are SQLite's");
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("Quorv.db"));
        if (!content.isEmpty()) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content);
        }
        const QByteArray before = digest(path);
        // Both db check and db copy must exit 1 and name both the complaint and the path on
        // standard error.
        for (const QStringList &command : {QStringList{"db", "check"}, QStringList{"db", "copy", "--to", folder.filePath("copy.db")}}) {
            const Run run = runQuorv(QStringList{QStringLiteral("--database"), path} + command);
            QCOMPARE(run.exitCode, 1);
            QVERIFY2(run.err.contains(complaint) && run.err.contains(path), qPrintable(run.err));
        }
        // Neither command may change the file, and the last check shows neither created one where
        // none existed.
        QCOMPARE(digest(path), before);
        QCOMPARE(QFile::exists(path), !content.isEmpty());
    }

    void otherProgramsFilesAreNotChanged()
    {
        // Another program's SQLite file in its own journal mode: no command may switch it to a
        // write-ahead log (header bytes 18-19) or change anything else in it.
        if (test::testEngine() != data::Engine::Sqlite)
            QSKIP("files are SQLite's");
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("orders.db"));
        {
            data::Connection other;
            QVERIFY(other.open(data::ConnectionTarget::sqliteFile(path), data::Connection::OpenMode::CreateIfMissing));
            // Rollback-journal mode and a foreign table holding one row, as another program would
            // leave its file.
            QVERIFY(other.exec(QStringLiteral("PRAGMA journal_mode=DELETE")));
            QVERIFY(other.exec(QStringLiteral("CREATE TABLE orders (id integer)")));
            QVERIFY(other.exec(QStringLiteral("INSERT INTO orders VALUES (1)")));
        }
        const QByteArray before = digest(path);
        QVERIFY(QFile::copy(QStringLiteral(QUORV_ICS_SAMPLE), folder.filePath(QStringLiteral("in.ics"))));
        // The last command copies from a fresh Quorv database into the foreign file, so here the
        // file is the target rather than the source.
        const QList<QStringList> commands{{"--database", path, "db", "check"},
                                          {"--database", path, "import-ics", folder.filePath("in.ics")},
                                          {"--database", path, "export-ics", folder.filePath("out.ics")},
                                          {"--database", path, "db", "init"},
                                          {"--database", folder.filePath("in.db"), "db", "copy", "--to", path}};
        for (const QStringList &command : commands) {
            // Only the copy command has an element equal to "copy"; its source in.db is made by db
            // init just before it runs.
            if (command.contains(QStringLiteral("copy")))
                QVERIFY(runQuorv({QStringLiteral("--database"), folder.filePath(QStringLiteral("in.db")), QStringLiteral("db"),
                                  QStringLiteral("init")}).exitCode == 0);
            const Run run = runQuorv(command);
            QCOMPARE(run.exitCode, 1);
            // The table may be named on either stream, because db check reports on standard
            // output.
            QVERIFY2(run.err.contains(QStringLiteral("orders")) || run.out.contains(QStringLiteral("orders")),
                     qPrintable(command.join(u' ') + QStringLiteral(": ") + run.out + run.err));
            // The digest and the absence of a -wal file are checked after every command, so each
            // one alone must leave the file as it was.
            QCOMPARE(digest(path), before);
            QVERIFY(!QFile::exists(path + QStringLiteral("-wal")));
        }
    }

    void readingCommandsChangeNoByte_data()
    {
        QTest::addColumn<QStringList>("command");
        QTest::newRow("db check") << QStringList{"db", "check"};
        QTest::newRow("export-ics") << QStringList{"export-ics", "out.ics"};
        QTest::newRow("report-xls") << QStringList{"report-xls", "out.xls"};
        QTest::newRow("minutes") << QStringList{"minutes", "1", "out.docx"};
    }

    void readingCommandsChangeNoByte()
    {
        // They open the file read-only: its header (journal mode, change counter) stays as it is.
        if (test::testEngine() != data::Engine::Sqlite)
            QSKIP("files are SQLite's");
        QFETCH(QStringList, command);
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("Quorv.db"));
        QVERIFY(makeSampleDatabase(path));
        // As a copy made elsewhere may be: in rollback-journal mode, which a writer would switch.
        QVERIFY(useRollbackJournal(path));
        const QByteArray before = digest(path);
        // Arguments with a dot become files in the folder; "1" stays a meeting number.
        for (QString &argument : command)
            if (argument.contains(QLatin1Char('.')))
                argument = folder.filePath(argument);
        const Run run = runQuorv(QStringList{QStringLiteral("--database"), path} + command);
        // Reading commands must succeed on the rollback-journal file and leave every byte, header
        // included, as it was.
        QVERIFY2(run.exitCode == 0, qPrintable(run.out + run.err));
        QCOMPARE(digest(path), before);
    }

    // No output lands on the database it is made from: not on the file itself (by any name: a
    // link, "./"), not on its companion files, and db copy not onto its own source.
    void outputsNeverOverwriteTheDatabase_data()
    {
        QTest::addColumn<QStringList>("command"); // "DB" stands for the database's path
        QTest::newRow("export-ics onto it") << QStringList{"export-ics", "DB"};
        QTest::newRow("export-ics onto its -wal") << QStringList{"export-ics", "DB-wal"};
        QTest::newRow("report-xls onto a link to it") << QStringList{"report-xls", "link.xls"};
        QTest::newRow("minutes onto it by another path") << QStringList{"minutes", "1", "./DB"};
        QTest::newRow("minutes onto its -journal") << QStringList{"minutes", "1", "DB-journal"};
        QTest::newRow("db copy onto a link to it") << QStringList{"db", "copy", "--to", "link.xls"};
    }
    void outputsNeverOverwriteTheDatabase()
    {
        if (test::testEngine() != data::Engine::Sqlite)
            QSKIP("files are SQLite's");
        QFETCH(QStringList, command);
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("Quorv.db"));
        QVERIFY(makeSampleDatabase(path));
        // A symbolic link named link.xls points at the database, so report-xls and db copy reach
        // it under another name.
        QVERIFY(QFile::link(path, folder.filePath(QStringLiteral("link.xls"))));
        const QByteArray before = digest(path);
        // For example, "./DB" becomes folder/./Quorv.db, "DB-wal" becomes folder/Quorv.db-wal and
        // "link.xls" becomes folder/link.xls. "1" has no dot and does not start with DB, so it
        // stays the meeting number.
        for (QString &argument : command) {
            if (argument.startsWith(QLatin1String("./")))
                argument = folder.path() + QStringLiteral("/./") + argument.mid(2).replace(QLatin1String("DB"), QStringLiteral("Quorv.db"));
            else if (argument.contains(QLatin1Char('.')) || argument.startsWith(QLatin1String("DB")))
                argument = folder.filePath(QString(argument).replace(QLatin1String("DB"), QStringLiteral("Quorv.db")));
        }
        const Run run = runQuorv(QStringList{QStringLiteral("--database"), path} + command);
        QVERIFY2(run.exitCode == 1, qPrintable(run.out + run.err));
        // The refusal names the open database or the same database, depending on which check
        // catches the output path.
        QVERIFY2(run.err.contains(QLatin1String("open database")) || run.err.contains(QLatin1String("same database")),
                 qPrintable(run.err));
        QCOMPARE(digest(path), before);
        // After the refusal the database must still pass db check, not just keep its digest.
        const Run check = runQuorv({QStringLiteral("--database"), path, QStringLiteral("db"), QStringLiteral("check")});
        QVERIFY2(check.exitCode == 0, qPrintable(check.out + check.err));
    }

    // db copy only reads its source: another program's file or an empty one is refused as it
    // is, and a refused copy leaves no target, not even an empty database.
    void copyLeavesItsSourceAloneAndNoHalfTarget_data()
    {
        QTest::addColumn<bool>("empty");
        QTest::newRow("another program's file") << false;
        QTest::newRow("an empty file") << true;
    }
    void copyLeavesItsSourceAloneAndNoHalfTarget()
    {
        if (test::testEngine() != data::Engine::Sqlite)
            QSKIP("files are SQLite's");
        QFETCH(bool, empty);
        QTemporaryDir folder;
        const QString source = folder.filePath(QStringLiteral("orders.db"));
        // An empty source is a zero-byte file; the other case is a foreign SQLite file in
        // rollback-journal mode.
        if (empty) {
            QFile file(source);
            QVERIFY(file.open(QIODevice::WriteOnly));
        } else {
            data::Connection other;
            QVERIFY(other.open(data::ConnectionTarget::sqliteFile(source), data::Connection::OpenMode::CreateIfMissing));
            QVERIFY(other.exec(QStringLiteral("PRAGMA journal_mode=DELETE")));
            QVERIFY(other.exec(QStringLiteral("CREATE TABLE orders (id integer)")));
        }
        const QByteArray before = digest(source);
        const QString target = folder.filePath(QStringLiteral("copy.db"));
        const Run run = runQuorv({QStringLiteral("--database"), source, QStringLiteral("db"), QStringLiteral("copy"),
                                  QStringLiteral("--to"), target});
        QVERIFY2(run.exitCode == 1, qPrintable(run.out + run.err));
        QCOMPARE(digest(source), before);
        QCOMPARE(QFileInfo(source).size(), empty ? 0 : QFileInfo(source).size());
        QVERIFY(!QFile::exists(source + QStringLiteral("-wal")));
        // Hidden files are listed too: only the source may remain, with no target, journal or
        // leftover file beside it.
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("orders.db")});
        QVERIFY(!QFile::exists(target));
    }

    void aFullDiskIsNamed_data()
    {
        QTest::addColumn<QStringList>("command");
        QTest::newRow("export-ics") << QStringList{"export-ics", "out.ics"};
        QTest::newRow("report-xls") << QStringList{"report-xls", "out.xls"};
        QTest::newRow("minutes") << QStringList{"minutes", "1", "out.docx"};
        QTest::newRow("minutes as PDF") << QStringList{"minutes", "1", "out.pdf"};
    }

    void aFullDiskIsNamed()
    {
        // The last buffered bytes once failed where the reason was lost: "Unknown error".
        if (test::testEngine() != data::Engine::Sqlite)
            QSKIP("files: run once, with SQLite");
        QFETCH(QStringList, command);
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("Quorv.db"));
        QVERIFY(makeSampleDatabase(path));
        QVERIFY(useRollbackJournal(path)); // reading it then writes nothing beside it
        // The last argument is the output file; it is moved into the folder and remembered for the
        // checks below.
        const QString output = folder.filePath(command.last());
        command.last() = output;
        // The command runs through the full-disk helper with 1024 as its limit, so writing the
        // output fails partway.
        const Run run = test::runQuorvOnFullDisk(QStringList{QStringLiteral("--database"), path} + command, 1024);
        QCOMPARE(run.exitCode, 1);
        // The system's own reason must reach standard error, with no "Unknown error" text.
        QVERIFY2(run.err.contains(QStringLiteral("File too large")) && !run.err.contains(QStringLiteral("Unknown error")),
                 qPrintable(run.err));
        // The partly written output must be removed; only the database remains in the folder.
        QVERIFY(!QFile::exists(output));
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList{QStringLiteral("Quorv.db")});
    }

    void olderSchemaIsReadOnlyAfterTheUpgrade()
    {
        // A reading command cannot bring an older schema up to date without writing: it says
        // how to, and db check says what each command will do.
        test::TestDatabase database;
        QVERIFY(runQuorv({QStringLiteral("--database"), database.location(), QStringLiteral("db"), QStringLiteral("init")}).exitCode == 0);
        {
            data::Connection connection;
            QVERIFY(connection.open(database.target()));
            // Dropping MEETING_UID and writing version 2 makes the database look like an older
            // schema.
            QVERIFY(connection.exec(QStringLiteral("DROP TABLE MEETING_UID")));
            QVERIFY(connection.exec(QStringLiteral("UPDATE QUORV_SCHEMA SET VERSION = 2")));
        }
        const QByteArray before = digest(database.target().filePath);
        QTemporaryDir folder;
        const QStringList exportIcs{QStringLiteral("--database"), database.location(), QStringLiteral("export-ics"),
                                    folder.filePath(QStringLiteral("out.ics"))};
        const Run refused = runQuorv(exportIcs);
        QCOMPARE(refused.exitCode, 1);
        // The refusal names the old version and points to db init, and the digest below shows it
        // wrote nothing.
        QVERIFY2(refused.err.contains(QStringLiteral("schema version 2, older")) && refused.err.contains(QStringLiteral("db init")),
                 qPrintable(refused.err));
        QVERIFY(!QFile::exists(folder.filePath(QStringLiteral("out.ics"))));
        QCOMPARE(digest(database.target().filePath), before);
        const Run check = runQuorv({QStringLiteral("--database"), database.location(), QStringLiteral("db"), QStringLiteral("check")});
        // db check lists which commands will refuse this database.
        QVERIFY2(check.out.contains(QStringLiteral("export-ics, report-xls and minutes refuse it")), qPrintable(check.out));

        // db init is the command that brings the schema up to date; after it the same export
        // succeeds.
        const Run init = runQuorv({QStringLiteral("--database"), database.location(), QStringLiteral("db"), QStringLiteral("init")});
        QVERIFY2(init.exitCode == 0, qPrintable(init.err));
        const Run exported = runQuorv(exportIcs);
        QVERIFY2(exported.exitCode == 0, qPrintable(exported.err));
    }

    void newerSchemaIsReportedAndKept()
    {
        test::TestDatabase database;
        QVERIFY(runQuorv({QStringLiteral("--database"), database.location(), QStringLiteral("db"), QStringLiteral("init")}).exitCode == 0);
        {
            data::Connection connection;
            QVERIFY(connection.open(database.target()));
            // Version 7 is written directly; db check must call it newer and exit 1.
            QVERIFY(connection.exec(QStringLiteral("UPDATE QUORV_SCHEMA SET VERSION = 7")));
        }
        const Run check = runQuorv({QStringLiteral("--database"), database.location(), QStringLiteral("db"), QStringLiteral("check")});
        QCOMPARE(check.exitCode, 1);
        QVERIFY(check.out.contains(QStringLiteral("newer")));
        const Run init = runQuorv({QStringLiteral("--database"), database.location(), QStringLiteral("db"), QStringLiteral("init")});
        // db init refuses as well, and reading the row back shows 7 is still stored.
        QCOMPARE(init.exitCode, 1);
        data::Connection connection;
        QVERIFY(connection.open(database.target()));
        QCOMPARE(connection.scalar(QStringLiteral("SELECT VERSION FROM QUORV_SCHEMA")).toInt(), 7);
    }
};

// Only child processes and database files are used, so no GUI application object is needed.
QTEST_GUILESS_MAIN(SubcommandsTest)
#include "tst_subcommands.moc"
