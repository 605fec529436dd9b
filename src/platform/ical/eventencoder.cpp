/*
 * Builds a libical VEVENT from a CalendarEvent, with time zones, exceptions, reminder and a few
 * non-standard fields. encodeEvent picks the written zone once with writtenZone and hands it to
 * timeProperty for DTSTART, DTEND and each EXDATE, so all of them carry the same TZID. All-day
 * values become plain dates, and an empty zone makes them UTC. The recurrence rule is parsed again
 * so that a wall-clock UNTIL becomes UTC. Resources are left out of the component; resourceLines
 * gives them as separately escaped and folded text lines.
 */
#include "eventencoder.h"

#include "icaltime.h"
#include "zonedefinition.h"

#include <QTimeZone>

#include <QUuid>

namespace quorv::ical {

namespace {

// A value outside the four enumerators falls through to the BUSY after the switch.
const char *busyStatusText(BusyStatus status)
{
    switch (status) {
    case BusyStatus::Free: return "FREE";
    case BusyStatus::Tentative: return "TENTATIVE";
    case BusyStatus::Busy: return "BUSY";
    case BusyStatus::OutOfOffice: return "OOF";
    }
    return "BUSY";
}

// The instant of a wall-clock time of the event's series (see CalendarEvent::timeZone).
QDateTime seriesInstant(const QDateTime &wall, const CalendarEvent &event)
{
    // Without a usable series zone the value is kept with its own time spec.
    if (event.timeZone.isEmpty())
        return wall;
    const QTimeZone zone(event.timeZone);
    // Date and clock time are kept and only the zone is attached, so 09:00 stays 09:00 in the
    // series zone rather than being converted.
    return zone.isValid() ? QDateTime(wall.date(), wall.time(), zone) : wall;
}

// A time property in the zone the event is written in (a date for an all-day event), or in UTC
// where no zone can be written.
icalproperty *timeProperty(icalproperty *(*make)(icaltimetype), const QDateTime &instant, bool allDay,
                           const QByteArray &zone)
{
    // wallClockTime converts non-local values to local time first, so an all-day event gets its
    // local date with no TZID.
    if (allDay)
        return make(wallClockTime(instant, true));
    // An empty zone means no VTIMEZONE can be written (see localZoneName), so the instant is given
    // in UTC with a Z.
    if (zone.isEmpty())
        return make(utcTime(instant));
    // Most times are local times written in the local zone: no conversion for them.
    QDateTime wall = instant;
    if (zone != localZoneName())
        wall = instant.toTimeZone(QTimeZone(zone));
    else if (instant.timeSpec() != Qt::LocalTime)
        wall = instant.toLocalTime();
    // Dropping the zone gives a LocalTime value, which wallClockTime takes as it is instead of
    // converting it back to local time.
    wall = QDateTime(wall.date(), wall.time());
    icalproperty *property = make(wallClockTime(wall, false));
    // The TZID names the zone whose VTIMEZONE the file has to carry.
    icalproperty_add_parameter(property, icalparameter_new_tzid(zone.constData()));
    return property;
}

// These adapters let timeProperty take each property constructor as one function-pointer type.
icalproperty *makeDtstart(icaltimetype t) { return icalproperty_new_dtstart(t); }
icalproperty *makeDtend(icaltimetype t) { return icalproperty_new_dtend(t); }
icalproperty *makeExdate(icaltimetype t) { return icalproperty_new_exdate(t); }

icalproperty *textProperty(icalproperty *(*make)(const char *), const QString &text)
{
    return make(text.toUtf8().constData());
}

icalproperty *customProperty(const char *name, const QByteArray &value)
{
    icalproperty *property = icalproperty_new_x(value.constData());
    icalproperty_set_x_name(property, name);
    return property;
}

// An UNTIL with a time of day is stored as wall-clock time of the series; a rule of an event with a
// zone must give it in UTC.
icalproperty *ruleProperty(const QString &rule, const CalendarEvent &event)
{
    const bool allDay = event.allDay;
    // A rule that libical cannot parse gives no frequency, so null is returned and the add lambda
    // in encodeEvent writes no RRULE.
    icalrecurrencetype recurrence = icalrecurrencetype_from_string(rule.toUtf8().constData());
    if (recurrence.freq == ICAL_NO_RECURRENCE)
        return nullptr;
    // Only a timed UNTIL that is not already UTC, on a timed event, is converted; a date UNTIL and
    // all-day series keep the parsed value.
    if (!icaltime_is_null_time(recurrence.until) && !recurrence.until.is_date && !allDay
        && recurrence.until.zone != icaltimezone_get_utc_timezone()) {
        const icaltimetype u = recurrence.until;
        // Example: UNTIL=20240301T090000 in a Europe/Berlin series (UTC+1 in March) is read as
        // 09:00 Berlin and written as 20240301T080000Z.
        const QDateTime wall(QDate(u.year, u.month, u.day), QTime(u.hour, u.minute, u.second));
        // Fields that form no real date or time, such as month 13, leave the UNTIL as parsed.
        if (wall.isValid())
            recurrence.until = utcTime(seriesInstant(wall, event));
    }
    return icalproperty_new_rrule(recurrence);
}

icalcomponent *alarm(int minutesBeforeStart, const QString &summary)
{
    icalcomponent *component = icalcomponent_new(ICAL_VALARM_COMPONENT);
    icaltriggertype trigger;
    // With a null time the trigger is the duration relative to the start; for example 15 minutes
    // gives -900 seconds, written as -PT15M.
    trigger.time = icaltime_null_time();
    trigger.duration = icaldurationtype_from_int(-60 * minutesBeforeStart);
    icalcomponent_add_property(component, icalproperty_new_action(ICAL_ACTION_DISPLAY));
    icalcomponent_add_property(component, icalproperty_new_trigger(trigger));
    // A DISPLAY alarm needs a description, so an event without a summary gets "Reminder".
    icalcomponent_add_property(component,
                               textProperty(icalproperty_new_description, summary.isEmpty() ? QStringLiteral("Reminder") : summary));
    return component;
}

// Lines longer than 75 octets continue on the next line after a space, never inside a character.
QByteArray folded(const QByteArray &line)
{
    QByteArray result;
    qsizetype from = 0;
    // The first line holds 75 octets; each continuation line holds 74 because its leading space
    // counts. For example, a 100-octet line is written as 75 octets, a line break, a space and the
    // other 25.
    qsizetype room = 75;
    while (line.size() - from > room) {
        qsizetype cut = from + room;
        // Steps back while the byte at the cut is a UTF-8 continuation byte (10xxxxxx), so each
        // piece starts on the first byte of a character.
        while (cut > from && (uchar(line.at(cut)) & 0xC0) == 0x80)
            --cut;
        result += line.mid(from, cut - from) + "\r\n ";
        from = cut;
        room = 74;
    }
    return result + line.mid(from) + "\r\n";
}

QByteArray escapedText(const QString &text)
{
    QByteArray result;
    // Iterating bytes is enough because no byte of a multi-byte UTF-8 character equals these ASCII
    // characters; "Room 1, east wing" becomes "Room 1\, east wing".
    for (const char c : text.toUtf8()) {
        switch (c) {
        case '\\': result += "\\\\"; break;
        case ';': result += "\\;"; break;
        case ',': result += "\\,"; break;
        case '\n': result += "\\n"; break;
        // A CR is dropped, so a CRLF line break comes out as a single \n.
        case '\r': break;
        default: result += c;
        }
    }
    return result;
}

} // namespace

QByteArray writtenZone(const CalendarEvent &event)
{
    // A series zone is used only for a timed event and only when a VTIMEZONE exists for it;
    // otherwise the local zone is used, and that name may be empty, which means UTC.
    if (!event.allDay && !event.timeZone.isEmpty() && !zoneDefinition(event.timeZone).isEmpty())
        return writtenZoneName(event.timeZone);
    return localZoneName();
}

QByteArray resourceLines(const QStringList &resources)
{
    QByteArray lines;
    // One RESOURCES line per resource keeps each name whole.
    for (const QString &resource : resources)
        lines += folded("RESOURCES:" + escapedText(resource));
    return lines;
}

icalcomponent *encodeEvent(const CalendarEvent &event)
{
    icalcomponent *component = icalcomponent_new(ICAL_VEVENT_COMPONENT);
    auto add = [component](icalproperty *property) {
        if (property)
            icalcomponent_add_property(component, property);
    };
    // A new UID is an upper-case UUID without braces.
    const QString uid = event.uid.isEmpty() ? QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper() : event.uid;
    add(textProperty(icalproperty_new_uid, uid));
    add(icalproperty_new_dtstamp(utcTime(QDateTime::currentDateTime())));
    // The zone is computed once so that start, end and exceptions all share one TZID.
    const QByteArray zone = writtenZone(event);
    add(timeProperty(makeDtstart, event.start, event.allDay, zone));
    if (event.end.isValid())
        add(timeProperty(makeDtend, event.end, event.allDay, zone));
    if (!event.summary.isEmpty())
        add(textProperty(icalproperty_new_summary, event.summary));
    if (!event.description.isEmpty())
        add(textProperty(icalproperty_new_description, event.description));
    if (!event.location.isEmpty())
        add(textProperty(icalproperty_new_location, event.location));
    if (!event.recurrenceRule.isEmpty()) {
        add(ruleProperty(event.recurrenceRule, event));
        // EXDATEs are written only with a rule. Each one is read as wall time of the series zone
        // and then written in the written zone.
        for (const QDateTime &exception : event.exceptionDates)
            add(timeProperty(makeExdate, seriesInstant(exception, event), event.allDay, zone));
    }
    if (event.busyStatus)
        add(customProperty(busyStatusProperty, busyStatusText(*event.busyStatus)));
    if (event.label)
        add(customProperty(labelProperty, QByteArray::number(*event.label)));
    if (event.alarmMinutesBeforeStart)
        icalcomponent_add_component(component, alarm(*event.alarmMinutesBeforeStart, event.summary));
    return component;
}

} // namespace quorv::ical
