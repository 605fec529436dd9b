/*
 * Checks that recurring series read from iCalendar text keep their time zone. It compares three
 * expansions of the same series over 2026, all in UTC. The first is libical's own expansion of the
 * source text. The second is the scheduler's RecurrenceExpander working from the row the import
 * stored in MEETING. The third is libical reading the file exported from that row. The exported
 * file is then imported into a second fixture, so the stored RECURRENCE_INFO can also be compared
 * as text. A separate test checks that a meeting inserted directly is exported with the system
 * zone as its TZID and as a VTIMEZONE.
 */
#include "exchangefixture.h"

#include "meetings/calendarexport.h"
#include "meetings/calendarimport.h"
#include "platform/calendar/recurrenceexpander.h"

#include <libical/ical.h>

#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>

using namespace quorv;

namespace {

// The year the series run through: both changes to and from summer time in Europe and America.
const QDateTime yearStart(QDate(2026, 1, 1), QTime(0, 0), Qt::UTC);
// The bound is exclusive. libicalOccurrences stops at the first occurrence at or after it, and the
// same two bounds, turned into local time, limit the expander.
const QDateTime yearEnd(QDate(2027, 1, 1), QTime(0, 0), Qt::UTC);

struct ComponentDeleter
{
    // Frees the parsed calendar together with every component nested in it.
    void operator()(icalcomponent *c) const { icalcomponent_free(c); }
};
using Component = std::unique_ptr<icalcomponent, ComponentDeleter>;

struct ZoneDeleter
{
    // The 1 tells icaltimezone_free to release the zone object itself as well as its contents.
    void operator()(icaltimezone *z) const { icaltimezone_free(z, 1); }
};
using OwnZone = std::unique_ptr<icaltimezone, ZoneDeleter>;

// Reads the fields of t exactly as they stand and ignores its zone, so callers convert to UTC
// first.
QDateTime utcOf(icaltimetype t)
{
    return QDateTime(QDate(t.year, t.month, t.day), QTime(t.hour, t.minute, t.second), Qt::UTC);
}

// The occurrences of the first VEVENT of a calendar text as libical alone expands them, in UTC,
// with the zones the file defines (or libical's own, for a TZID the file does not define). A
// floating time is taken in the process's local zone.
QList<QDateTime> libicalOccurrences(const QByteArray &text)
{
    // A text that does not parse gives an empty list, which then fails the caller's size check.
    Component calendar(icalparser_parse_string(text.constData()));
    if (!calendar)
        return {};
    // Each VTIMEZONE is cloned into a zone owned here. This lets a TZID such as "W. Europe custom"
    // resolve to the file's own definition before the built-in database is tried.
    std::vector<OwnZone> defined;
    for (icalcomponent *c = icalcomponent_get_first_component(calendar.get(), ICAL_VTIMEZONE_COMPONENT); c;
         c = icalcomponent_get_next_component(calendar.get(), ICAL_VTIMEZONE_COMPONENT)) {
        OwnZone zone(icaltimezone_new());
        icaltimezone_set_component(zone.get(), icalcomponent_new_clone(c));
        defined.push_back(std::move(zone));
    }
    icalcomponent *event = icalcomponent_get_first_component(calendar.get(), ICAL_VEVENT_COMPONENT);
    icalproperty *start = icalcomponent_get_first_property(event, ICAL_DTSTART_PROPERTY);
    icaltimetype dtstart = icalproperty_get_dtstart(start);
    icaltimezone *zone = nullptr;
    // A DTSTART without a TZID leaves zone null, which is the case for both UTC and floating
    // times.
    if (icalparameter *tzid = icalproperty_get_first_parameter(start, ICAL_TZID_PARAMETER)) {
        const QByteArray name(icalparameter_get_tzid(tzid));
        for (const OwnZone &z : defined)
            if (name == icaltimezone_get_tzid(z.get()))
                zone = z.get();
        if (!zone)
            zone = icaltimezone_get_builtin_timezone(name.constData());
    }
    QSet<QDateTime> excluded;
    for (icalproperty *p = icalcomponent_get_first_property(event, ICAL_EXDATE_PROPERTY); p;
         p = icalcomponent_get_next_property(event, ICAL_EXDATE_PROPERTY)) {
        icaltimetype t = icalproperty_get_exdate(p);
        // EXDATEs are converted with the DTSTART zone so they compare equal to converted
        // occurrences; with no zone their fields are read unconverted.
        if (t.zone != icaltimezone_get_utc_timezone() && zone)
            icaltimezone_convert_time(&t, zone, icaltimezone_get_utc_timezone());
        excluded.insert(utcOf(t));
    }
    const icalrecurrencetype rule = icalproperty_get_rrule(icalcomponent_get_first_property(event, ICAL_RRULE_PROPERTY));
    // The iterator yields wall times in the DTSTART zone. For the Berlin rows, 09:30 stays 09:30
    // across the change to summer time, so conversion gives 08:30 UTC in January and 07:30 UTC
    // from April.
    icalrecur_iterator *iterator = icalrecur_iterator_new(rule, dtstart);
    QList<QDateTime> occurrences;
    for (icaltimetype t = icalrecur_iterator_next(iterator); !icaltime_is_null_time(t); t = icalrecur_iterator_next(iterator)) {
        QDateTime utc;
        if (dtstart.zone == icaltimezone_get_utc_timezone()) {
            utc = utcOf(t);
        } else if (zone) {
            icaltimezone_convert_time(&t, zone, icaltimezone_get_utc_timezone());
            utc = utcOf(t);
        } else {
            // A QDateTime built without a zone is local time, so floating occurrences turn into
            // UTC according to the zone the process runs in.
            utc = QDateTime(QDate(t.year, t.month, t.day), QTime(t.hour, t.minute, t.second)).toUTC();
        }
        // Series without COUNT or UNTIL never end on their own, so this bound is what stops the
        // loop for them.
        if (utc >= yearEnd)
            break;
        // An excluded start is dropped but still counted by the rule. The first Berlin row
        // therefore yields 43 occurrences from COUNT=44, since 6 April is its fourteenth Monday.
        if (!excluded.contains(utc))
            occurrences << utc;
    }
    icalrecur_iterator_free(iterator);
    return occurrences;
}

// The occurrences of the one series of a database as the calendar shows them, in UTC.
QList<QDateTime> storedOccurrences(data::Connection &connection, QString *recurrenceInfo)
{
    QSqlQuery query(connection.database());
    // Takes the first row with EVENT_TYPE 1, as each test imports a single series. A failed query
    // or no row gives an empty list and leaves recurrenceInfo untouched.
    if (!query.exec(QStringLiteral("SELECT START, RECURRENCE_INFO FROM MEETING WHERE EVENT_TYPE = 1")) || !query.next())
        return {};
    *recurrenceInfo = query.value(1).toString();
    const QVariant value = query.value(0);
    // START can arrive either as a QDateTime or as stored text, and the text is parsed with the
    // storage helper.
    const QDateTime start = value.typeId() == QMetaType::QDateTime ? value.toDateTime() : data::dateTimeFromStorage(value.toString());
    const scheduler::RecurrenceExpander expander(*recurrenceInfo, start);
    QList<QDateTime> occurrences;
    // The expander works in local time. The UTC year bounds are therefore turned local and each
    // instance turned back to UTC, which keeps results comparable whatever zone the process uses.
    for (const auto &instance : expander.instancesStartingIn(yearStart.toLocalTime(), yearEnd.toLocalTime()))
        occurrences << instance.start.toUTC();
    return occurrences;
}

QByteArray calendarOf(const QByteArray &body)
{
    return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Elsewhere//EN\r\n" + body + "END:VCALENDAR\r\n";
}

// libical's own definition of a zone, under another name, as programs that name their zones
// themselves write it.
QByteArray renamedDefinition(const char *zone, const QByteArray &name)
{
    // The built-in component is cloned so that renaming its TZID leaves libical's own definition
    // alone. Both the copy and the caller-owned string buffer are freed before returning.
    icalcomponent *copy = icalcomponent_new_clone(icaltimezone_get_component(icaltimezone_get_builtin_timezone(zone)));
    icalproperty_set_tzid(icalcomponent_get_first_property(copy, ICAL_TZID_PROPERTY), name.constData());
    char *text = icalcomponent_as_ical_string_r(copy);
    const QByteArray result(text);
    icalmemory_free_buffer(text);
    icalcomponent_free(copy);
    return result;
}

QByteArray series(const QByteArray &start, const QByteArray &end, const QByteArray &more = {})
{
    // Every row shares this UID and summary. Start and end get CRLF appended here, while more must
    // bring its own line endings.
    return "BEGIN:VEVENT\r\nUID:series@elsewhere\r\nDTSTAMP:20260101T000000Z\r\n" + start + "\r\n" + end +
           "\r\nSUMMARY:Stand-up\r\n" + more + "END:VEVENT\r\n";
}

} // namespace

// Series from other calendar programs keep the zone they were made in: the occurrences the
// calendar shows, and those of the file Quorv exports, are the ones libical finds in the original,
// whatever the zone the program runs in (the suite runs this test in Berlin, UTC and Moscow).
class ExchangeZonesTest : public QObject
{
    Q_OBJECT

    test::MeetingFixture first;
    // Receives the exported file, so the round trip ends in a database separate from the one that
    // produced it.
    test::MeetingFixture second;
    // Created once for the test object, so original.ics and exported.ics are overwritten by each
    // data row.
    QTemporaryDir folder;

private Q_SLOTS:
    void init()
    {
        QUORV_MEETING_FIXTURE_INIT(first);
        QUORV_MEETING_FIXTURE_INIT(second);
    }

    void cleanup()
    {
        first.tearDown();
        second.tearDown();
    }

    void seriesKeepTheirZone_data()
    {
        QTest::addColumn<QByteArray>("calendar");

        QTest::newRow("Europe/Berlin by name, with an exception after the change")
            << calendarOf(series("DTSTART;TZID=Europe/Berlin:20260105T093000", "DTEND;TZID=Europe/Berlin:20260105T100000",
                                 "RRULE:FREQ=WEEKLY;COUNT=44\r\nEXDATE;TZID=Europe/Berlin:20260406T093000\r\n"));
        // Berlin's rules under a TZID that libical's database does not hold, so correct times can
        // only come from the VTIMEZONE in the file.
        QTest::newRow("Europe/Berlin under the file's own name")
            << calendarOf(renamedDefinition("Europe/Berlin", "W. Europe custom") +
                          series("DTSTART;TZID=W. Europe custom:20260105T093000", "DTEND;TZID=W. Europe custom:20260105T100000",
                                 "RRULE:FREQ=WEEKLY;BYDAY=MO,TH;UNTIL=20261215T083000Z\r\n"));
        QTest::newRow("America/New_York, monthly on the second Tuesday")
            << calendarOf(series("DTSTART;TZID=America/New_York:20260113T170000", "DTEND;TZID=America/New_York:20260113T180000",
                                 "RRULE:FREQ=MONTHLY;BYDAY=2TU\r\n"));
        QTest::newRow("America/New_York, daily")
            << calendarOf(series("DTSTART;TZID=America/New_York:20260301T080000", "DTEND;TZID=America/New_York:20260301T083000",
                                 "RRULE:FREQ=DAILY;COUNT=250\r\n"));
        QTest::newRow("Asia/Kolkata")
            << calendarOf(series("DTSTART;TZID=Asia/Kolkata:20260105T143000", "DTEND;TZID=Asia/Kolkata:20260105T150000",
                                 "RRULE:FREQ=WEEKLY;INTERVAL=2\r\n"));
        QTest::newRow("UTC")
            << calendarOf(series("DTSTART:20260105T083000Z", "DTEND:20260105T090000Z", "RRULE:FREQ=WEEKLY;BYDAY=MO,WE\r\n"));
        // Floating times carry no zone, so both expansions follow the process's local zone. This
        // is the row whose UTC values change between runs in different zones.
        QTest::newRow("floating")
            << calendarOf(series("DTSTART:20260105T093000", "DTEND:20260105T100000", "RRULE:FREQ=WEEKLY;COUNT=44\r\n"));
    }

    void seriesKeepTheirZone()
    {
        QFETCH(QByteArray, calendar);
        const QList<QDateTime> expected = libicalOccurrences(calendar);
        // Guards against libical failing to parse or expand the text, since an empty expected list
        // could be matched by an import that stored nothing.
        QVERIFY(expected.size() >= 12);

        const QString original = folder.filePath(QStringLiteral("original.ics"));
        QVERIFY(test::writeFile(original, calendar));
        QString error;
        QVERIFY2(meetings::importCalendar(*first.connection, original, meetings::ImportMode::Add, {}, &error), qPrintable(error));
        QString stored;
        QCOMPARE(storedOccurrences(*first.connection, &stored), expected);

        // The exported file, read by libical alone, gives the same occurrences.
        const QString exported = folder.filePath(QStringLiteral("exported.ics"));
        QVERIFY2(meetings::exportCalendar(*first.connection, exported, {}, &error), qPrintable(error));
        const QByteArray written = test::readFile(exported);
        QCOMPARE(libicalOccurrences(written), expected);
        // Every TZID the file uses, it defines.
        for (const QByteArray &line : written.split('\n')) {
            // Each property line with a TZID parameter yields the text between ";TZID=" (6
            // characters) and the next colon. That name must then appear as the TZID line of a
            // VTIMEZONE.
            const qsizetype at = line.indexOf(";TZID=");
            if (at < 0)
                continue;
            const QByteArray tzid = line.mid(at + 6, line.indexOf(':', at) - at - 6);
            QVERIFY2(written.contains(QByteArray("\nTZID:" + tzid + "\r\n")), tzid.constData());
        }

        // And read back into another database, it is the same series again.
        QVERIFY2(meetings::importCalendar(*second.connection, exported, meetings::ImportMode::Add, {}, &error), qPrintable(error));
        QString restored;
        QCOMPARE(storedOccurrences(*second.connection, &restored), expected);
        // Comparing the stored text shows that export and re-import keep the recurrence
        // description itself, not only the dates it produces.
        QCOMPARE(restored, stored);
    }

    void meetingsMadeHereCarryTheLocalZone()
    {
        // START and FINISH are stored as wall-clock text with no zone attached.
        first.insert(QStringLiteral("INSERT INTO MEETING (MEET_SUBJECT, START, FINISH) VALUES (?, ?, ?)"),
                     {QStringLiteral("Budget review"), QStringLiteral("2026-12-14 10:00:00"), QStringLiteral("2026-12-14 11:00:00")});
        const QString exported = folder.filePath(QStringLiteral("local.ics"));
        QString error;
        QVERIFY2(meetings::exportCalendar(*first.connection, exported, {}, &error), qPrintable(error));
        const QByteArray written = test::readFile(exported);
        const QByteArray local = QTimeZone::systemTimeZoneId();
        // A system zone reported as Etc/UTC is expected in the file under the name UTC.
        const QByteArray name = local == "Etc/UTC" ? QByteArray("UTC") : local;
        // 10:00 is written unchanged, with the system zone's name as the TZID parameter.
        QVERIFY2(written.contains(QByteArray("DTSTART;TZID=" + name + ":20261214T100000\r\n")), written.constData());
        QVERIFY2(written.contains(QByteArray("BEGIN:VTIMEZONE\r\nTZID:" + name + "\r\n")), written.constData());
    }
};

QTEST_GUILESS_MAIN(ExchangeZonesTest)
#include "tst_exchangezones.moc"
