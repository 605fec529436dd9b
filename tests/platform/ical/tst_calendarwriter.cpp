/*
 * Writes events with CalendarWriter and checks the output by parsing it back with libical itself.
 * Whole-file tests open a writer on a path in a temporary folder, write events, commit and then
 * parse the file. Single-event tests parse the text from the static eventText instead.
 * describeProperty turns one property of a parsed component into a string: its value, then any
 * TZID or VALUE parameter. Parsed components are held in Component so they are freed on every path
 * out of a test. Other tests check that a failed open makes write and commit fail, and that a
 * writer dropped before commit leaves an existing file as it was.
 */
#include "platform/ical/calendarwriter.h"

#include <libical/ical.h>

#include <QDir>
#include <QFile>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QTest>

using namespace quorv;
using ical::CalendarEvent;

// Needed so CalendarEvent can serve as a QTest data column.
Q_DECLARE_METATYPE(ical::CalendarEvent)

namespace {

// All dates fall in 2026 and are in local time, which the writer puts out as Europe/Berlin.
QDateTime at(int month, int day, int hour, int minute = 0)
{
    return QDateTime(QDate(2026, month, day), QTime(hour, minute));
}

// The end is the start plus the given minutes: 60 by default, so 10:00 ends at 11:00.
CalendarEvent meetingAt(const QDateTime &start, int minutes = 60)
{
    CalendarEvent event;
    event.summary = QStringLiteral("Budget review");
    event.start = start;
    event.end = start.addSecs(60 * minutes);
    return event;
}

// Passing this to unique_ptr makes every parsed component freed with icalcomponent_free when the
// Component goes out of scope.
struct ComponentDeleter
{
    void operator()(icalcomponent *c) const { icalcomponent_free(c); }
};
using Component = std::unique_ptr<icalcomponent, ComponentDeleter>;

// An unreadable file gives an empty array, which the checks that follow then reject.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The value of a property as libical reads it, with its TZID or VALUE parameter if any.
QString describeProperty(icalcomponent *component, const QByteArray &name)
{
    // For a name libical does not know, the kind is ICAL_NO_PROPERTY. The loop then walks the
    // X-properties and matches each by its exact name.
    const icalproperty_kind kind = icalproperty_string_to_kind(name.constData());
    for (icalproperty *p = icalcomponent_get_first_property(component, kind == ICAL_NO_PROPERTY ? ICAL_X_PROPERTY : kind); p;
         p = icalcomponent_get_next_property(component, kind == ICAL_NO_PROPERTY ? ICAL_X_PROPERTY : kind)) {
        // The X-property name is compared with the exact bytes of name.
        if (kind == ICAL_NO_PROPERTY && QByteArray(icalproperty_get_x_name(p)) != name)
            continue;
        icalvalue *value = icalproperty_get_value(p);
        // Text values are read with get_text so their escapes are undone. This lets a comma or
        // newline be compared with the original text, whereas the string form of other values
        // keeps the iCalendar spelling.
        QString result = QString::fromUtf8(icalvalue_isa(value) == ICAL_TEXT_VALUE ? icalvalue_get_text(value)
                                                                                     : icalproperty_get_value_as_string(p));
        if (icalparameter *tzid = icalproperty_get_first_parameter(p, ICAL_TZID_PARAMETER))
            result += QStringLiteral(" TZID=") + QString::fromUtf8(icalparameter_get_tzid(tzid));
        if (icalparameter *type = icalproperty_get_first_parameter(p, ICAL_VALUE_PARAMETER))
            result += QStringLiteral(" VALUE=") + QString::fromUtf8(icalparameter_enum_to_string(icalparameter_get_value(type)));
        // Only the first property of that name is described.
        return result;
    }
    // Returned when the property is absent, which the tests use to check that an empty field is
    // left out.
    return QStringLiteral("(none)");
}

} // namespace

// Written calendars as libical itself reads them back.
class CalendarWriterTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void calendarHasVersionProductAndLocalZone()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("empty.ics"));
        ical::CalendarWriter writer(QStringLiteral("-//Test//Test//EN"));
        // An empty calendar still has to commit, with the zone definition included.
        QVERIFY2(writer.open(path) && writer.commit(), qPrintable(writer.errorString()));

        Component calendar(icalparser_parse_string(readAll(path).constData()));
        QVERIFY(calendar);
        QCOMPARE(icalcomponent_isa(calendar.get()), ICAL_VCALENDAR_COMPONENT);
        QCOMPARE(describeProperty(calendar.get(), "VERSION"), QStringLiteral("2.0"));
        QCOMPARE(describeProperty(calendar.get(), "PRODID"), QStringLiteral("-//Test//Test//EN"));
        // Nothing was written, so there is no VEVENT.
        QCOMPARE(icalcomponent_count_components(calendar.get(), ICAL_VEVENT_COMPONENT), 0);
        icalcomponent *zone = icalcomponent_get_first_component(calendar.get(), ICAL_VTIMEZONE_COMPONENT);
        QVERIFY(zone);
        // Other calendar programs look the zone up by its Olson name.
        QCOMPARE(describeProperty(zone, "TZID"), QStringLiteral("Europe/Berlin"));
        // Both observances must be there, or one season's offset would be missing.
        QVERIFY(icalcomponent_count_components(zone, ICAL_XSTANDARD_COMPONENT) > 0);
        QVERIFY(icalcomponent_count_components(zone, ICAL_XDAYLIGHT_COMPONENT) > 0);
        // The zone it defines gives Berlin's offsets in winter and in summer.
        icaltimezone *defined = icaltimezone_new();
        QVERIFY(icaltimezone_set_component(defined, icalcomponent_new_clone(zone)));
        icaltimetype winter = icaltime_from_string("20270115T120000");
        icaltimetype summer = icaltime_from_string("20270715T120000");
        int isDaylight = 0;
        // Offsets are in seconds: 3600 is UTC+1 in January and 7200 is UTC+2 in July.
        QCOMPARE(icaltimezone_get_utc_offset(defined, &winter, &isDaylight), 3600);
        QCOMPARE(icaltimezone_get_utc_offset(defined, &summer, &isDaylight), 7200);
        // The second argument frees the zone structure itself as well as its contents.
        icaltimezone_free(defined, 1);
    }

    // Each row gives an event, the property to look up and its expected description.
    void eventProperties_data()
    {
        QTest::addColumn<CalendarEvent>("event");
        QTest::addColumn<QByteArray>("property");
        QTest::addColumn<QString>("expected");

        // A 90-minute meeting from 10:00, so DTEND is 11:30.
        const CalendarEvent plain = meetingAt(at(12, 14, 10), 90);
        QTest::newRow("start in the local zone") << plain << QByteArray("DTSTART") << QStringLiteral("20261214T100000 TZID=Europe/Berlin");
        QTest::newRow("end in the local zone") << plain << QByteArray("DTEND") << QStringLiteral("20261214T113000 TZID=Europe/Berlin");
        QTest::newRow("summer time start") << meetingAt(at(7, 1, 9)) << QByteArray("DTSTART") << QStringLiteral("20260701T090000 TZID=Europe/Berlin");
        QTest::newRow("summary") << plain << QByteArray("SUMMARY") << QStringLiteral("Budget review");
        // An empty location is left out rather than written empty.
        QTest::newRow("no location, no line") << plain << QByteArray("LOCATION") << QStringLiteral("(none)");
        QTest::newRow("no alarm, no busy status") << plain << QByteArray("X-MICROSOFT-CDO-BUSYSTATUS") << QStringLiteral("(none)");

        CalendarEvent allDay = meetingAt(at(12, 24, 0));
        allDay.allDay = true;
        allDay.end = at(12, 26, 0);
        QTest::newRow("all-day start is a date") << allDay << QByteArray("DTSTART") << QStringLiteral("20261224 VALUE=DATE");
        // The end stays exclusive: an event covering 24 and 25 December ends on the 26th.
        QTest::newRow("all-day end is the day after") << allDay << QByteArray("DTEND") << QStringLiteral("20261226 VALUE=DATE");

        CalendarEvent text = plain;
        text.description = QStringLiteral("Agenda:\n1. Numbers; 2. Plans, dates");
        text.location = QStringLiteral("Berlin, Haus 2");
        // The expected value is the original text, so the newline, semicolon and comma must
        // survive escaping on write and unescaping on read.
        QTest::newRow("description with a line break and separators") << text << QByteArray("DESCRIPTION") << text.description;
        QTest::newRow("location with a comma") << text << QByteArray("LOCATION") << text.location;

        CalendarEvent weekly = plain;
        weekly.recurrenceRule = QStringLiteral("FREQ=WEEKLY;UNTIL=20270301T100000;BYDAY=MO");
        weekly.exceptionDates = {at(12, 21, 10)};
        // An UNTIL with a time goes out in UTC, as RFC 5545 asks of a rule with a zoned start.
        QTest::newRow("rule until in UTC") << weekly << QByteArray("RRULE") << QStringLiteral("FREQ=WEEKLY;UNTIL=20270301T090000Z;BYDAY=MO");
        // An exception date carries the zone of the start, not UTC.
        QTest::newRow("exception date in the local zone") << weekly << QByteArray("EXDATE") << QStringLiteral("20261221T100000 TZID=Europe/Berlin");
        CalendarEvent counted = plain;
        counted.recurrenceRule = QStringLiteral("FREQ=MONTHLY;COUNT=12;BYSETPOS=-1;BYDAY=FR");
        // The expected order of the rule parts is libical's string form, which places BYDAY before
        // BYSETPOS.
        QTest::newRow("rule with a count") << counted << QByteArray("RRULE") << QStringLiteral("FREQ=MONTHLY;COUNT=12;BYDAY=FR;BYSETPOS=-1");

        const QList<std::pair<ical::BusyStatus, QString>> statuses = {{ical::BusyStatus::Free, QStringLiteral("FREE")},
                                                                      {ical::BusyStatus::Tentative, QStringLiteral("TENTATIVE")},
                                                                      {ical::BusyStatus::Busy, QStringLiteral("BUSY")},
                                                                      {ical::BusyStatus::OutOfOffice, QStringLiteral("OOF")}};
        // One row per status; the row name takes the status word.
        for (const auto &[status, name] : statuses) {
            CalendarEvent busy = plain;
            busy.busyStatus = status;
            QTest::addRow("busy status %s", qPrintable(name)) << busy << QByteArray("X-MICROSOFT-CDO-BUSYSTATUS") << name;
        }
        CalendarEvent labelled = plain;
        labelled.label = 7;
        // The label goes out as an X-property holding the plain number.
        QTest::newRow("label") << labelled << QByteArray("X-QUORV-LABEL") << QStringLiteral("7");

        CalendarEvent room = plain;
        room.resources = {QStringLiteral("Room 1, east wing")};
        // An unescaped comma would make two rooms of one.
        QTest::newRow("room with a comma") << room << QByteArray("RESOURCES") << QStringLiteral("Room 1, east wing");
        room.resources = {QStringLiteral("Переговорная комната на третьем этаже, у окна, рядом с кухней")};
        // This name is long enough to need folding, and the comparison shows the folds are undone
        // into the same text.
        QTest::newRow("long room name folded") << room << QByteArray("RESOURCES") << room.resources.first();

        CalendarEvent russian = plain;
        russian.summary = QStringLiteral("Совещание по итогам квартала: бюджет, сроки, ответственные — и ещё раз бюджет");
        // A long summary of multibyte letters, to test folding at character boundaries.
        QTest::newRow("long UTF-8 summary folded") << russian << QByteArray("SUMMARY") << russian.summary;
    }

    void eventProperties()
    {
        QFETCH(CalendarEvent, event);
        QFETCH(QByteArray, property);
        QFETCH(QString, expected);

        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("event.ics"));
        ical::CalendarWriter writer(QStringLiteral("-//Test//Test//EN"));
        QVERIFY(writer.open(path));
        QVERIFY(writer.write(event));
        // The error string is printed only when the commit fails.
        QVERIFY2(writer.commit(), qPrintable(writer.errorString()));

        const QByteArray text = readAll(path);
        // Folding never cuts a character in two, and no line is longer than 75 octets.
        QStringDecoder decoder(QStringDecoder::Utf8);
        const QString decoded = decoder(text);
        QVERIFY(!decoder.hasError());
        // Splitting on line feeds leaves each line's carriage return, so 76 bytes is 75 octets of
        // content plus the CR.
        for (const QByteArray &line : text.split('\n'))
            QVERIFY2(line.size() <= 76, line.constData());

        // The whole file is parsed, so the VEVENT is looked up inside the VCALENDAR.
        Component calendar(icalparser_parse_string(text.constData()));
        QVERIFY(calendar);
        icalcomponent *vevent = icalcomponent_get_first_component(calendar.get(), ICAL_VEVENT_COMPONENT);
        QVERIFY(vevent);
        QCOMPARE(describeProperty(vevent, property), expected);
        // Every event gets a UID even though none was set on it.
        QVERIFY(!describeProperty(vevent, "UID").isEmpty());
        // The trailing Z shows DTSTAMP is written in UTC.
        QVERIFY(describeProperty(vevent, "DTSTAMP").endsWith(u'Z'));
    }

    void alarmIsADisplayReminderBeforeTheStart()
    {
        CalendarEvent event = meetingAt(at(12, 14, 10));
        event.alarmMinutesBeforeStart = 15;
        // eventText gives the text of the VEVENT alone, so parsing yields the VEVENT itself, not a
        // calendar.
        Component vevent(icalparser_parse_string(ical::CalendarWriter::eventText(event).constData()));
        QVERIFY(vevent);
        icalcomponent *alarm = icalcomponent_get_first_component(vevent.get(), ICAL_VALARM_COMPONENT);
        QVERIFY(alarm);
        QCOMPARE(describeProperty(alarm, "ACTION"), QStringLiteral("DISPLAY"));
        // 15 minutes before the start is written as a negative duration related to the start.
        QCOMPARE(describeProperty(alarm, "TRIGGER"), QStringLiteral("-PT15M"));
        // The reminder's text is the event's summary.
        QCOMPARE(describeProperty(alarm, "DESCRIPTION"), QStringLiteral("Budget review"));
    }

    void eachEventGetsItsOwnUid()
    {
        const CalendarEvent event = meetingAt(at(12, 14, 10));
        Component first(icalparser_parse_string(ical::CalendarWriter::eventText(event).constData()));
        Component second(icalparser_parse_string(ical::CalendarWriter::eventText(event).constData()));
        QVERIFY(first && second);
        // The same event, with no UID of its own, written twice gives two different UIDs.
        QVERIFY(describeProperty(first.get(), "UID") != describeProperty(second.get(), "UID"));
    }

    void failedWriteLeavesNoFileBehind()
    {
        QTemporaryDir folder;
        QFile plainFile(folder.filePath(QStringLiteral("plain.txt")));
        QVERIFY(plainFile.open(QIODevice::WriteOnly));
        plainFile.close();
        ical::CalendarWriter writer(QStringLiteral("-//Test//Test//EN"));
        // A folder that is a file cannot take the calendar, even for root.
        QVERIFY(!writer.open(folder.filePath(QStringLiteral("plain.txt/out.ics"))));
        // The error names the path that could not be opened.
        QVERIFY(writer.errorString().contains(QStringLiteral("plain.txt/out.ics")));
        // After a failed open, write and commit both fail rather than write elsewhere.
        QVERIFY(!writer.write(meetingAt(at(12, 14, 10))));
        QVERIFY(!writer.commit());
    }

    void existingFileStaysUntilTheNewOneIsComplete()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("calendar.ics"));
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("the old calendar");
        old.close();
        {
            ical::CalendarWriter writer(QStringLiteral("-//Test//Test//EN"));
            QVERIFY(writer.open(path));
            QVERIFY(writer.write(meetingAt(at(12, 14, 10))));
            // Dropped before commit: an export that stopped halfway.
        }
        // The old content is untouched because no commit happened.
        QCOMPARE(readAll(path), QByteArray("the old calendar"));
        // No partial or temporary file is left next to the calendar.
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList{QStringLiteral("calendar.ics")});

        ical::CalendarWriter writer(QStringLiteral("-//Test//Test//EN"));
        QVERIFY(writer.open(path));
        QVERIFY(writer.write(meetingAt(at(12, 14, 10))));
        // Only commit replaces the old file with the complete new one.
        QVERIFY(writer.commit());
        QVERIFY(readAll(path).startsWith("BEGIN:VCALENDAR"));
        // eventCount counts the events written through this writer.
        QCOMPARE(writer.eventCount(), 1);
    }
};

QTEST_GUILESS_MAIN(CalendarWriterTest)
#include "tst_calendarwriter.moc"
