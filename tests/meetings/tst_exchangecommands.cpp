/*
 * Runs the command-line tool as a child process against a fixture database and checks the
 * iCalendar export and import commands from outside. It looks at exit codes, summary lines on
 * standard output, messages on standard error, and how many rows the MEETING table holds
 * afterwards. QtTest calls init before and cleanup after each test function, so every slot works
 * on a database it set up itself. One data-driven body covers every failure case and checks that
 * the single meeting made beforehand survives each one.
 */
#include "exchangefixture.h"
#include "support/quorvprocess.h"

#include <QDir>
#include <QTest>

using namespace quorv;
using test::runQuorv;
using Run = test::QuorvRun;

// quorv export-ics and import-ics as a script runs them: output, exit codes, what they leave behind.
class ExchangeCommandsTest : public QObject
{
    Q_OBJECT

private:
    // Holds one test's database at a time, because init sets it up and cleanup tears it down
    // around every slot.
    test::MeetingFixture fixture;

private Q_SLOTS:
    void init() { QUORV_MEETING_FIXTURE_INIT(fixture); }
    void cleanup() { fixture.tearDown(); }

    void exportThenImportAddsTheMeetingsAgain()
    {
        fixture.meeting(QStringLiteral("Budget review"), QStringLiteral("Berlin"));
        // A second meeting with a Cyrillic subject, so the round trip must carry non-ASCII text
        // through the file.
        fixture.meeting(QStringLiteral("Планёрка"));
        const QString database = fixture.database().location();
        const QString file = QDir(fixture.database().folder()).filePath(QStringLiteral("meetings.ics"));

        Run run = runQuorv({QStringLiteral("--database"), database, QStringLiteral("export-ics"), file});
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
        QVERIFY2(run.out.contains(QStringLiteral("Exported 2 meetings")), qPrintable(run.out));
        QVERIFY(test::readFile(file).startsWith("BEGIN:VCALENDAR"));

        // Plain import never matches existing rows, so importing the two exported meetings into
        // the same database takes the count from 2 to 4.
        run = runQuorv({QStringLiteral("--database"), database, QStringLiteral("import-ics"), file});
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
        QVERIFY2(run.out.contains(QStringLiteral("Added 2 meetings")), qPrintable(run.out));
        QCOMPARE(fixture.count(QStringLiteral("MEETING")), 4);
    }

    // With --update a second import finds the meetings of the first by their UID.
    void updateInsteadOfAddingAgain()
    {
        const QString database = fixture.database().location();
        const QString file = QDir(fixture.database().folder()).filePath(QStringLiteral("meetings.ics"));
        QVERIFY(test::writeFile(file, test::calendar({test::meetingEvent("Budget review", "20261214T100000"),
                                                      test::meetingEvent("Stand-up", "20261215T091500")})));
        // The same argument list is reused for every run, so the runs differ only in what the
        // database and the file hold.
        const QStringList update = {QStringLiteral("--database"), database, QStringLiteral("import-ics"), file, QStringLiteral("--update")};
        Run run = runQuorv(update);
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
        QVERIFY2(run.out.contains(QStringLiteral("Added 2 and updated 0 meetings")), qPrintable(run.out));
        run = runQuorv(update);
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
        QVERIFY2(run.out.contains(QStringLiteral("Added 0 and updated 2 meetings")), qPrintable(run.out));
        QCOMPARE(fixture.count(QStringLiteral("MEETING")), 2);

        // The second file repeats a summary. The expected error names the line of an earlier event
        // with the same UID, the exit code is 1, and the count stays at 2.
        QVERIFY(test::writeFile(file, test::calendar({test::meetingEvent("Budget review", "20261214T100000"),
                                                      test::meetingEvent("Budget review", "20261216T100000")})));
        run = runQuorv(update);
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.err.contains(QStringLiteral("already given to the event at line 4")), qPrintable(run.err));
        QCOMPARE(fixture.count(QStringLiteral("MEETING")), 2);
    }

    // Each row names a command, a file name, optional content and a fragment the standard error
    // output must contain.
    void failuresSayWhyAndChangeNothing_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("file"); // in the test's folder
        QTest::addColumn<QByteArray>("content"); // written to the file first, if any
        QTest::addColumn<QString>("message");

        // An empty content column means nothing is written, which is how this row keeps its file
        // missing.
        QTest::newRow("import of a missing file") << QStringLiteral("import-ics") << QStringLiteral("missing.ics") << QByteArray()
                                                  << QStringLiteral("Cannot read");
        QTest::newRow("import of a text file") << QStringLiteral("import-ics") << QStringLiteral("notes.ics")
                                               << QByteArray("Meeting on Monday\n") << QStringLiteral("not an iCalendar file");
        // The text ends inside an event, with no END:VEVENT or END:VCALENDAR, so a half-read event
        // must not reach the database.
        QTest::newRow("import of a cut-off file") << QStringLiteral("import-ics") << QStringLiteral("cut.ics")
                                                  << QByteArray("BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nDTSTART:20261214T100000\r\nSUMMARY:Half")
                                                  << QStringLiteral("Nothing was imported");
        // The path runs through a subfolder that does not exist, so the export cannot open its
        // output.
        QTest::newRow("export into a missing folder") << QStringLiteral("export-ics") << QStringLiteral("missing/meetings.ics")
                                                      << QByteArray() << QStringLiteral("Cannot write");
    }

    void failuresSayWhyAndChangeNothing()
    {
        QFETCH(QString, command);
        QFETCH(QString, file);
        QFETCH(QByteArray, content);
        QFETCH(QString, message);
        // One existing meeting gives the export something to write, and gives both commands a row
        // that must still be there after they fail.
        fixture.meeting(QStringLiteral("Budget review"));
        const QString path = QDir(fixture.database().folder()).filePath(file);
        if (!content.isEmpty())
            QVERIFY(test::writeFile(path, content));
        const Run run = runQuorv({QStringLiteral("--database"), fixture.database().location(), command, path});
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.err.contains(message), qPrintable(run.err));
        QCOMPARE(fixture.count(QStringLiteral("MEETING")), 1);
        // A failed export must not leave a partial file behind.
        if (command == QLatin1String("export-ics"))
            QVERIFY(!QFileInfo::exists(path));
    }

    void usage()
    {
        // Without a FILE argument the command is rejected with exit code 2, which is distinct from
        // the 1 that the failure rows above expect.
        const Run run = runQuorv({QStringLiteral("import-ics")});
        QCOMPARE(run.exitCode, 2);
        const Run help = runQuorv({QStringLiteral("--help")});
        QVERIFY(help.out.contains(QStringLiteral("export-ics FILE")) && help.out.contains(QStringLiteral("import-ics FILE [--update]")));
    }
};

QTEST_GUILESS_MAIN(ExchangeCommandsTest)
#include "tst_exchangecommands.moc"
