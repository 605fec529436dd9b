/*
 * Checks that meetings survive a trip through iCalendar files. Meetings are written by SQL into a
 * source database, exported to a file in a temporary folder, imported in Add mode into a separate
 * target database, and compared column by column through test::meetingLines. Other cases give
 * handmade or sample files straight to the import and check the result's counts and notices, or
 * the error text and that the target is left as it was. libical parses exported files on its own
 * to check what the export writes. Both databases are made fresh by init and torn down by cleanup.
 */
#include "exchangefixture.h"

#include "meetings/calendarexport.h"
#include "meetings/calendarimport.h"

#include <libical/ical.h>

#include <QDir>
#include <QTest>

using namespace quorv;

namespace {

// Folder of the sample .ics files that realWorldFiles reads. It comes from the QUORV_EXCHANGE_DATA
// macro, which must expand to a string literal for QStringLiteral to accept it.
const QString dataFolder = QStringLiteral(QUORV_EXCHANGE_DATA);

// One MEETING row as store inserts it. The fields follow the order of the insert's columns, so the
// tests' brace lists give them positionally in that order.
struct Meeting
{
    QString subject;
    QString address;
    QString description;
    QString start;
    QString finish;
    // A null QVariant stores NULL, a meeting without a room; meetingLines then shows "-" in the
    // room column.
    QVariant room = {}; // RESOURCE_ID
    int eventType = 0;
    int options = 0;
    int state = 2;
    int label = 0;
    // Raw RECURRENCE_INFO text: an RRULE line, optionally followed by EXDATE lines, joined by
    // "\n".
    QByteArray recurrence = {};
    // Null leaves the reminder column NULL; an int is the lead time in minutes that the export
    // turns into an alarm (20 becomes a trigger of -1200 seconds).
    QVariant reminderMinutes = {};
};

// Inserts the meeting and returns what fixture.insert returns, which the tests use as the new
// row's ID, for example as PARENT_ID of occurrences. Empty address, description and recurrence go
// in as NULL, so both sides of a round trip show them as "-".
int store(test::MeetingFixture &fixture, const Meeting &m)
{
    return fixture.insert(
        QStringLiteral("INSERT INTO MEETING (MEET_SUBJECT, MEET_ADRESS, MEET_DESCR, START, FINISH, RESOURCE_ID, EVENT_TYPE, "
                       "OPTIONS, STATE, LABEL_COLOR, RECURRENCE_INFO, REMINDER_MINUTES_BEFORE_START) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        {m.subject, m.address.isEmpty() ? QVariant() : QVariant(m.address),
         m.description.isEmpty() ? QVariant() : QVariant(m.description), m.start, m.finish, m.room, m.eventType,
         m.options, m.state, m.label, m.recurrence.isEmpty() ? QVariant() : QVariant(m.recurrence), m.reminderMinutes});
}

// Adds a RESOURCES row holding only a name and returns its ID for Meeting::room.
int room(test::MeetingFixture &fixture, const QString &name)
{
    return fixture.insert(QStringLiteral("INSERT INTO RESOURCES (RESOURCE_NAME) VALUES (?)"), {name});
}

// Lets a unique_ptr free a parsed libical tree with icalcomponent_free, so the tree is released
// even when a QVERIFY returns early from the test.
struct ComponentDeleter
{
    void operator()(icalcomponent *c) const { icalcomponent_free(c); }
};
using Component = std::unique_ptr<icalcomponent, ComponentDeleter>;

using test::calendar;
using test::meetingEvent;

} // namespace

// Meetings to iCalendar files and back, on a real database of the engine under test.
class CalendarExchangeTest : public QObject
{
    Q_OBJECT

private:
    // Database the export reads; the round-trip tests fill only this one.
    test::MeetingFixture source;
    // Database the imports write to; it starts empty in each test, so its row counts come only
    // from the import.
    test::MeetingFixture target;

    // Imports in Add mode, which inserts every event as a new meeting and never matches existing
    // ones; the fourth argument is left empty. On failure the result is empty and error holds the
    // reason.
    std::optional<meetings::ImportResult> import(test::MeetingFixture &into, const QString &path, QString *error)
    {
        return meetings::importCalendar(*into.connection, path, meetings::ImportMode::Add, {}, error);
    }

private Q_SLOTS:
    // QtTest calls this before every test function and before every row of a data-driven one, so
    // each row starts on two empty databases.
    void init()
    {
        QUORV_MEETING_FIXTURE_INIT(source);
        QUORV_MEETING_FIXTURE_INIT(target);
    }

    void cleanup()
    {
        source.tearDown();
        target.tearDown();
    }

    // Six meetings cover a timed meeting with address, room and reminder; a midnight-to-midnight
    // meeting over three days; a weekly Cyrillic series with UNTIL and two EXDATEs; a monthly
    // last-Friday series with COUNT and a reminder; and a yearly series with a whole-day EXDATE.
    // The export must write all six and the import must rebuild the same twelve columns. Rooms are
    // compared by name, because their IDs differ between the two databases.
    void roundTripKeepsTheMeetings()
    {
        const int blue = room(source, QStringLiteral("Blue room, 2nd floor"));
        const int hall = room(source, QStringLiteral("Зал «Байкал»"));
        // No meeting refers to this room, so the later roomsAdded count of 2 tests that the export
        // writes only rooms that are in use.
        room(source, QStringLiteral("Unused room"));
        // Positional fields: room blue, event type 0, options 2, state 1, label 5, no recurrence,
        // reminder 15 minutes.
        store(source, {QStringLiteral("Budget review"), QStringLiteral("Berlin, Haus 2"),
                       QStringLiteral("1. Numbers\n2. Plans; dates"), QStringLiteral("2026-12-14 10:00:00"),
                       QStringLiteral("2026-12-14 11:30:00"), blue, 0, 2, 1, 5, {}, 15});
        store(source, {QStringLiteral("Christmas break"), {}, {}, QStringLiteral("2026-12-24 00:00:00"),
                       QStringLiteral("2026-12-27 00:00:00"), {}, 0, 1, 3, 0, {}, {}});
        // Non-ASCII subject, description and room name, the room name with guillemets, check that
        // text passes unchanged in both directions.
        store(source, {QStringLiteral("Планёрка"), {}, QStringLiteral("Еженедельно"), QStringLiteral("2026-12-07 09:15:00"),
                       QStringLiteral("2026-12-07 09:30:00"), hall, 1, 0, 2, 2,
                       "RRULE:FREQ=WEEKLY;UNTIL=20270329T091500;BYDAY=MO\nEXDATE:20261228T091500\nEXDATE:20270104T091500", {}});
        store(source, {QStringLiteral("Summer party"), {}, {}, QStringLiteral("2026-07-03 18:00:00"),
                       QStringLiteral("2026-07-03 23:00:00"), {}, 0, 2, 0, 9, {}, 60});
        store(source, {QStringLiteral("Monthly close"), {}, {}, QStringLiteral("2026-01-30 16:00:00"),
                       QStringLiteral("2026-01-30 17:00:00"), {}, 1, 2, 2, 0, "RRULE:FREQ=MONTHLY;COUNT=12;BYDAY=FR;BYSETPOS=-1", 10});
        store(source, {QStringLiteral("Holidays"), {}, {}, QStringLiteral("2026-08-03 00:00:00"),
                       QStringLiteral("2026-08-04 00:00:00"), {}, 1, 1, 3, 0, "RRULE:FREQ=YEARLY\nEXDATE;VALUE=DATE:20270803", {}});

        // The temporary folder and the file in it are removed when the test function returns.
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("meetings.ics"));
        QString error;
        const auto exported = meetings::exportCalendar(*source.connection, path, {}, &error);
        QVERIFY2(exported, qPrintable(error));
        QCOMPARE(exported->events, 6);

        const auto imported = import(target, path, &error);
        QVERIFY2(imported, qPrintable(error));
        QCOMPARE(imported->meetings, 6);
        QCOMPARE(imported->roomsAdded, 2); // the unused room does not travel
        // meetingLines orders rows by ID, so equality also requires the import to insert the
        // events in the order the export wrote them, which in turn must follow the source IDs.
        QCOMPARE(test::meetingLines(*target.connection), test::meetingLines(*source.connection));
    }

    // Imports store rows in groups; a count that is no multiple of a group leaves a last, short one.
    void manyMeetingsTravelInOrder()
    {
        // Half the meetings use this room, so it is carried once while being named by about a
        // hundred events.
        const int hall = room(source, QStringLiteral("Зал «Байкал»"));
        const QDateTime first(QDate(2027, 1, 4), QTime(9, 0));
        // Three meetings a day at 9, 10 and 11 o'clock, each 30 minutes long, over 68 days, since
        // i / 3 runs from 0 to 67. For example, i = 5 starts on 2027-01-05 at 11:00: one day after
        // the first, plus two hours.
        for (int i = 0; i < 203; ++i) {
            const QDateTime start = first.addDays(i / 3).addSecs(3600 * (i % 3));
            // The other columns vary with i: a room on odd i, options 2 and a 15-minute reminder
            // when i is a multiple of 7, state i % 4, label i % 10, and one of five addresses.
            store(source, {QStringLiteral("Meeting %1").arg(i), QStringLiteral("Room %1").arg(i % 5), QStringLiteral("Item %1").arg(i),
                           start.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")),
                           start.addSecs(1800).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")), i % 2 ? QVariant(hall) : QVariant(),
                           0, i % 7 ? 0 : 2, i % 4, i % 10, {}, i % 7 ? QVariant() : QVariant(15)}); // 2: reminder on
        }
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("many.ics"));
        QString error;
        QVERIFY2(meetings::exportCalendar(*source.connection, path, {}, &error), qPrintable(error));
        const auto imported = import(target, path, &error);
        QVERIFY2(imported, qPrintable(error));
        // All 203 rows must arrive, including the last group, which is smaller than the others.
        QCOMPARE(imported->meetings, 203);
        QCOMPARE(test::meetingLines(*target.connection), test::meetingLines(*source.connection));
    }

    // Checks the export against an independent parser: one VEVENT with the right summary, a
    // DTSTART whose TZID names a zone the file defines, RESOURCES carrying the room name, and a
    // VALARM whose trigger matches the 20-minute reminder.
    void exportedFileAsLibicalReadsIt()
    {
        store(source, {QStringLiteral("Budget review"), {}, {}, QStringLiteral("2026-12-14 10:00:00"),
                       QStringLiteral("2026-12-14 11:30:00"), room(source, QStringLiteral("Blue")), 0, 2, 2, 4, {}, 20});
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("meetings.ics"));
        QString error;
        QVERIFY2(meetings::exportCalendar(*source.connection, path, {}, &error), qPrintable(error));

        Component file(icalparser_parse_string(test::readFile(path).constData()));
        // A null pointer here means libical could not parse the exported text at all.
        QVERIFY(file);
        QCOMPARE(icalcomponent_count_components(file.get(), ICAL_VEVENT_COMPONENT), 1);
        icalcomponent *vevent = icalcomponent_get_first_component(file.get(), ICAL_VEVENT_COMPONENT);
        QCOMPARE(QByteArray(icalcomponent_get_summary(vevent)), QByteArray("Budget review"));
        // The start names the zone defined in the file, and libical finds the same instant.
        icaltimetype start = icalcomponent_get_dtstart(vevent);
        QVERIFY(start.zone);
        // start.zone is a const pointer in icaltimetype, while icaltimezone_get_tzid takes a
        // non-const one, hence the cast.
        QCOMPARE(QByteArray(icaltimezone_get_tzid(const_cast<icaltimezone *>(start.zone))), QByteArray("Europe/Berlin"));
        QCOMPARE(icaltime_as_timet_with_zone(start, start.zone), QDateTime(QDate(2026, 12, 14), QTime(10, 0)).toSecsSinceEpoch());
        QCOMPARE(QByteArray(icalproperty_get_resources(icalcomponent_get_first_property(vevent, ICAL_RESOURCES_PROPERTY))),
                 QByteArray("Blue"));
        icalcomponent *alarm = icalcomponent_get_first_component(vevent, ICAL_VALARM_COMPONENT);
        QVERIFY(alarm);
        // icaldurationtype_as_int gives seconds, and the trigger is negative because it comes
        // before the start: 20 minutes is -1200.
        QCOMPARE(icaldurationtype_as_int(icalproperty_get_trigger(icalcomponent_get_first_property(alarm, ICAL_TRIGGER_PROPERTY)).duration),
                 -20 * 60);
    }

    // A weekly Monday series with one EXDATE gets three child rows: type 4 on 2027-01-04, type 2
    // on 2027-01-11, and type 3 moved to 11:00 on 2027-01-18. The export writes two events: the
    // series with the type 4 row added as a second EXDATE, and the type 3 row as an event of its
    // own. The type 2 row leaves no trace.
    void occurrencesTravelWithTheirPattern()
    {
        const int pattern = store(source, {QStringLiteral("Stand-up"), {}, {}, QStringLiteral("2026-12-07 09:15:00"),
                                           QStringLiteral("2026-12-07 09:30:00"), {}, 1, 0, 2, 0,
                                           "RRULE:FREQ=WEEKLY;BYDAY=MO\nEXDATE:20261228T091500", {}});
        // A deleted occurrence is a gap in the pattern, a plain occurrence is the pattern's own.
        QVERIFY(source.connection->exec(QStringLiteral("INSERT INTO MEETING (MEET_SUBJECT, START, FINISH, EVENT_TYPE, PARENT_ID) "
                                                       "VALUES ('Stand-up', '2027-01-04 09:15:00', '2027-01-04 09:30:00', 4, ?), "
                                                       "('Stand-up', '2027-01-11 09:15:00', '2027-01-11 09:30:00', 2, ?), "
                                                       "('Stand-up (later)', '2027-01-18 11:00:00', '2027-01-18 11:15:00', 3, ?)"),
                                        {pattern, pattern, pattern}));
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("meetings.ics"));
        QString error;
        const auto exported = meetings::exportCalendar(*source.connection, path, {}, &error);
        QVERIFY2(exported, qPrintable(error));
        QCOMPARE(exported->events, 2);
        QVERIFY2(import(target, path, &error), qPrintable(error));
        const QStringList lines = test::meetingLines(*target.connection);
        QCOMPARE(lines.size(), 2);
        // The second EXDATE is the type 4 row's start, 2027-01-04 09:15, appended after the one
        // the rule already had.
        QVERIFY2(lines.at(0).contains(QStringLiteral("EXDATE:20261228T091500\nEXDATE:20270104T091500")), qPrintable(lines.at(0)));
        // The moved occurrence comes back as a meeting of its own, with its changed subject and
        // time and a NULL address and description.
        QVERIFY2(lines.at(1).startsWith(QStringLiteral("Stand-up (later) | - | - | 2027-01-18 11:00:00")), qPrintable(lines.at(1)));
    }

    // A row with only a subject has a NULL START. The export leaves it out of the file and counts
    // it in withoutStart, while the meeting made by source.meeting is written.
    void meetingsWithoutAStartAreCountedNotWritten()
    {
        QVERIFY(source.connection->exec(QStringLiteral("INSERT INTO MEETING (MEET_SUBJECT) VALUES ('Some day')")));
        source.meeting(QStringLiteral("Budget review"));
        QTemporaryDir folder;
        QString error;
        const auto exported = meetings::exportCalendar(*source.connection, folder.filePath(QStringLiteral("m.ics")), {}, &error);
        QVERIFY2(exported, qPrintable(error));
        QCOMPARE(exported->events, 1);
        QCOMPARE(exported->withoutStart, 1);
    }

    // A file already at the path is replaced, not appended to. With no meetings, the export still
    // writes a VCALENDAR that libical parses and that imports to zero meetings without error.
    void exportOfAnEmptyCalendarReplacesTheFile()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("meetings.ics"));
        QVERIFY(test::writeFile(path, "an older file"));
        QString error;
        const auto exported = meetings::exportCalendar(*source.connection, path, {}, &error);
        QVERIFY2(exported, qPrintable(error));
        QCOMPARE(exported->events, 0);
        Component file(icalparser_parse_string(test::readFile(path).constData()));
        QVERIFY(file);
        QCOMPARE(icalcomponent_isa(file.get()), ICAL_VCALENDAR_COMPONENT);
        QCOMPARE(icalcomponent_count_components(file.get(), ICAL_VEVENT_COMPONENT), 0);

        const auto imported = import(target, path, &error);
        QVERIFY2(imported, qPrintable(error));
        QCOMPARE(imported->meetings, 0);
    }

    // Making a regular file named "file" turns "file/meetings.ics" into a path whose parent is not
    // a folder, and "missing/" has no parent at all. After both failures the folder must still
    // hold only "file": the export leaves no partial or temporary file and creates no folder.
    void exportToAnUnwritablePlaceLeavesNothing()
    {
        source.meeting(QStringLiteral("Budget review"));
        QTemporaryDir folder;
        QVERIFY(test::writeFile(folder.filePath(QStringLiteral("file")), "not a folder"));
        QString error;
        QVERIFY(!meetings::exportCalendar(*source.connection, folder.filePath(QStringLiteral("file/meetings.ics")), {}, &error));
        // The error must name both the cause and the path the export tried.
        QVERIFY2(error.contains(QStringLiteral("Cannot write")) && error.contains(QStringLiteral("file/meetings.ics")), qPrintable(error));
        QVERIFY(!meetings::exportCalendar(*source.connection, folder.filePath(QStringLiteral("missing/meetings.ics")), {}, &error));
        QCOMPARE(QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{QStringLiteral("file")});
    }

    // Each row names a sample file and the single line meetingLines must show after importing it.
    // The columns are, in order: subject, address, description, start, finish, room, event type,
    // options, state, label, recurrence and reminder.
    void realWorldFiles_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("meeting"); // as test::meetingLines shows it

        // The description keeps its trailing "\n", which is why a space follows it before the next
        // separator.
        QTest::newRow("all-day") << QStringLiteral("all-day.ics")
                                 << QStringLiteral("Christmas break | - | Office closed.\n | 2026-12-24 00:00:00 | 2026-12-27 00:00:00 | - | 0 | 1 | 3 | 0 | - | -");
        QTest::newRow("weekly series with exceptions") << QStringLiteral("weekly-with-exception.ics")
            << QStringLiteral("Stand-up | Room 4.12 | - | 2026-12-07 09:15:00 | 2026-12-07 09:30:00 | Room 4.12 | 1 | 0 | 2 | 0 | "
                              "RRULE:FREQ=WEEKLY;UNTIL=20270329T101500;BYDAY=MO\nEXDATE:20261228T091500\nEXDATE:20270104T091500 | -");
        QTest::newRow("UTC") << QStringLiteral("utc.ics")
                             << QStringLiteral("Supplier call | - | Dial-in: +49 30 1234567, PIN 4711 | 2026-07-15 15:00:00 | 2026-07-15 16:30:00 | - | 0 | 0 | 2 | 0 | - | -");
        QTest::newRow("zone of New York") << QStringLiteral("other-zone.ics")
                                          << QStringLiteral("Quarterly review with New York | Video call | - | 2026-11-03 15:00:00 | 2026-11-03 16:30:00 | - | 0 | 0 | 1 | 0 | - | -");
        // Reminder of 30 minutes with options 2; realWorldFiles also checks the stored reminder
        // time for this row.
        QTest::newRow("alarm") << QStringLiteral("alarm.ics")
                               << QStringLiteral("Budget approval | - | - | 2026-12-10 14:00:00 | 2026-12-10 15:00:00 | - | 0 | 2 | 2 | 3 | - | 30");
        QTest::newRow("duration") << QStringLiteral("duration.ics")
                                  << QStringLiteral("Workshop | - | - | 2026-12-16 08:30:00 | 2026-12-16 10:45:00 | - | 0 | 0 | 2 | 0 | - | -");
        // A file with folded lines and multibyte text: the unfolded values must come back whole,
        // with no bytes lost at the folds.
        QTest::newRow("folded UTF-8 from Moscow") << QStringLiteral("folded-utf8.ics")
            << QStringLiteral("Совещание по итогам квартала: бюджет, сроки и ответственные | Переговорная «Байкал» | "
                              "1. Отчёт отдела продаж\n2. План закупок на следующий год\n3. Разное — ü é ß | "
                              "2026-12-11 09:00:00 | 2026-12-11 10:00:00 | - | 0 | 0 | 2 | 0 | - | -");
    }

    // Every sample file holds exactly one meeting, so the whole table must equal a one-line list.
    void realWorldFiles()
    {
        QFETCH(QString, file);
        QFETCH(QString, meeting);
        QString error;
        const auto imported = import(target, dataFolder + u'/' + file, &error);
        QVERIFY2(imported, qPrintable(error));
        QCOMPARE(imported->meetings, 1);
        // Only the alarm row ends in "| 30". Its reminder date is the 14:00 start minus 30
        // minutes, 13:30.
        QCOMPARE(test::meetingLines(*target.connection), QStringList{meeting});
        // The reminder goes off its lead time before the start.
        if (meeting.endsWith(QStringLiteral("| 30")))
            QCOMPARE(data::dateTimeToStorage(target.connection->scalar(QStringLiteral("SELECT REMINDER_DATE FROM MEETING")).toDateTime()),
                     QStringLiteral("2026-12-10 13:30:00"));
    }

    // Each row pairs a broken file with a fragment its error must contain. Most files start with
    // two valid events, the first of them bringing a new room, so a failure later in the file also
    // tests that those events and the room are undone.
    void badFileImportsNothing_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("message");

        const QByteArray first = meetingEvent("First", "20261214T100000", "RESOURCES:A new room\r\n");
        const QByteArray second = meetingEvent("Second", "20261215T100000");
        const QByteArray good = calendar({first, second});
        QTest::newRow("not iCalendar") << QByteArray("Subject;Start\r\nBudget;14.12.2026\r\n") << QStringLiteral("not an iCalendar file");
        // Cutting at the second SUMMARY leaves that event without an END:VEVENT.
        QTest::newRow("cut off in an event") << good.left(good.indexOf("SUMMARY:Second")) << QStringLiteral("never ends");
        // Both events are complete, but END:VCALENDAR is missing.
        QTest::newRow("cut off after the events") << good.left(good.indexOf("END:VCALENDAR")) << QStringLiteral("cut off");
        // Day 32 and hour 25 form a DTSTART that no calendar has.
        QTest::newRow("absurd date") << calendar({first, second, meetingEvent("Third", "20261232T250000")}) << QStringLiteral("no possible date");
        QTest::newRow("year zero") << calendar({first, meetingEvent("Third", "00000101T100000")}) << QStringLiteral("no possible date");
        // A COUNT of thirteen digits is far beyond what a 32-bit integer holds.
        QTest::newRow("huge COUNT") << calendar({first, meetingEvent("Third", "20261214T100000", "RRULE:FREQ=DAILY;COUNT=9999999999999\r\n")})
                                    << QStringLiteral("COUNT out of range");
        // An RRULE must have FREQ; INTERVAL alone is refused.
        QTest::newRow("rule without frequency") << calendar({first, meetingEvent("Third", "20261214T100000", "RRULE:INTERVAL=2\r\n")})
                                                << QStringLiteral("RRULE value");
        // The single byte 0xFC followed by an ASCII letter is never valid UTF-8, so the summary
        // cannot be read as text.
        QTest::newRow("text that is not UTF-8") << calendar({first, meetingEvent("Dritte Besprechung f\xFCr M\xFC" "ller", "20261214T100000")})
                                                << QStringLiteral("is not UTF-8 text");
        // A 300-character subject is refused rather than cut to the column's 255.
        QTest::newRow("subject too long for the column") << calendar({first, meetingEvent(QByteArray(300, 'S'), "20261214T100000")})
                                                         << QStringLiteral("at most 255 fit");
    }

    // The target already holds one meeting and one room. After the refused import, its meetings
    // must equal the earlier snapshot and RESOURCES must still hold one row, so the new room of
    // the first event was rolled back. The error must name the file.
    void badFileImportsNothing()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, message);
        target.meeting(QStringLiteral("Already there"));
        room(target, QStringLiteral("Old room"));
        const QStringList before = test::meetingLines(*target.connection);

        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("bad.ics"));
        QVERIFY(test::writeFile(path, text));
        QString error;
        QVERIFY(!import(target, path, &error));
        QVERIFY2(error.contains(message), qPrintable(error));
        QVERIFY2(error.contains(QStringLiteral("bad.ics")), qPrintable(error));
        QCOMPARE(test::meetingLines(*target.connection), before);
        QCOMPARE(target.count(QStringLiteral("RESOURCES")), 1);
        // The connection is usable afterwards: no transaction is left open.
        QCOMPARE(target.connection->transactionDepth(), 0);
        // Adding a meeting after the failure shows that the connection still accepts writes.
        QVERIFY(target.meeting(QStringLiteral("Later")) > 0);
    }

    // The third event has month 13, so the first attempt must import none of the three. After the
    // file is mended, one import adds all three, and a second import adds them again.
    void mendedFileImportsOnce()
    {
        const QByteArray broken = calendar({meetingEvent("First", "20261214T100000"), meetingEvent("Second", "20261215T100000"),
                                            meetingEvent("Third", "20261316T100000")});
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("meetings.ics"));
        QVERIFY(test::writeFile(path, broken));
        QString error;
        QVERIFY(!import(target, path, &error));
        // The third event begins on the written file's 18th line: three header lines, then seven
        // lines for each of the first two events.
        QVERIFY2(error.contains(QStringLiteral("line 18")), qPrintable(error)); // where the third event begins
        QCOMPARE(target.count(QStringLiteral("MEETING")), 0);

        // replace changes every match, so both the DTSTART and the DTEND of the third event get
        // month 12, because DTEND was built from the same first nine characters.
        QVERIFY(test::writeFile(path, QByteArray(broken).replace("20261316T", "20261216T")));
        const auto imported = import(target, path, &error);
        QVERIFY2(imported, qPrintable(error));
        QCOMPARE(imported->meetings, 3);
        QCOMPARE(target.count(QStringLiteral("MEETING")), 3);
        // Importing again adds every meeting again: meetings are never matched.
        QVERIFY(import(target, path, &error));
        QCOMPARE(target.count(QStringLiteral("MEETING")), 6);
    }

    // Four events import despite three notices, each giving the line where its event begins. The
    // first event begins on the file's 4th line, after the three header lines, and its second
    // alarm is dropped. The Mars event begins on the 19th line, because the first event spans 15
    // lines including its two eight-line-long alarm blocks. A sixth Monday never exists in a
    // month, so that rule is dropped and the meeting stays single. A fifth Monday can exist, so
    // that event stays a series.
    void whatCannotBeKeptIsSaidWithItsLine()
    {
        const QByteArray alarms = "BEGIN:VALARM\r\nACTION:DISPLAY\r\nTRIGGER:-PT10M\r\nEND:VALARM\r\n"
                                  "BEGIN:VALARM\r\nACTION:DISPLAY\r\nTRIGGER:-PT1H\r\nEND:VALARM\r\n";
        const QByteArray unknownZone = "BEGIN:VEVENT\r\nUID:mars@elsewhere\r\nDTSTART;TZID=Mars/Olympus:20261214T100000\r\n"
                                       "SUMMARY:Mars\r\nEND:VEVENT\r\n";
        const QByteArray text = calendar({meetingEvent("Two alarms", "20261214T100000", alarms), unknownZone,
                                          meetingEvent("Sixth Monday", "20261207T100000", "RRULE:FREQ=MONTHLY;BYDAY=6MO\r\n"),
                                          meetingEvent("Fifth Monday", "20261130T100000", "RRULE:FREQ=MONTHLY;BYDAY=5MO\r\n")});
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("notes.ics"));
        QVERIFY(test::writeFile(path, text));
        QString error;
        const auto imported = import(target, path, &error);
        QVERIFY2(imported, qPrintable(error));
        QCOMPARE(imported->meetings, 4);
        QCOMPARE(imported->notices.size(), 3);
        QVERIFY2(imported->notices.at(0).startsWith(QLatin1String("line 4: a further alarm")), qPrintable(imported->notices.at(0)));
        QVERIFY2(imported->notices.at(1).startsWith(QLatin1String("line 19: the time zone \"Mars/Olympus\"")),
                 qPrintable(imported->notices.at(1)));
        // The notice quotes the rule value without its "RRULE:" name.
        QVERIFY2(imported->notices.at(2).contains(QLatin1String("\"FREQ=MONTHLY;BYDAY=6MO\"")), qPrintable(imported->notices.at(2)));
        // A rule that names no day leaves a meeting the calendar shows, once; a rule that does stays a series.
        const QStringList lines = test::meetingLines(*target.connection);
        QVERIFY2(lines.at(2).contains(QLatin1String("| 0 | 0 |")) && lines.at(2).contains(QLatin1String("| - |")),
                 qPrintable(lines.at(2)));
        QVERIFY2(lines.at(3).contains(QLatin1String("RRULE:FREQ=MONTHLY;BYDAY=5MO")), qPrintable(lines.at(3)));
    }

    // Six days from year 1 up to year 3000, among them 1582-10-15, the first day of the Gregorian
    // calendar, the Unix epoch, and 2038-01-19, the last day a signed 32-bit time_t reaches.
    void datesAcrossTheReadRangeComeBackAsThemselves_data()
    {
        QTest::addColumn<QByteArray>("day");
        for (const char *day : {"00010105", "15821015", "19700101", "20380119", "29991231", "30001231"})
            QTest::newRow(day) << QByteArray(day);
    }

    void datesAcrossTheReadRangeComeBackAsThemselves()
    {
        // What an import accepts, the export writes as itself, and the import takes back.
        QFETCH(QByteArray, day);
        // A floating-time event, with no TZID and no Z, that repeats daily three times and
        // excludes its own first day, so both the start and an EXDATE carry the far date.
        const QByteArray event = "BEGIN:VEVENT\r\nUID:far@elsewhere\r\nDTSTART:" + day + "T093000\r\nDTEND:" + day +
                                 "T103000\r\nRRULE:FREQ=DAILY;COUNT=3\r\nEXDATE:" + day + "T093000\r\nSUMMARY:Far\r\nEND:VEVENT\r\n";
        QTemporaryDir folder;
        const QString original = folder.filePath(QStringLiteral("original.ics"));
        QVERIFY(test::writeFile(original, calendar({event})));
        QString error;
        QVERIFY2(import(source, original, &error), qPrintable(error));
        const QString exported = folder.filePath(QStringLiteral("exported.ics"));
        QVERIFY2(meetings::exportCalendar(*source.connection, exported, {}, &error), qPrintable(error));
        const QByteArray written = test::readFile(exported);
        // The export must write the day as given, not shifted by a zone or clamped to a nearer
        // year.
        QVERIFY2(written.contains(QByteArray(":" + day + "T093000\r\n")), written.constData());
        // A time written as all zeros would mean the export produced a time libical cannot
        // represent.
        QVERIFY(!written.contains("00000000T000000"));
        QVERIFY2(import(target, exported, &error), qPrintable(error));
        // A second import of the exported file must give the same rows as the first import.
        QCOMPARE(test::meetingLines(*target.connection), test::meetingLines(*source.connection));
    }

    // A meeting in the year 5000 is counted in beyondLastYear and left out, while the ordinary
    // meeting is still written.
    void meetingsAfterTheYear3000AreLeftOutOfAnExport()
    {
        // The window's date fields go to 9999; libical would write such a time as zeros.
        store(source, {QStringLiteral("Far future"), {}, {}, QStringLiteral("5000-01-05 09:30:00"), QStringLiteral("5000-01-05 10:30:00")});
        source.meeting(QStringLiteral("Next week"));
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("out.ics"));
        QString error;
        const auto exported = meetings::exportCalendar(*source.connection, path, {}, &error);
        QVERIFY2(exported, qPrintable(error));
        QCOMPARE(exported->events, 1);
        QCOMPARE(exported->beyondLastYear, 1);
        QVERIFY(!test::readFile(path).contains("00000000T000000"));
    }

    // Neither a rule without an end nor a COUNT of a billion is expanded into rows: each event
    // stays one series row, and the import finishes.
    void endlessRuleIsStoredNotExpanded()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("endless.ics"));
        QVERIFY(test::writeFile(path, calendar({meetingEvent("Every second", "20261214T100000", "RRULE:FREQ=SECONDLY\r\n"),
                                                meetingEvent("Billion days", "20261214T100000", "RRULE:FREQ=DAILY;COUNT=1000000000\r\n")})));
        QString error;
        const auto imported = import(target, path, &error);
        QVERIFY2(imported, qPrintable(error));
        QCOMPARE(imported->meetings, 2);
        // The first series by ID is the secondly rule. It is stored as the rule line itself, with
        // its "RRULE:" name and without the CRLF.
        QCOMPARE(QString::fromUtf8(target.connection->scalar(QStringLiteral("SELECT RECURRENCE_INFO FROM MEETING WHERE EVENT_TYPE = 1 ORDER BY ID")).toByteArray()),
                 QStringLiteral("RRULE:FREQ=SECONDLY"));
    }

    // Each row gives a head, a filler repeated until 100 MiB, a tail, and the fragment the error
    // must contain. The import must refuse the file and store nothing.
    void hundredMegabyteFilesAreRefusedQuickly_data()
    {
        QTest::addColumn<QByteArray>("head");
        QTest::addColumn<QByteArray>("filler"); // repeated up to 100 MB
        QTest::addColumn<QByteArray>("tail");
        QTest::addColumn<QString>("message");

        // Each 75-byte filler ends in CRLF and a space, which folds it into the DESCRIPTION line.
        // That line, the file's 5th, therefore unfolds to about 100 MiB.
        QTest::newRow("one event of 100 MB") << QByteArray("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VEVENT\r\nDTSTART:20261214T100000\r\nDESCRIPTION:")
                                             << QByteArray(QByteArray(72, 'x') + "\r\n ") << QByteArray("\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n")
                                             << QStringLiteral("line 5 is longer than 16 MB");
        // Each 102-byte filler is its own short line, about a million of them inside one VEVENT
        // that begins on the file's 2nd line and never ends. The limit is reached by the event's
        // size, not by any line's.
        QTest::newRow("one event of a million lines") << QByteArray("BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nDTSTART:20261214T100000\r\n")
                                                      << QByteArray("X-NOTE:" + QByteArray(93, 'n') + "\r\n") << QByteArray()
                                                      << QStringLiteral("line 2: the VEVENT that begins here is larger than 16 MB");
        // The filler has no line break, so the file's 2nd line runs to the end of the file.
        QTest::newRow("one line of 100 MB") << QByteArray("BEGIN:VCALENDAR\r\nX-NOTE:") << QByteArray(1024, 'y') << QByteArray()
                                            << QStringLiteral("line 2 is longer than 16 MB");
        // The file has no BEGIN:VCALENDAR at all.
        QTest::newRow("100 MB of zeros") << QByteArray() << QByteArray(4096, '\0') << QByteArray() << QStringLiteral("not an iCalendar file");
    }

    void hundredMegabyteFilesAreRefusedQuickly()
    {
        QFETCH(QByteArray, head);
        QFETCH(QByteArray, filler);
        QFETCH(QByteArray, tail);
        QFETCH(QString, message);
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("huge.ics"));
        {
            // The inner block closes the file before the import opens it, so every byte is
            // flushed.
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(head);
            // Only filler bytes are counted, so the file holds 100 MiB of filler, plus the head
            // and tail. With the 75-byte filler the last write overshoots by less than one filler.
            // The 1024- and 4096-byte fillers divide 104857600 exactly.
            for (qint64 written = 0; written < 100 * 1024 * 1024; written += filler.size())
                QCOMPARE(file.write(filler), filler.size());
            file.write(tail);
        }
        QString error;
        QVERIFY(!import(target, path, &error));
        QVERIFY2(error.contains(message), qPrintable(error));
        QCOMPARE(target.count(QStringLiteral("MEETING")), 0);
    }
};

// QTEST_GUILESS_MAIN builds a main with a QCoreApplication. The moc file is included because the
// Q_OBJECT class is declared in this source file.
QTEST_GUILESS_MAIN(CalendarExchangeTest)
#include "tst_calendarexchange.moc"
