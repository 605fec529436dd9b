/*
 * Checks that calendar text written the way other programs write it is read into CalendarEvent
 * values in local time. It also checks that broken input stops the read with a message, while
 * tolerable oddities are passed over with a notice. Each case builds an iCalendar text from the
 * small helpers below. readText then writes it to a temporary in.ics, opens it with a
 * CalendarReader under a byte limit, and drains next() until it yields nothing. The events, the
 * final errorString() and the notices() are collected into one ReadResult. The tests then check
 * either the events or the wording of the error or notice.
 */
#include "platform/ical/calendarreader.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace quorv;
using ical::BusyStatus;
using ical::CalendarEvent;

Q_DECLARE_METATYPE(ical::CalendarEvent)

namespace {

// The QDateTime takes no zone, so it is in the system's local time. That is Berlin for these
// tests, the same zone the reader converts into.
QDateTime local(int year, int month, int day, int hour, int minute = 0)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute));
}

QByteArray calendar(const QByteArray &body)
{
    return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Elsewhere//EN\r\n" + body + "END:VCALENDAR\r\n";
}

QByteArray vevent(const QByteArray &properties)
{
    return "BEGIN:VEVENT\r\nUID:1@elsewhere\r\nDTSTAMP:20260101T000000Z\r\n" + properties + "END:VEVENT\r\n";
}

// The trigger is passed without its line ending, which is added here.
QByteArray alarm(const QByteArray &trigger)
{
    return "BEGIN:VALARM\r\nACTION:DISPLAY\r\nDESCRIPTION:Soon\r\n" + trigger + "\r\nEND:VALARM\r\n";
}

struct ReadResult
{
    QList<CalendarEvent> events;
    QString error;
    QStringList notices;
};

// Returns a write failure as the error so a test fails with that message instead of reading
// nothing. The reader is declared after the folder, so it is destroyed first and the file still
// exists for as long as it is read.
ReadResult readText(const QByteArray &text, qint64 limit = ical::CalendarReader::defaultLimitBytes)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("in.ics"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {{}, QStringLiteral("cannot write the test file"), {}};
    file.write(text);
    file.close();
    ical::CalendarReader reader;
    // The default limit is the reader's own. Only the oversize test passes a smaller one.
    reader.setLimitBytes(limit);
    ReadResult result;
    // A failed open returns at once with its message and no events.
    if (!reader.open(path))
        return {{}, reader.errorString(), {}};
    // next() yields one event per call and yields nothing at the end or after an error. The error
    // is read only after the loop, so a failure midway still reports the events read before it.
    while (auto next = reader.next())
        result.events << *next;
    result.error = reader.errorString();
    result.notices = reader.notices();
    return result;
}

} // namespace

// Events as other calendar programs write them, read into local time (the tests run in Europe/Berlin).
class CalendarReaderTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each row gives the DTSTART/DTEND lines of one event and the local start, end and all-day
    // flag expected after reading.
    void times_data()
    {
        QTest::addColumn<QByteArray>("properties");
        QTest::addColumn<QDateTime>("start");
        QTest::addColumn<QDateTime>("end");
        QTest::addColumn<bool>("allDay");

        QTest::newRow("local zone by name") << QByteArray("DTSTART;TZID=Europe/Berlin:20261214T100000\r\nDTEND;TZID=Europe/Berlin:20261214T113000\r\n")
                                            << local(2026, 12, 14, 10) << local(2026, 12, 14, 11, 30) << false;
        // Berlin is UTC+1 in December, so 09:00Z is 10:00 local.
        QTest::newRow("UTC in winter") << QByteArray("DTSTART:20261214T090000Z\r\nDTEND:20261214T100000Z\r\n")
                                       << local(2026, 12, 14, 10) << local(2026, 12, 14, 11) << false;
        // In July Berlin is UTC+2, so 07:00Z is 09:00 local.
        QTest::newRow("UTC in summer") << QByteArray("DTSTART:20260701T070000Z\r\nDTEND:20260701T080000Z\r\n")
                                       << local(2026, 7, 1, 9) << local(2026, 7, 1, 10) << false;
        // New York is UTC-5 in December: 10:00 there is 15:00Z, which is 16:00 in Berlin.
        QTest::newRow("another zone") << QByteArray("DTSTART;TZID=America/New_York:20261214T100000\r\nDTEND;TZID=America/New_York:20261214T110000\r\n")
                                      << local(2026, 12, 14, 16) << local(2026, 12, 14, 17) << false;
        // The prefix before the Olson name is stripped. Tokyo is UTC+9, so 18:00 there is 09:00Z,
        // which is 10:00 in Berlin.
        QTest::newRow("libical's prefixed zone name") << QByteArray("DTSTART;TZID=/freeassociation.sourceforge.net/Asia/Tokyo:20261214T180000\r\n"
                                                                    "DTEND;TZID=/freeassociation.sourceforge.net/Asia/Tokyo:20261214T190000\r\n")
                                                      << local(2026, 12, 14, 10) << local(2026, 12, 14, 11) << false;
        // A zone named "GMT Standard Time" instead of by Olson name is still resolved. It is UTC+0
        // in December, so 10:00 becomes 11:00 in Berlin.
        QTest::newRow("Windows zone name") << QByteArray("DTSTART;TZID=\"GMT Standard Time\":20261214T100000\r\nDTEND;TZID=\"GMT Standard Time\":20261214T110000\r\n")
                                           << local(2026, 12, 14, 11) << local(2026, 12, 14, 12) << false;
        // A time with neither Z nor TZID is floating and is taken as local wall-clock time as it
        // stands.
        QTest::newRow("floating time") << QByteArray("DTSTART:20261214T100000\r\nDTEND:20261214T110000\r\n")
                                       << local(2026, 12, 14, 10) << local(2026, 12, 14, 11) << false;
        // With no DTEND, the end is the start plus the DURATION: 10:00 + 1 h 30 min = 11:30.
        QTest::newRow("duration instead of an end") << QByteArray("DTSTART:20261214T100000\r\nDURATION:PT1H30M\r\n")
                                                    << local(2026, 12, 14, 10) << local(2026, 12, 14, 11, 30) << false;
        // A day is a calendar day even when summer time begins in it.
        QTest::newRow("duration of a day over the clock change") << QByteArray("DTSTART:20260328T120000\r\nDURATION:P1D\r\n")
                                                                 << local(2026, 3, 28, 12) << local(2026, 3, 29, 12) << false;
        // With neither DTEND nor DURATION, the end equals the start.
        QTest::newRow("no end: an instant") << QByteArray("DTSTART:20261214T100000\r\n")
                                            << local(2026, 12, 14, 10) << local(2026, 12, 14, 10) << false;
        // DTEND of a date-only event is exclusive: 24 to 26 December covers the 24th and 25th.
        // Both ends are read as local midnight.
        QTest::newRow("all-day") << QByteArray("DTSTART;VALUE=DATE:20261224\r\nDTEND;VALUE=DATE:20261226\r\n")
                                 << local(2026, 12, 24, 0) << local(2026, 12, 26, 0) << true;
        // A date-only event with no end lasts one day, so it ends at midnight of the next day.
        QTest::newRow("all-day without an end: its day") << QByteArray("DTSTART;VALUE=DATE:20261224\r\n")
                                                         << local(2026, 12, 24, 0) << local(2026, 12, 25, 0) << true;
    }

    // QTEST compares each value with the data column of that name.
    void times()
    {
        QFETCH(QByteArray, properties);
        const ReadResult read = readText(calendar(vevent(properties)));
        QVERIFY2(read.error.isEmpty(), qPrintable(read.error));
        QCOMPARE(read.events.size(), 1);
        QTEST(read.events.first().start, "start");
        QTEST(read.events.first().end, "end");
        QTEST(read.events.first().allDay, "allDay");
    }

    // Olson names are tried before the file's own VTIMEZONE, so the zone here needs a name the
    // system does not know.
    void zoneDefinedOnlyInTheFile()
    {
        // A zone the system does not know by this name: the file's own rules apply (UTC+3, no summer time).
        const QByteArray zone = "BEGIN:VTIMEZONE\r\nTZID:Head office\r\nBEGIN:STANDARD\r\nDTSTART:19700101T000000\r\n"
                                "TZOFFSETFROM:+0300\r\nTZOFFSETTO:+0300\r\nEND:STANDARD\r\nEND:VTIMEZONE\r\n";
        // The file's zone is UTC+3: 12:00 there is 09:00Z, which is 10:00 in Berlin.
        const ReadResult read = readText(calendar(zone + vevent("DTSTART;TZID=Head office:20261214T120000\r\n")));
        QVERIFY2(read.error.isEmpty(), qPrintable(read.error));
        QCOMPARE(read.events.size(), 1);
        QCOMPARE(read.events.first().start, local(2026, 12, 14, 10));
    }

    // Each row gives the zone definition for a TZID and text expected in the single notice about
    // it.
    void zonesWithoutUsableRulesAreFloatingAndSaidOnce_data()
    {
        QTest::addColumn<QByteArray>("definition");
        QTest::addColumn<QString>("notice");
        // Expected for every row where the file defines Mars/Olympus but the definition gives no
        // offsets the reader accepts.
        const QString refused = QStringLiteral("the time zone \"Mars/Olympus\" defined here has no usable rules");
        const auto zone = [](const QByteArray &observance) -> QByteArray {
            return "BEGIN:VTIMEZONE\r\nTZID:Mars/Olympus\r\n" + observance + "END:VTIMEZONE\r\n";
        };
        const auto standard = [](const QByteArray &rule) -> QByteArray {
            // An observance starting in 1601 whose RRULE the row chooses. The fast rules below
            // must be refused rather than expanded.
            return "BEGIN:STANDARD\r\nDTSTART:16010101T000000\r\n" + rule + "TZOFFSETFROM:+0100\r\nTZOFFSETTO:+0200\r\nEND:STANDARD\r\n";
        };
        // With no VTIMEZONE at all, the name is unknown both to the system and to the file, which
        // gives a different notice.
        QTest::newRow("no definition") << QByteArray() << QStringLiteral("\"Mars/Olympus\" is defined neither");
        QTest::newRow("no observance") << zone({}) << refused;
        QTest::newRow("observance without offset")
            << zone("BEGIN:STANDARD\r\nDTSTART:16010101T000000\r\nEND:STANDARD\r\n") << refused;
        // Expanded from 1601 on, these took libical 20 s and 343 MB (hourly) or did not end (minutely).
        QTest::newRow("hourly observance") << zone(standard("RRULE:FREQ=HOURLY\r\n")) << refused;
        QTest::newRow("minutely observance") << zone(standard("RRULE:FREQ=MINUTELY\r\n")) << refused;
        QTest::newRow("secondly observance") << zone(standard("RRULE:FREQ=SECONDLY\r\n")) << refused;
        // A yearly rule on all seven weekdays fires daily, so it is refused like the fast
        // frequencies.
        QTest::newRow("every day of the year")
            << zone(standard("RRULE:FREQ=YEARLY;BYDAY=MO,TU,WE,TH,FR,SA,SU\r\n")) << refused;
    }

    // The notice is expected once per zone, however many events use it, so two events carry the
    // same TZID.
    void zonesWithoutUsableRulesAreFloatingAndSaidOnce()
    {
        QFETCH(QByteArray, definition);
        QFETCH(QString, notice);
        const QByteArray times = "DTSTART;TZID=Mars/Olympus:20261214T100000\r\nDTEND;TZID=Mars/Olympus:20261214T110000\r\n";
        const ReadResult read = readText(calendar(definition + vevent(times) + vevent(times)));
        QVERIFY2(read.error.isEmpty(), qPrintable(read.error));
        // A zone that cannot be used does not stop the read; both events are still returned.
        QCOMPARE(read.events.size(), 2);
        // Without usable rules the times are floating: 10:00 and 11:00 as written become 10:00 and
        // 11:00 local.
        QCOMPARE(read.events.at(1).start, local(2026, 12, 14, 10));
        QCOMPARE(read.events.at(1).end, local(2026, 12, 14, 11));
        // Two events refer to the zone, yet only one notice is given.
        QCOMPARE(read.notices.size(), 1);
        QVERIFY2(read.notices.first().contains(notice), qPrintable(read.notices.first()));
    }

    // One event with many property forms, checked field by field after reading.
    void properties()
    {
        const QByteArray text = calendar(vevent(
            "DTSTART;TZID=Europe/Berlin:20261214T100000\r\n"
            "DTEND;TZID=Europe/Berlin:20261214T110000\r\n"
            "SUMMARY:Планёрка отдела разработки по вопросам бюджета,\r\n"
            " \r\n"
            "\t и сроков\r\n"
            "DESCRIPTION:Line one\\nline two\\; three\r\n"
            "LOCATION:Berlin\\, Haus 2\r\n"
            "RESOURCES:Room\\, Blue\r\n"
            "RRULE:FREQ=WEEKLY;UNTIL=20270301T090000Z;BYDAY=MO\r\n"
            "EXDATE;TZID=Europe/Berlin:20261221T100000,20261228T100000\r\n"
            "X-MICROSOFT-CDO-BUSYSTATUS:OOF\r\n"
            "X-QUORV-LABEL:4\r\n"
            "X-SOMETHING-ELSE;X-PARAM=1:ignored\r\n"
            "ATTENDEE;CN=Anna:mailto:anna@example.org\r\n"
            "BEGIN:VALARM\r\nACTION:DISPLAY\r\nTRIGGER:-PT15M\r\nDESCRIPTION:Reminder\r\nEND:VALARM\r\n"));
        const ReadResult read = readText(text);
        QVERIFY2(read.error.isEmpty(), qPrintable(read.error));
        QCOMPARE(read.events.size(), 1);
        const CalendarEvent &e = read.events.first();
        QCOMPARE(e.uid, QStringLiteral("1@elsewhere"));
        // A continuation line loses exactly its first whitespace character. The line holding a
        // single space adds nothing, and the tab line adds its text with the space after the tab,
        // which keeps the space after the comma.
        QCOMPARE(e.summary, QStringLiteral("Планёрка отдела разработки по вопросам бюджета, и сроков"));
        // The escapes \n, \; and \, are undone in DESCRIPTION and LOCATION.
        QCOMPARE(e.description, QStringLiteral("Line one\nline two; three"));
        QCOMPARE(e.location, QStringLiteral("Berlin, Haus 2"));
        // The escaped comma keeps RESOURCES as one room instead of two.
        QCOMPARE(e.resources, QStringList{QStringLiteral("Room, Blue")});
        // UNTIL is kept as local wall-clock time, like every other time of the event.
        QCOMPARE(e.recurrenceRule, QStringLiteral("FREQ=WEEKLY;UNTIL=20270301T100000;BYDAY=MO"));
        // The TZID on the EXDATE line applies to both comma-separated dates.
        QCOMPARE(e.exceptionDates, (QList<QDateTime>{local(2026, 12, 21, 10), local(2026, 12, 28, 10)}));
        // The busy-status X-property is read, while X-SOMETHING-ELSE and ATTENDEE leave no trace
        // in the compared fields.
        QCOMPARE(e.busyStatus, std::optional(BusyStatus::OutOfOffice));
        QCOMPARE(e.label, std::optional(4));
        // A TRIGGER of -PT15M, related to the start, becomes 15 minutes before.
        QCOMPARE(e.alarmMinutesBeforeStart, std::optional(15));
        QCOMPARE(e.line, 4);
    }

    // Each row gives the VALARM blocks, the minutes before the start expected to be kept, and text
    // of the first notice.
    void alarms_data()
    {
        QTest::addColumn<QByteArray>("alarms");
        QTest::addColumn<int>("minutesBefore"); // -1: no reminder
        QTest::addColumn<QString>("notice");    // what is said of the alarms not kept, in order

        // The meeting is 10:00-11:30 Berlin time (09:00-10:30 UTC).
        QTest::newRow("none") << QByteArray() << -1 << QString();
        // -PT1H is 60 minutes before the start.
        QTest::newRow("before the start") << alarm("TRIGGER:-PT1H") << 60 << QString();
        QTest::newRow("a day before") << alarm("TRIGGER:-P1D") << 1440 << QString();
        // PT0S is kept as 0 minutes: a reminder at the start.
        QTest::newRow("at the start") << alarm("TRIGGER:PT0S") << 0 << QString();
        // RELATED=END with -PT5M falls at 11:25, 85 minutes after the 10:00 start. That is not
        // before the start, so no reminder is kept and a notice gives the time.
        QTest::newRow("before the end, inside the meeting")
            << alarm("TRIGGER;RELATED=END:-PT5M") << -1 << QStringLiteral("line 4: an alarm 1 h 25 min after the start");
        // 11:30 less two hours is 09:30, which is 30 minutes before the start, so it is kept as
        // 30.
        QTest::newRow("before the end, before the start") << alarm("TRIGGER;RELATED=END:-PT2H") << 30 << QString();
        // 08:45Z is 09:45 in Berlin, 15 minutes before the 10:00 start.
        QTest::newRow("at a fixed time") << alarm("TRIGGER;VALUE=DATE-TIME:20261214T084500Z") << 15 << QString();
        // 09:30Z is 10:30 in Berlin, 30 minutes after the start, so it is refused.
        QTest::newRow("at a fixed time after the start")
            << alarm("TRIGGER;VALUE=DATE-TIME:20261214T093000Z") << -1 << QStringLiteral("an alarm 30 min after the start");
        QTest::newRow("after the start") << alarm("TRIGGER:PT5M") << -1 << QStringLiteral("an alarm 5 min after the start");
        // 90 seconds is not a whole number of minutes, so it is reported rather than rounded.
        QTest::newRow("between minutes") << alarm("TRIGGER:-PT90S") << -1 << QStringLiteral("an alarm 1 min 30 s before");
        // 520 weeks is 520 × 7 × 1440 = 5,241,600 minutes.
        QTest::newRow("years before") << alarm("TRIGGER:-P520W") << 520 * 7 * 1440 << QString();
        // Both the trigger and the start are 09:00Z, so the expected minutes are the whole days
        // between the two dates times 1440.
        QTest::newRow("a century before, at a fixed time")
            << alarm("TRIGGER;VALUE=DATE-TIME:19261214T090000Z") << int(QDate(1926, 12, 14).daysTo(QDate(2026, 12, 14)) * 1440)
            << QString();
        // Only the first alarm is kept; the second gets a notice that names the kept one.
        QTest::newRow("the first of two is kept")
            << alarm("TRIGGER:-PT10M") + alarm("TRIGGER:-PT1H") << 10
            << QStringLiteral("a further alarm was not kept: a meeting has one reminder (kept: 10 min before the start)");
        // The first alarm cannot be kept, so the second, 30 minutes before, is kept. The single
        // notice is about the first.
        QTest::newRow("the first that can be kept")
            << alarm("TRIGGER;RELATED=END:-PT5M") + alarm("TRIGGER:-PT30M") << 30
            << QStringLiteral("an alarm 1 h 25 min after the start");
    }

    // The meeting runs 10:00 to 11:30 Berlin time, matching what the row data assumes.
    void alarms()
    {
        QFETCH(QByteArray, alarms);
        QFETCH(int, minutesBefore);
        QFETCH(QString, notice);
        QByteArray properties = "DTSTART;TZID=Europe/Berlin:20261214T100000\r\nDTEND;TZID=Europe/Berlin:20261214T113000\r\n";
        const ReadResult read = readText(calendar(vevent(properties + alarms)));
        QVERIFY2(read.error.isEmpty(), qPrintable(read.error));
        QCOMPARE(read.events.size(), 1);
        // -1 in the data stands for no reminder kept.
        QCOMPARE(read.events.first().alarmMinutesBeforeStart,
                 minutesBefore < 0 ? std::nullopt : std::optional<int>(minutesBefore));
        // Every alarm not kept is said, never turned into another time.
        QCOMPARE(read.notices.size(), alarms.count("BEGIN:VALARM") - (minutesBefore < 0 ? 0 : 1));
        // Only the first notice is checked against the text.
        if (!notice.isEmpty())
            QVERIFY2(read.notices.first().contains(notice), qPrintable(read.notices.first()));
    }

    // Each row gives extra properties and the BusyStatus expected, with -1 for none.
    void busyStatus_data()
    {
        QTest::addColumn<QByteArray>("properties");
        QTest::addColumn<int>("status"); // -1: none given

        QTest::newRow("free") << QByteArray("X-MICROSOFT-CDO-BUSYSTATUS:FREE\r\n") << int(BusyStatus::Free);
        QTest::newRow("tentative") << QByteArray("X-MICROSOFT-CDO-BUSYSTATUS:TENTATIVE\r\n") << int(BusyStatus::Tentative);
        QTest::newRow("busy") << QByteArray("X-MICROSOFT-CDO-BUSYSTATUS:BUSY\r\n") << int(BusyStatus::Busy);
        QTest::newRow("out of office") << QByteArray("X-MICROSOFT-CDO-BUSYSTATUS:OOF\r\n") << int(BusyStatus::OutOfOffice);
        // TRANSP:TRANSPARENT alone gives Free.
        QTest::newRow("transparent is free") << QByteArray("TRANSP:TRANSPARENT\r\n") << int(BusyStatus::Free);
        // When both are given, the busy-status property decides, not TRANSP.
        QTest::newRow("status wins over transparency") << QByteArray("TRANSP:TRANSPARENT\r\nX-MICROSOFT-CDO-BUSYSTATUS:BUSY\r\n") << int(BusyStatus::Busy);
        // An unrecognised status word gives no status rather than an error.
        QTest::newRow("unknown word") << QByteArray("X-MICROSOFT-CDO-BUSYSTATUS:SLEEPING\r\n") << -1;
        QTest::newRow("nothing") << QByteArray() << -1;
    }

    void busyStatus()
    {
        QFETCH(QByteArray, properties);
        QFETCH(int, status);
        // The start is floating, so only the busy status varies between rows.
        const ReadResult read = readText(calendar(vevent("DTSTART:20261214T100000\r\n" + properties)));
        QVERIFY2(read.error.isEmpty(), qPrintable(read.error));
        QCOMPARE(read.events.size(), 1);
        QCOMPARE(read.events.first().busyStatus, status < 0 ? std::nullopt : std::optional(BusyStatus(status)));
    }

    // Each row gives a whole file and the number of events expected, with no error.
    void fileShapes_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("events");

        const QByteArray one = vevent("DTSTART:20261214T100000\r\n");
        QTest::newRow("no events") << calendar({}) << 0;
        // Line feeds without carriage returns are accepted as line ends.
        QTest::newRow("bare line feeds") << QByteArray(calendar(one + one)).replace("\r\n", "\n") << 2;
        // A UTF-8 byte order mark before BEGIN:VCALENDAR is skipped.
        QTest::newRow("byte order mark") << QByteArray("\xEF\xBB\xBF" + calendar(one)) << 1;
        // The VTODO is passed over; only the VEVENT counts.
        QTest::newRow("to-dos are not events") << calendar("BEGIN:VTODO\r\nSUMMARY:Call Anna\r\nEND:VTODO\r\n" + one) << 1;
        // Two VCALENDAR blocks back to back give the events of both.
        QTest::newRow("two calendars in one file") << QByteArray(calendar(one) + calendar(one)) << 2;
        // Keywords are matched without regard to case.
        QTest::newRow("lower-case keywords") << calendar("begin:vevent\r\ndtstart:20261214T100000\r\nend:vevent\r\n") << 1;
        QTest::newRow("endless rule is only stored") << calendar(vevent("DTSTART:20261214T100000\r\nRRULE:FREQ=DAILY\r\n")) << 1;
        // A COUNT of two billion seconds is within range and is only stored, so reading ends at
        // once.
        QTest::newRow("huge but valid count") << calendar(vevent("DTSTART:20261214T100000\r\nRRULE:FREQ=SECONDLY;COUNT=2000000000\r\n")) << 1;
    }

    void fileShapes()
    {
        QFETCH(QByteArray, text);
        const ReadResult read = readText(text);
        QVERIFY2(read.error.isEmpty(), qPrintable(read.error));
        QTEST(int(read.events.size()), "events");
    }

    // Each row gives a file and text its error must contain.
    void badInput_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("message");

        const QByteArray good = vevent("DTSTART:20261214T100000\r\n");
        // The message names the file by the name readText gave it.
        QTest::newRow("not a calendar") << QByteArray("Subject,Start\nBudget,2026-12-14\n") << QStringLiteral("in.ics is not an iCalendar file");
        QTest::newRow("empty file") << QByteArray() << QStringLiteral("not an iCalendar file");
        // The length 16 is passed so the zero bytes inside the literal are kept.
        QTest::newRow("binary") << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16) << QStringLiteral("not an iCalendar file");
        QTest::newRow("cut off inside an event") << calendar(good).left(calendar(good).indexOf("END:VEVENT"))
                                                 << QStringLiteral("line 4: the VEVENT that begins here never ends");
        QTest::newRow("cut off after an event") << calendar(good).left(calendar(good).indexOf("END:VCALENDAR"))
                                                << QStringLiteral("ends before END:VCALENDAR");
        QTest::newRow("month 13") << calendar(good + vevent("DTSTART:20261314T100000\r\n")) << QStringLiteral("line 9: the event's start");
        QTest::newRow("hour 25") << calendar(vevent("DTSTART:20261214T250000\r\n")) << QStringLiteral("the event's start");
        QTest::newRow("no start") << calendar(vevent("SUMMARY:When?\r\n")) << QStringLiteral("no start");
        QTest::newRow("broken alarm") << calendar(vevent("DTSTART:20261214T100000\r\nBEGIN:VALARM\r\nTRIGGER:soon\r\nEND:VALARM\r\n")) << QStringLiteral("the TRIGGER value \"soon\"");
        // A start that is not a date at all is reported with the raw value, unlike an impossible
        // date above.
        QTest::newRow("garbage start") << calendar(vevent("DTSTART:tomorrow\r\n")) << QStringLiteral("the DTSTART value \"tomorrow\" cannot be read");
        QTest::newRow("absurd end") << calendar(vevent("DTSTART:20261214T100000\r\nDTEND:99999999T999999\r\n")) << QStringLiteral("the event's end");
        // An end one day before the start is refused, not swapped.
        QTest::newRow("ends before it starts") << calendar(vevent("DTSTART:20261214T100000\r\nDTEND:20261213T100000\r\n")) << QStringLiteral("ends before it starts");
        // 31 February does not exist.
        QTest::newRow("absurd exception date") << calendar(vevent("DTSTART:20261214T100000\r\nRRULE:FREQ=DAILY\r\nEXDATE:20260231T100000\r\n")) << QStringLiteral("exception date");
        // An RRULE needs FREQ; COUNT alone is refused with the raw value.
        QTest::newRow("rule without a frequency") << calendar(vevent("DTSTART:20261214T100000\r\nRRULE:COUNT=5\r\n")) << QStringLiteral("the RRULE value \"COUNT=5\" cannot be read");
        // libical would silently wrap this to 1215752191.
        QTest::newRow("count beyond any number") << calendar(vevent("DTSTART:20261214T100000\r\nRRULE:FREQ=DAILY;COUNT=99999999999\r\n")) << QStringLiteral("COUNT out of range");
        // COUNT must be at least 1.
        QTest::newRow("count zero") << calendar(vevent("DTSTART:20261214T100000\r\nRRULE:FREQ=DAILY;COUNT=0\r\n")) << QStringLiteral("COUNT out of range");
        // libical keeps INTERVAL in a short: 4294967297 would be stored as plain FREQ=WEEKLY.
        QTest::newRow("interval beyond any number") << calendar(vevent("DTSTART:20261214T100000\r\nRRULE:FREQ=WEEKLY;INTERVAL=4294967297\r\n")) << QStringLiteral("INTERVAL out of range");
        // 40000 is more than 32767, the largest value a short can hold.
        QTest::newRow("interval beyond a short") << calendar(vevent("DTSTART:20261214T100000\r\nRRULE:FREQ=WEEKLY;INTERVAL=40000\r\n")) << QStringLiteral("INTERVAL out of range");
        // INTERVAL must be at least 1.
        QTest::newRow("interval zero") << calendar(vevent("DTSTART:20261214T100000\r\nRRULE:FREQ=WEEKLY;INTERVAL=0\r\n")) << QStringLiteral("INTERVAL out of range");
        // 30 February 2024 does not exist, though 2024 is a leap year.
        QTest::newRow("until no such day") << calendar(vevent("DTSTART:20240105T100000\r\nRRULE:FREQ=WEEKLY;UNTIL=20240230\r\n")) << QStringLiteral("ends on an impossible date");
        // Hour 25 makes the UNTIL impossible even on the real date of 29 February 2024.
        QTest::newRow("until no such time") << calendar(vevent("DTSTART:20240105T100000\r\nRRULE:FREQ=WEEKLY;UNTIL=20240229T250000Z\r\n")) << QStringLiteral("ends on an impossible date");
        // libical writes no later year, so none is read: what is read can be written back.
        QTest::newRow("after the year 3000") << calendar(vevent("DTSTART:30010105T093000\r\n")) << QStringLiteral("the date \"30010105T093000\" lies after the year 3000");
        // The year bound applies to exception dates as well as to the start.
        QTest::newRow("exception after the year 3000") << calendar(vevent("DTSTART:20261214T100000\r\nRRULE:FREQ=DAILY\r\nEXDATE:40001214T100000\r\n")) << QStringLiteral("after the year 3000");
        // libical's parser calls itself once per level: 21,000 levels would overflow the stack.
        QTest::newRow("alarms nested 21,000 deep")
            << calendar(vevent("DTSTART:20261214T100000\r\n" + QByteArray("BEGIN:VALARM\r\n").repeated(21000) + QByteArray("END:VALARM\r\n").repeated(21000)))
            << QStringLiteral("components are nested more than 16 deep");
        // Depth is limited for any component, not only for alarms inside an event.
        QTest::newRow("to-dos nested 21,000 deep")
            << calendar(QByteArray("BEGIN:VTODO\r\n").repeated(21000) + QByteArray("END:VTODO\r\n").repeated(21000))
            << QStringLiteral("nested more than 16 deep");
        QTest::newRow("Latin-1 text") << calendar(vevent("DTSTART:20261214T100000\r\nSUMMARY:Besprechung f\xFCr M\xFCller\r\n")) << QStringLiteral("line 8 is not UTF-8 text");
        // Anything after END:VCALENDAR other than another calendar is an error.
        QTest::newRow("text after the calendar") << QByteArray(calendar(good) + "<html>\r\n") << QStringLiteral("text after the end");
        // END must name the component that is open.
        QTest::newRow("mismatched end") << calendar("BEGIN:VEVENT\r\nDTSTART:20261214T100000\r\nEND:VTODO\r\n") << QStringLiteral("closes the VEVENT");
    }

    void badInput()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, message);
        const ReadResult read = readText(text);
        // Only part of the message is compared, so the wording around it can change.
        QVERIFY2(read.error.contains(message), qPrintable(read.error));
    }

    // A damaged last line is the only tolerated damage: both events are kept and one notice names
    // the line.
    void damagedLastLineIsPassedOver()
    {
        const QByteArray events = vevent("DTSTART:20261214T100000\r\n") + vevent("DTSTART:20261215T100000\r\n");
        // Only the closing keyword is changed, into one letter too many.
        const QByteArray damaged = calendar(events).replace("END:VCALENDAR", "END:VCALENDARD");
        const ReadResult read = readText(damaged);
        QVERIFY2(read.error.isEmpty(), qPrintable(read.error));
        QCOMPARE(read.events.size(), 2);
        QCOMPARE(read.notices.size(), 1);
        QVERIFY2(read.notices.first().contains(QLatin1String("\"END:VCALENDARD\" is no END:VCALENDAR")), qPrintable(read.notices.first()));
        // A file cut off inside an event is still refused whole.
        const ReadResult cut = readText(damaged.left(damaged.lastIndexOf("END:VEVENT")) + "END:VCALENDARD\r\n");
        // The second event's END:VEVENT is cut away while the damaged last line stays, so its
        // VEVENT never ends and the read fails.
        QVERIFY(!cut.error.isEmpty());
    }

    // Each case runs with a limit of 1024 bytes instead of the default.
    void oversizedInputIsRefusedInLittleMemory()
    {
        // A line or an event beyond the limit is refused as soon as the limit is passed.
        const QByteArray longLine = "DESCRIPTION:" + QByteArray(5000, 'x') + "\r\n";
        QString error = readText(calendar(vevent("DTSTART:20261214T100000\r\n" + longLine)), 1024).error;
        QVERIFY2(error.contains(QStringLiteral("line 8 is longer than 1 KB")), qPrintable(error));

        // 100 continuation lines of 60 bytes each. Each physical line is short, but unfolded they
        // come to about 6000 bytes, so the limit applies to the unfolded line.
        QByteArray folded = "DESCRIPTION:";
        for (int i = 0; i < 100; ++i)
            folded += QByteArray(60, 'y') + "\r\n ";
        // The appended line end follows the last folding space, closing the description with an
        // empty continuation.
        error = readText(calendar(vevent("DTSTART:20261214T100000\r\n" + folded + "\r\n")), 1024).error;
        QVERIFY2(error.contains(QStringLiteral("longer than")), qPrintable(error));

        QByteArray many;
        for (int i = 0; i < 100; ++i)
            many += "X-NOTE:" + QByteArray(60, 'z') + "\r\n";
        error = readText(calendar(vevent("DTSTART:20261214T100000\r\n" + many)), 1024).error;
        QVERIFY2(error.contains(QStringLiteral("line 4: the VEVENT that begins here is larger than")), qPrintable(error));
    }

    // A path in a folder that does not exist.
    void missingFile()
    {
        ical::CalendarReader reader;
        QVERIFY(!reader.open(QStringLiteral("/nonexistent/calendar.ics")));
        // The error names the path that could not be opened.
        QVERIFY(reader.errorString().contains(QStringLiteral("/nonexistent/calendar.ics")));
        // After a failed open, next() yields nothing.
        QVERIFY(!reader.next());
    }
};

QTEST_GUILESS_MAIN(CalendarReaderTest)
#include "tst_calendarreader.moc"
