/*
 * Checks what happens when a calendar file is imported into a database that already holds an
 * earlier import. Add mode inserts every event again, while Update mode finds meetings by the UID
 * kept in MEETING_UID and rewrites their calendar columns in place. Each test writes its content
 * to one calendar.ics in a per-test temporary folder and imports it into the fixture's database,
 * then checks counts, meetingLines and the kept UIDs. Update must leave a meeting's own rows
 * alone, drop the exceptions of a series whose rule or first day changed, refuse a whole file
 * whose UIDs cannot be matched, and work on a file the export wrote.
 */
#include "exchangefixture.h"

#include "meetings/calendarexport.h"
#include "meetings/calendarimport.h"

#include <QTemporaryDir>
#include <QTest>

using namespace quorv;
using meetings::ImportMode;
using test::calendar;
using test::meetingEvent;

namespace {

// A 15-minute display alarm, added to an event's extra properties.
const QByteArray alarm15 = "BEGIN:VALARM\r\nACTION:DISPLAY\r\nTRIGGER:-PT15M\r\nEND:VALARM\r\n";
// A weekly Tuesday rule. The stand-up starts on 2026-12-15, which is a Tuesday, so its first day
// is also its first occurrence.
const QByteArray weekly = "RRULE:FREQ=WEEKLY;BYDAY=TU\r\n";

} // namespace

// Importing a file again with update: the meetings an earlier import made are found by their
// event's UID and brought up to date instead of added twice; on a real database of the engine
// under test.
class CalendarUpdateTest : public QObject
{
    Q_OBJECT

    test::MeetingFixture fixture;
    // Held by pointer so that init can replace it. The old folder is deleted with its files, and
    // each test starts with an empty folder.
    std::unique_ptr<QTemporaryDir> folder;

    // Every call overwrites the same calendar.ics, so a test sees only its latest content. into
    // defaults to the main fixture. If writing the file fails, the result is empty and error is
    // left untouched.
    std::optional<meetings::ImportResult> import(const QByteArray &content, ImportMode mode, QString *error,
                                                 test::MeetingFixture *into = nullptr)
    {
        const QString path = folder->filePath(QStringLiteral("calendar.ics"));
        if (!test::writeFile(path, content))
            return std::nullopt;
        return meetings::importCalendar(*(into ? into : &fixture)->connection, path, mode, {}, error);
    }
    // One string per MEETING_UID row, such as "1 a@x": the meeting ID and the UID cut to 20
    // characters, so that rows holding very long UIDs still compare as short strings.
    QStringList uidsKept()
    {
        QStringList uids;
        QSqlQuery query(fixture.connection->database());
        query.exec(QStringLiteral("SELECT MEETING_ID, UID FROM MEETING_UID ORDER BY MEETING_ID"));
        while (query.next())
            uids << query.value(0).toString() + QLatin1Char(' ') + query.value(1).toString().left(20);
        return uids;
    }
    QVariant idOf(const QString &subject)
    {
        return fixture.connection->scalar(QStringLiteral("SELECT ID FROM MEETING WHERE MEET_SUBJECT = ?"), {subject});
    }

private Q_SLOTS:
    void init()
    {
        QUORV_MEETING_FIXTURE_INIT(fixture);
        // Replacing the pointer deletes the previous test's folder before the new one is made.
        folder = std::make_unique<QTemporaryDir>();
    }

    void cleanup() { fixture.tearDown(); }

    void importingAgain_data()
    {
        QTest::addColumn<ImportMode>("mode");
        QTest::addColumn<int>("meetings");
        QTest::addColumn<int>("added");
        QTest::addColumn<int>("updated");
        // After a first Add import of two events, Add inserts both again, giving four meetings,
        // while Update rewrites the same two in place and adds none.
        QTest::newRow("without update: every event again") << ImportMode::Add << 4 << 2 << 0;
        QTest::newRow("with update: the same meetings") << ImportMode::Update << 2 << 0 << 2;
    }

    void importingAgain()
    {
        QFETCH(ImportMode, mode);
        QFETCH(int, meetings);
        QFETCH(int, added);
        QFETCH(int, updated);
        const QByteArray file = calendar({meetingEvent("Budget review", "20261214T100000", "LOCATION:Berlin\r\n" + alarm15),
                                          meetingEvent("Stand-up", "20261215T091500", weekly)});
        QString error;
        QVERIFY2(import(file, ImportMode::Add, &error), qPrintable(error));
        const QStringList before = test::meetingLines(*fixture.connection);

        const auto again = import(file, mode, &error);
        QVERIFY2(again, qPrintable(error));
        QCOMPARE(again->meetings, added);
        QCOMPARE(again->updated, updated);
        QCOMPARE(fixture.count(QStringLiteral("MEETING")), meetings);
        // The first two rows are unchanged in both modes: Add leaves them alone, and Update
        // rewrites them with the same values.
        QCOMPARE(test::meetingLines(*fixture.connection).mid(0, 2), before);
        // Every new meeting keeps its event's UID.
        QCOMPARE(fixture.count(QStringLiteral("MEETING_UID")), meetings);
    }

    // A meeting found by its UID takes what the event carries and keeps its ID, participants,
    // assignments, minutes and attachments; an event with a new UID is added.
    void updateReplacesWhatTheEventCarries()
    {
        QString error;
        // First import with explicit UIDs a@x and b@x, so the changed file below can name the same
        // meetings.
        QVERIFY2(import(calendar({meetingEvent("Budget review", "20261214T100000",
                                               "LOCATION:Berlin\r\nDESCRIPTION:Numbers\r\nRESOURCES:Blue room\r\n" + alarm15, "a@x"),
                                  meetingEvent("Stand-up", "20261215T091500", weekly, "b@x")}),
                         ImportMode::Add, &error),
                 qPrintable(error));
        const int budget = idOf(QStringLiteral("Budget review")).toInt();
        // A participant, an assignment, an attachment and minutes are rows the file does not
        // carry; an update must keep all of them.
        const int anna = fixture.participant(budget, QStringLiteral("Анна Петрова"));
        fixture.assignment(budget, anna, 0);
        fixture.attachment(budget, QStringLiteral("plan.pdf"));
        QVERIFY(fixture.connection->exec(QStringLiteral("UPDATE MEETING SET MEET_MOM = '<p>Agreed</p>' WHERE ID = ?"), {budget}));

        // a@x changes its subject, day, location, description, room, rule, busy status and alarm;
        // b@x is unchanged; c@x is new. The expected result is two updates, one added meeting, and
        // one new room, the green one.
        const QByteArray changed = calendar(
            {meetingEvent("Budget review (moved)", "20261216T140000",
                          "LOCATION:Hamburg\r\nDESCRIPTION:Numbers and plans\r\nRESOURCES:Green room\r\nRRULE:FREQ=MONTHLY;COUNT=3\r\n"
                          "X-MICROSOFT-CDO-BUSYSTATUS:TENTATIVE\r\nBEGIN:VALARM\r\nACTION:DISPLAY\r\nTRIGGER:-PT30M\r\nEND:VALARM\r\n",
                          "a@x"),
             meetingEvent("Stand-up", "20261215T091500", weekly, "b@x"), meetingEvent("Retrospective", "20261218T150000", {}, "c@x")});
        const auto updated = import(changed, ImportMode::Update, &error);
        QVERIFY2(updated, qPrintable(error));
        QCOMPARE(updated->updated, 2);
        QCOMPARE(updated->meetings, 1);
        QCOMPARE(updated->roomsAdded, 1);

        // The calendar columns are what a first import of the changed file gives.
        test::MeetingFixture fresh;
        // A separate database set up directly, holding only what a first Add of the changed file
        // gives; the updated rows must match it column for column.
        QVERIFY2(fresh.setUp(), qPrintable(fresh.error()));
        QVERIFY2(import(changed, ImportMode::Add, &error, &fresh), qPrintable(error));
        QCOMPARE(test::meetingLines(*fixture.connection), test::meetingLines(*fresh.connection));

        // The updated meeting keeps its ID, so the rows that point to it remain attached.
        QCOMPARE(idOf(QStringLiteral("Budget review (moved)")).toInt(), budget);
        const QString ofBudget = QStringLiteral("WHERE MEETING_ID = %1").arg(budget);
        QCOMPARE(fixture.count(QStringLiteral("PARTICIPANT"), ofBudget), 1);
        QCOMPARE(fixture.count(QStringLiteral("ASSIGNMENT"), ofBudget), 1);
        QCOMPARE(fixture.count(QStringLiteral("ATTACHMENT"), ofBudget), 1);
        QCOMPARE(fixture.connection->scalar(QStringLiteral("SELECT MEET_MOM FROM MEETING WHERE ID = ?"), {budget}).toString(),
                 QStringLiteral("<p>Agreed</p>"));
        // IDs start at 1 in a fresh database, so the third meeting, added by the update, carries
        // c@x.
        QCOMPARE(uidsKept(), QStringList({"1 a@x", "2 b@x", "3 c@x"}));
    }

    // As on the calendar: the occurrences of a series name their place in it, so a series whose
    // rule or first day changes loses its changed and deleted ones.
    void changedSeriesLoseTheirExceptions_data()
    {
        QTest::addColumn<QByteArray>("start");
        QTest::addColumn<QByteArray>("rule");
        QTest::addColumn<int>("exceptionsLeft");
        // Only the time of day changes here, and the exceptions survive.
        QTest::newRow("same series") << QByteArray("20261215T091500") << weekly << 2;
        QTest::newRow("another time of day") << QByteArray("20261215T100000") << weekly << 2;
        QTest::newRow("another rule") << QByteArray("20261215T091500") << QByteArray("RRULE:FREQ=WEEKLY;BYDAY=TU;COUNT=5\r\n") << 0;
        // The first day moves one week, from 2026-12-15 to 2026-12-22, so the RECURRENCE_INDEX of
        // each exception would name a different date.
        QTest::newRow("another first day") << QByteArray("20261222T091500") << weekly << 0;
        // An empty rule adds no RRULE line, so the event becomes a single meeting.
        QTest::newRow("no longer a series") << QByteArray("20261215T091500") << QByteArray() << 0;
    }

    void changedSeriesLoseTheirExceptions()
    {
        QFETCH(QByteArray, start);
        QFETCH(QByteArray, rule);
        QFETCH(int, exceptionsLeft);
        QString error;
        QVERIFY2(import(calendar({meetingEvent("Stand-up", "20261215T091500", weekly)}), ImportMode::Add, &error), qPrintable(error));
        const int series = idOf(QStringLiteral("Stand-up")).toInt();
        // Two exceptions of the series: occurrence 1, moved to 11:00, and occurrence 2, deleted
        // (event types 3 and 4).
        QVERIFY(fixture.connection->exec(
            QStringLiteral("INSERT INTO MEETING (MEET_SUBJECT, START, FINISH, EVENT_TYPE, PARENT_ID, RECURRENCE_INDEX) "
                           "VALUES ('Stand-up', '2026-12-22 11:00:00', '2026-12-22 11:15:00', 3, ?, 1), "
                           "('Stand-up', '2026-12-29 09:15:00', '2026-12-29 23:59:00', 4, ?, 2)"),
            {series, series}));
        const auto updated = import(calendar({meetingEvent("Stand-up", start, rule)}), ImportMode::Update, &error);
        QVERIFY2(updated, qPrintable(error));
        QCOMPARE(updated->updated, 1);
        // Counts the remaining rows whose PARENT_ID is the series: 2 when the series is unchanged
        // in rule and first day, 0 otherwise.
        QCOMPARE(fixture.count(QStringLiteral("MEETING"), QStringLiteral("WHERE PARENT_ID = %1").arg(series)), exceptionsLeft);
    }

    // A UID that cannot be matched is kept with no meeting; an update, which matches by it,
    // refuses the file and changes nothing.
    void uidsThatCannotBeMatched_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<ImportMode>("mode");
        QTest::addColumn<QString>("error"); // empty: imported
        QTest::addColumn<int>("added");
        QTest::addColumn<QStringList>("uids");

        // 1024 * 1024 = 1048576 characters, the length the update error must report.
        const QByteArray megabyte(1024 * 1024, 'u');
        const QByteArray huge = calendar({meetingEvent("Huge", "20261216T100000", {}, megabyte)});
        // In Add mode the huge UID does not stop the import: the meeting is added, but no UID row
        // is kept for it, so the list stays at a@x.
        QTest::newRow("UID of a megabyte, added") << huge << ImportMode::Add << QString() << 1 << QStringList{"1 a@x"};
        QTest::newRow("UID of a megabyte, update") << huge << ImportMode::Update << QStringLiteral("1048576 characters long") << 0
                                                   << QStringList{"1 a@x"};
        // The file's events begin at lines 4 and 12.
        const QByteArray twice = calendar({meetingEvent("Series", "20261216T100000", weekly, "r@x"),
                                           meetingEvent("Moved occurrence", "20261223T120000", {}, "r@x")});
        // Within one Add import, both events are added, but only the first keeps r@x, as meeting
        // 2.
        QTest::newRow("UID repeated, added") << twice << ImportMode::Add << QString() << 2 << QStringList{"1 a@x", "2 r@x"};
        QTest::newRow("UID repeated, update") << twice << ImportMode::Update
                                              << QStringLiteral("line 12: the UID \"r@x\" was already given to the event at line 4")
                                              << 0 << QStringList{"1 a@x"};
        // With its UID line removed, the event matches nothing, so the update adds it as a new
        // meeting and keeps no UID for it.
        const QByteArray none = calendar({QByteArray(meetingEvent("No UID", "20261216T100000")).replace("UID:No UID@elsewhere\r\n", "")});
        QTest::newRow("no UID, update") << none << ImportMode::Update << QString() << 1 << QStringList{"1 a@x"};
        // The update of the first event is undone with the rest.
        QTest::newRow("bad event after an update")
            << calendar({meetingEvent("Budget review (moved)", "20261216T100000", {}, "a@x"), meetingEvent("Bad", "20261232T250000")})
            << ImportMode::Update << QStringLiteral("no possible date") << 0 << QStringList{"1 a@x"};
    }

    // The database first holds one meeting with UID a@x. A refused file must leave its rows
    // unchanged, say "Nothing was imported", and leave no transaction open. An accepted file must
    // add the expected number of meetings. The kept UIDs are compared in both cases.
    void uidsThatCannotBeMatched()
    {
        QFETCH(QByteArray, file);
        QFETCH(ImportMode, mode);
        QFETCH(QString, error);
        QFETCH(int, added);
        QFETCH(QStringList, uids);
        QString why;
        QVERIFY2(import(calendar({meetingEvent("Budget review", "20261214T100000", {}, "a@x")}), ImportMode::Add, &why), qPrintable(why));
        const QStringList before = test::meetingLines(*fixture.connection);

        const auto result = import(file, mode, &why);
        if (!error.isEmpty()) {
            QVERIFY(!result);
            // Only the first 300 characters of the message are printed if the check fails.
            QVERIFY2(why.contains(error) && why.contains(QStringLiteral("Nothing was imported")), qPrintable(why.left(300)));
            QCOMPARE(test::meetingLines(*fixture.connection), before);
            QCOMPARE(fixture.connection->transactionDepth(), 0);
        } else {
            QVERIFY2(result, qPrintable(why.left(300)));
            QCOMPARE(result->meetings, added);
            QCOMPARE(fixture.count(QStringLiteral("MEETING")), 1 + added);
        }
        QCOMPARE(uidsKept(), uids);
    }

    // An export writes a meeting's UID again, and each UID once: of a file imported twice, the
    // first copy keeps it and the second gets a new one, as a meeting that came without one does.
    void exportWritesEachKeptUidOnce()
    {
        const QByteArray file = calendar({meetingEvent("Budget review", "20261214T100000", {}, "a@x")});
        QString error;
        QVERIFY2(import(file, ImportMode::Add, &error), qPrintable(error));
        // The same file imported twice gives two meetings from one UID, and a third meeting made
        // directly has none. The export must still write three distinct UIDs.
        QVERIFY2(import(file, ImportMode::Add, &error), qPrintable(error));
        fixture.meeting(QStringLiteral("Made here"));
        const QString path = folder->filePath(QStringLiteral("exported.ics"));
        QVERIFY2(meetings::exportCalendar(*fixture.connection, path, {}, &error), qPrintable(error));

        QStringList uids;
        // Splitting on "\n" leaves a trailing "\r" on each line, which trimmed removes.
        for (const QByteArray &line : test::readFile(path).split('\n'))
            if (line.startsWith("UID:"))
                uids << QString::fromUtf8(line.mid(4).trimmed());
        QCOMPARE(uids.size(), 3);
        // The first exported event carries the UID kept from the file.
        QCOMPARE(uids.first(), QStringLiteral("a@x"));
        QCOMPARE(QSet<QString>(uids.cbegin(), uids.cend()).size(), 3);
        // Exported files can be imported with update: each UID names one event.
        const auto again = meetings::importCalendar(*fixture.connection, path, ImportMode::Update, {}, &error);
        QVERIFY2(again, qPrintable(error));
        QCOMPARE(again->updated, 2); // both copies of a@x
    }
};

// A main with a QCoreApplication and no GUI; the moc file is needed for the Q_OBJECT class
// declared in this source file.
QTEST_GUILESS_MAIN(CalendarUpdateTest)
#include "tst_calendarupdate.moc"
