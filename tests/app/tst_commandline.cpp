/*
 * Checks app::CommandLine::parse against a registry holding the database and exchange subcommands:
 * which command words it picks, the database and options it reads, which inputs it rejects, and
 * that flags take no value. It also checks that the help text names every registered command and
 * how db::chooseDatabase picks a location. Rows that expect a failure compare only whether an
 * error was set.
 */
#include "commandline.h"
#include "databasecommands.h"
#include "exchangecommands.h"
#include "db/databaselocation.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using namespace quorv;

// Reading the command line: which command runs, with what, and what is a usage error.
class CommandLineTest : public QObject
{
    Q_OBJECT
    app::SubcommandRegistry m_registry;

private Q_SLOTS:
    // Filled once for the whole test case, so every test parses against the same commands and
    // helpListsEveryCommand expects each of them.
    void initTestCase()
    {
        app::addDatabaseCommands(m_registry);
        app::addExchangeCommands(m_registry);
    }

    void argumentsAreRead_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("database");
        QTest::addColumn<QString>("to");
        QTest::addColumn<bool>("failed");
        QTest::newRow("no arguments: the window") << QStringList{} << "" << "" << "" << false;
        QTest::newRow("database for the window") << QStringList{"--database", "/tmp/a b.db"} << "" << "/tmp/a b.db" << "" << false;
        QTest::newRow("init") << QStringList{"db", "init"} << "db init" << "" << "" << false;
        // The database may follow the command, in the --database=VALUE form, and may be a
        // PostgreSQL address rather than a file.
        QTest::newRow("database after the command") << QStringList{"db", "check", "--database=postgresql://h/q"} << "db check"
                                                    << "postgresql://h/q" << "" << false;
        QTest::newRow("copy") << QStringList{"--database", "a.db", "db", "copy", "--to", "b.db"} << "db copy" << "a.db" << "b.db" << false;
        QTest::newRow("unknown command") << QStringList{"db", "drop"} << "" << "" << "" << true;
        // --to is db copy's option, so db init refuses it.
        QTest::newRow("option of another command") << QStringList{"db", "init", "--to", "x"} << "" << "" << "" << true;
        QTest::newRow("stray argument") << QStringList{"db", "check", "extra"} << "" << "" << "" << true;
        QTest::newRow("option without value") << QStringList{"db", "check", "--database"} << "" << "" << "" << true;
        QTest::newRow("unknown short option") << QStringList{"-x"} << "" << "" << "" << true;
        QTest::newRow("calendar demo") << QStringList{"--demo-calendar"} << "" << "" << "" << false;
        // The demo alone is accepted, but not together with a subcommand.
        QTest::newRow("calendar demo with a command") << QStringList{"--demo-calendar", "db", "check"} << "" << "" << "" << true;
    }

    void argumentsAreRead()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, command);
        QFETCH(QString, database);
        QFETCH(QString, to);
        QFETCH(bool, failed);
        const app::CommandLine line = app::CommandLine::parse(arguments, m_registry);
        // An error text is the only sign of failure, so a row expecting success fails here if any
        // error is set.
        QCOMPARE(!line.error.isEmpty(), failed);
        if (failed)
            return;
        // No command compares as an empty string; words join with one space, so {"db", "copy"}
        // gives "db copy".
        QCOMPARE(line.command ? line.command->words.join(QLatin1Char(' ')) : QString(), command);
        QCOMPARE(line.database, database);
        // value() is empty when --to was not given, which the rows without it expect.
        QCOMPARE(line.options.value(QStringLiteral("--to")), to);
    }

    // A flag stands alone: the argument after it is not its value.
    void flagsTakeNoValue_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QStringList>("positional");
        QTest::addColumn<bool>("update");
        QTest::addColumn<bool>("failed");
        QTest::newRow("without the flag") << QStringList{"import-ics", "a.ics"} << QStringList{"a.ics"} << false << false;
        QTest::newRow("flag after the file") << QStringList{"import-ics", "a.ics", "--update"} << QStringList{"a.ics"} << true << false;
        QTest::newRow("flag before the file") << QStringList{"import-ics", "--update", "a.ics"} << QStringList{"a.ics"} << true << false;
        // A value on a flag is an error, not a way to set it.
        QTest::newRow("flag with a value") << QStringList{"import-ics", "a.ics", "--update=yes"} << QStringList{} << false << true;
        QTest::newRow("flag of another command") << QStringList{"db", "check", "--update"} << QStringList{} << false << true;
    }

    void flagsTakeNoValue()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QStringList, positional);
        QFETCH(bool, update);
        QFETCH(bool, failed);
        const app::CommandLine line = app::CommandLine::parse(arguments, m_registry);
        QCOMPARE(!line.error.isEmpty(), failed);
        if (failed)
            return;
        // In the flag-before-file row, a.ics must stay positional instead of becoming the value of
        // --update.
        QCOMPARE(line.arguments, positional);
        QCOMPARE(line.options.contains(QStringLiteral("--update")), update);
    }

    void helpListsEveryCommand()
    {
        const QString help = app::helpText(m_registry);
        for (const app::Subcommand &command : m_registry.all())
            QVERIFY2(help.contains(command.synopsis), qPrintable(command.synopsis));
        QVERIFY(app::CommandLine::parse({QStringLiteral("db"), QStringLiteral("init"), QStringLiteral("--help")}, m_registry).help);
    }

    void databaseIsChosen()
    {
        QTemporaryDir program;
        const QString user = db::userDatabasePath();
        QVERIFY(user.endsWith(QStringLiteral("Quorv/Quorv.db")));
        // With neither argument set and no DB folder beside the program, the user database is
        // chosen.
        QCOMPARE(db::chooseDatabase({}, {}, program.path()), user);
        QVERIFY(QDir(program.path()).mkdir(QStringLiteral("DB")));
        // A DB folder beside the program makes a portable installation.
        QCOMPARE(db::chooseDatabase({}, {}, program.path()), QDir(program.path()).filePath(QStringLiteral("DB/Quorv.db")));
        // The second argument wins over the DB folder, which now exists.
        QCOMPARE(db::chooseDatabase({}, QStringLiteral("postgresql://team/q"), program.path()), QStringLiteral("postgresql://team/q"));
        // The first argument wins over the second and is trimmed of its surrounding spaces.
        QCOMPARE(db::chooseDatabase(QStringLiteral(" /x.db "), QStringLiteral("postgresql://team/q"), program.path()), QStringLiteral("/x.db"));
    }
};

QTEST_GUILESS_MAIN(CommandLineTest)
#include "tst_commandline.moc"
