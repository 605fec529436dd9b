#include "eventdecoder.h"

#include "eventencoder.h"
#include "icaltime.h"
#include "zonetable.h"

#include "platform/strings/stringsstore.h"

#include <QStringList>

#include <algorithm>
#include <limits>

namespace quorv::ical {

namespace {

QString text(const char *value)
{
    return value ? QString::fromUtf8(value) : QString();
}

QByteArray tzidOf(icalproperty *property)
{
    icalparameter *parameter = icalproperty_get_first_parameter(property, ICAL_TZID_PARAMETER);
    return parameter && icalparameter_get_tzid(parameter) ? QByteArray(icalparameter_get_tzid(parameter)) : QByteArray();
}

// The instant of a date/time value: in UTC, in a zone, or floating (local time, Qt::LocalTime) for a
// date, a time without a zone and a time in an unknown zone; dateOnly tells whether it was a date.
bool instantOf(icalproperty *property, icaltimetype t, const ZoneTable &zones, QDateTime *result, bool *dateOnly)
{
    QDate date;
    QTime time;
    if (!plainDateTime(t, &date, &time))
        return false;
    if (dateOnly)
        *dateOnly = t.is_date;
    if (t.is_date)
        *result = QDateTime(date, QTime(0, 0));
    else if (t.zone == icaltimezone_get_utc_timezone())
        *result = QDateTime(date, time, Qt::UTC);
    else
        *result = zones.instant(date, time, tzidOf(property));
    return result->isValid();
}

// The wall-clock time of an instant in a series' zone, or in local time when the zone is invalid.
// A floating time keeps its wall-clock time.
QDateTime wallClock(const QDateTime &instant, const QTimeZone &zone)
{
    if (instant.timeSpec() == Qt::LocalTime)
        return instant;
    const QDateTime there = zone.isValid() ? instant.toTimeZone(zone) : instant.toLocalTime();
    return QDateTime(there.date(), there.time());
}

// The local wall-clock time of a date/time value.
bool localTime(icalproperty *property, icaltimetype t, const ZoneTable &zones, QDateTime *result, bool *dateOnly)
{
    if (!instantOf(property, t, zones, result, dateOnly))
        return false;
    *result = wallClock(*result, QTimeZone());
    return result->isValid();
}

// The zone a series that starts at this instant recurs in, when it is not local time: the IANA id
// of the start's zone, "UTC" for a start in UTC; empty for local and floating times.
QByteArray seriesZoneOf(const QDateTime &startInstant)
{
    QByteArray id;
    if (startInstant.timeSpec() == Qt::UTC)
        id = "UTC";
    else if (startInstant.timeSpec() == Qt::TimeZone)
        id = startInstant.timeZone().id();
    // Asking the system for its zone reads a file each time; a run of Quorv keeps one zone.
    static const QByteArray localId = QTimeZone::systemTimeZoneId();
    return id == localId ? QByteArray() : id;
}

// The raw text of the property's value, as in the file.
QByteArray valueText(icalproperty *property)
{
    char *raw = icalproperty_get_value_as_string_r(property);
    QByteArray result(raw ? raw : "");
    icalmemory_free_buffer(raw);
    return result;
}

// A number libical would silently wrap around (COUNT is an int, INTERVAL a short) or read as "none"
// (0) is refused: the message names the part.
QByteArray numberOutOfRange(const QByteArray &rule)
{
    for (const QByteArray &part : rule.split(';')) {
        const QByteArray upper = part.trimmed().toUpper();
        const bool count = upper.startsWith("COUNT=");
        if (!count && !upper.startsWith("INTERVAL="))
            continue;
        bool ok = false;
        const qlonglong value = upper.mid(upper.indexOf('=') + 1).toLongLong(&ok);
        const qlonglong largest = count ? std::numeric_limits<int>::max() : std::numeric_limits<short>::max();
        if (!ok || value < 1 || value > largest)
            return count ? "COUNT" : "INTERVAL";
    }
    return {};
}

// The message for a date/time value that is no possible date; one after the last year a calendar
// file is read for says so.
QString impossibleDate(const char *identity, const QByteArray &text, const icaltimetype &t)
{
    // A real day and time in a year too late (2000 stands in for the year: a leap year).
    const bool realDay = QDate(2000, t.month, t.day).isValid() && (t.is_date || QTime(t.hour, t.minute, t.second).isValid());
    if (t.year > lastYear && realDay)
        return strings::text(QStringLiteral("icalYearBeyondLast")).arg(QString::fromUtf8(text.left(40))).arg(lastYear);
    return strings::text(QString::fromLatin1(identity)).arg(QString::fromUtf8(text.left(40)));
}

bool decodeRule(icalproperty *property, const ZoneTable &zones, const QTimeZone &seriesZone, QString *rule,
                QString *error)
{
    const QByteArray raw = valueText(property);
    icalrecurrencetype recurrence = icalproperty_get_rrule(property);
    if (recurrence.freq == ICAL_NO_RECURRENCE) {
        *error = strings::text(QStringLiteral("icalRuleNoFrequency")).arg(QString::fromUtf8(raw.left(80)));
        return false;
    }
    // An UNTIL in UTC becomes wall-clock time of the series, as its exception dates are.
    if (!icaltime_is_null_time(recurrence.until)) {
        // UNTIL=20240230 is no day: refused rather than kept as libical leaves it.
        QDateTime until;
        if (!instantOf(property, recurrence.until, zones, &until, nullptr)) {
            *error = impossibleDate("icalRuleImpossibleEnd", raw, recurrence.until);
            return false;
        }
        if (!recurrence.until.is_date)
            recurrence.until = wallClockTime(wallClock(until, seriesZone), false);
    }
    char *normalised = icalrecurrencetype_as_string_r(&recurrence);
    *rule = text(normalised);
    icalmemory_free_buffer(normalised);
    return true;
}

std::optional<BusyStatus> busyStatusFrom(const QByteArray &value)
{
    const QByteArray upper = value.trimmed().toUpper();
    if (upper == "FREE")
        return BusyStatus::Free;
    if (upper == "TENTATIVE")
        return BusyStatus::Tentative;
    if (upper == "BUSY" || upper == "WORKINGELSEWHERE")
        return BusyStatus::Busy;
    if (upper == "OOF")
        return BusyStatus::OutOfOffice;
    return std::nullopt;
}

// "90 min", "2 d 3 h", "45 s": how far an alarm is from the start, for a note.
QString durationText(qint64 seconds)
{
    QStringList parts;
    const qint64 days = seconds / 86400;
    const qint64 hours = seconds % 86400 / 3600;
    const qint64 minutes = seconds % 3600 / 60;
    if (days)
        parts << strings::text(QStringLiteral("icalDays")).arg(days);
    if (hours)
        parts << strings::text(QStringLiteral("icalHours")).arg(hours);
    if (minutes)
        parts << strings::text(QStringLiteral("icalMinutes")).arg(minutes);
    if (seconds % 60 || parts.isEmpty())
        parts << strings::text(QStringLiteral("icalSeconds")).arg(seconds % 60);
    return parts.join(QLatin1Char(' '));
}

// Seconds before the start at which an alarm goes off (negative: after the start); nullopt when its
// trigger cannot be read. A trigger relative to the end or at an absolute time is converted with
// the event's times.
std::optional<qint64> alarmSecondsBeforeStart(icalcomponent *alarm, const CalendarEvent &event,
                                              const ZoneTable &zones)
{
    icalproperty *property = icalcomponent_get_first_property(alarm, ICAL_TRIGGER_PROPERTY);
    if (!property)
        return std::nullopt;
    const icaltriggertype trigger = icalproperty_get_trigger(property);
    if (!icaltime_is_null_time(trigger.time)) {
        QDateTime when;
        if (!localTime(property, trigger.time, zones, &when, nullptr))
            return std::nullopt;
        return when.secsTo(event.start);
    }
    if (icaldurationtype_is_bad_duration(trigger.duration))
        return std::nullopt;
    // libical's own sum of a duration overflows an int past some 68 years.
    const icaldurationtype &d = trigger.duration;
    const qint64 length = ((qint64(d.weeks) * 7 + d.days) * 24 + d.hours) * 3600 + qint64(d.minutes) * 60 + d.seconds;
    qint64 secondsBefore = d.is_neg ? length : -length;
    icalparameter *related = icalproperty_get_first_parameter(property, ICAL_RELATED_PARAMETER);
    if (related && icalparameter_get_related(related) == ICAL_RELATED_END)
        secondsBefore -= event.start.secsTo(event.end);
    return secondsBefore;
}

// The reminder: the first alarm that goes off a whole number of minutes before the start (or at
// it) is kept exactly. An alarm after the start, one between minutes, and every further alarm
// cannot be kept; each is said in a note rather than turned into another time.
void decodeAlarms(icalcomponent *vevent, const ZoneTable &zones, CalendarEvent *event)
{
    for (icalcomponent *alarm = icalcomponent_get_first_component(vevent, ICAL_VALARM_COMPONENT); alarm;
         alarm = icalcomponent_get_next_component(vevent, ICAL_VALARM_COMPONENT)) {
        const std::optional<qint64> seconds = alarmSecondsBeforeStart(alarm, *event, zones);
        if (event->alarmMinutesBeforeStart) {
            event->notes << strings::text(QStringLiteral("icalAlarmFurther")).arg(*event->alarmMinutesBeforeStart);
        } else if (!seconds) {
            event->notes << strings::text(QStringLiteral("icalAlarmUnreadable"));
        } else if (*seconds < 0) {
            event->notes << strings::text(QStringLiteral("icalAlarmAfterStart")).arg(durationText(-*seconds));
        } else if (*seconds % 60 != 0 || *seconds / 60 > std::numeric_limits<int>::max()) {
            event->notes << strings::text(QStringLiteral("icalAlarmNotKept")).arg(durationText(*seconds));
        } else {
            event->alarmMinutesBeforeStart = int(*seconds / 60);
        }
    }
}

// libical replaces a value it cannot parse by an X-LIC-ERROR property. For the properties an event
// is made of that would silently change the event, so it is an error; other properties may be broken.
bool checkParseErrors(icalcomponent *component, QString *error)
{
    static const char *const essential[] = {"DTSTART", "DTEND", "DURATION", "RRULE", "EXDATE", "TRIGGER"};
    for (icalproperty *p = icalcomponent_get_first_property(component, ICAL_XLICERROR_PROPERTY); p;
         p = icalcomponent_get_next_property(component, ICAL_XLICERROR_PROPERTY)) {
        const QByteArray message(icalproperty_get_xlicerror(p) ? icalproperty_get_xlicerror(p) : "");
        for (const char *name : essential) {
            if (!message.contains(QByteArray(QByteArray(" ") + name + " property")))
                continue;
            const qsizetype colon = message.lastIndexOf(": ");
            const QByteArray value = colon < 0 ? QByteArray() : message.mid(colon + 2);
            *error = strings::text(QStringLiteral("icalValueUnreadable"))
                         .arg(QLatin1String(name), QString::fromUtf8(value.left(60)));
            return false;
        }
    }
    for (icalcomponent *alarm = icalcomponent_get_first_component(component, ICAL_VALARM_COMPONENT); alarm;
         alarm = icalcomponent_get_next_component(component, ICAL_VALARM_COMPONENT))
        if (!checkParseErrors(alarm, error))
            return false;
    return true;
}

} // namespace

bool checkRecurrenceLine(const QByteArray &line, QString *error)
{
    if (line.size() < 5 || qstrnicmp(line.constData(), "RRULE", 5) != 0)
        return true;
    const QByteArray rule = line.mid(line.indexOf(':') + 1).trimmed();
    const QByteArray part = numberOutOfRange(rule);
    if (part.isEmpty())
        return true;
    *error = strings::text(QStringLiteral("icalRuleNumberOutOfRange"))
                 .arg(QString::fromUtf8(rule.left(80)), QString::fromLatin1(part));
    return false;
}

bool decodeEvent(icalcomponent *vevent, const ZoneTable &zones, CalendarEvent *event, QString *error)
{
    *event = CalendarEvent{};
    if (!checkParseErrors(vevent, error))
        return false;
    icalproperty *start = icalcomponent_get_first_property(vevent, ICAL_DTSTART_PROPERTY);
    if (!start) {
        *error = strings::text(QStringLiteral("icalEventNoStart"));
        return false;
    }
    QDateTime startInstant;
    if (!instantOf(start, icalproperty_get_dtstart(start), zones, &startInstant, &event->allDay)) {
        *error = impossibleDate("icalEventImpossibleStart", valueText(start), icalproperty_get_dtstart(start));
        return false;
    }
    event->start = wallClock(startInstant, QTimeZone());
    // A series recurs in the zone of its start, so that its UNTIL and exception dates are given there.
    const QByteArray startZone = event->allDay ? QByteArray() : seriesZoneOf(startInstant);
    const QTimeZone seriesZone = startZone.isEmpty() ? QTimeZone() : QTimeZone(startZone);
    if (icalproperty *end = icalcomponent_get_first_property(vevent, ICAL_DTEND_PROPERTY)) {
        if (!localTime(end, icalproperty_get_dtend(end), zones, &event->end, nullptr)) {
            *error = impossibleDate("icalEventImpossibleEnd", valueText(end), icalproperty_get_dtend(end));
            return false;
        }
    } else if (icalproperty *duration = icalcomponent_get_first_property(vevent, ICAL_DURATION_PROPERTY)) {
        const icaldurationtype length = icalproperty_get_duration(duration);
        if (icaldurationtype_is_bad_duration(length)) {
            *error = strings::text(QStringLiteral("icalEventBadDuration"))
                         .arg(QString::fromUtf8(valueText(duration).left(40)));
            return false;
        }
        // Days and weeks are calendar days, which a change to summer time makes 23 or 25 hours long.
        const int sign = length.is_neg ? -1 : 1;
        const qint64 days = qint64(length.weeks) * 7 + length.days;
        const qint64 seconds = qint64(length.hours) * 3600 + qint64(length.minutes) * 60 + length.seconds;
        event->end = event->start.addDays(sign * days).addSecs(sign * seconds);
    } else {
        // RFC 5545: an all-day event without an end lasts its day, a timed one is an instant.
        event->end = event->allDay ? event->start.addDays(1) : event->start;
    }
    if (!event->end.isValid() || event->end < event->start) {
        *error = strings::text(QStringLiteral("icalEventEndsBeforeStart"));
        return false;
    }

    for (icalproperty *p = icalcomponent_get_first_property(vevent, ICAL_ANY_PROPERTY); p;
         p = icalcomponent_get_next_property(vevent, ICAL_ANY_PROPERTY)) {
        switch (icalproperty_isa(p)) {
        case ICAL_UID_PROPERTY: event->uid = text(icalproperty_get_uid(p)); break;
        case ICAL_SUMMARY_PROPERTY: event->summary = text(icalproperty_get_summary(p)); break;
        case ICAL_DESCRIPTION_PROPERTY: event->description = text(icalproperty_get_description(p)); break;
        case ICAL_LOCATION_PROPERTY: event->location = text(icalproperty_get_location(p)); break;
        case ICAL_RESOURCES_PROPERTY: {
            const QString resource = text(icalproperty_get_resources(p)).trimmed();
            if (!resource.isEmpty())
                event->resources << resource;
            break;
        }
        case ICAL_RRULE_PROPERTY:
            if (event->recurrenceRule.isEmpty() && !decodeRule(p, zones, seriesZone, &event->recurrenceRule, error))
                return false;
            break;
        case ICAL_EXDATE_PROPERTY: {
            QDateTime exception;
            if (!instantOf(p, icalproperty_get_exdate(p), zones, &exception, nullptr)) {
                *error = impossibleDate("icalExceptionImpossibleDate", valueText(p), icalproperty_get_exdate(p));
                return false;
            }
            event->exceptionDates << wallClock(exception, seriesZone);
            break;
        }
        case ICAL_TRANSP_PROPERTY:
            if (!event->busyStatus && icalproperty_get_transp(p) == ICAL_TRANSP_TRANSPARENT)
                event->busyStatus = BusyStatus::Free;
            break;
        case ICAL_X_PROPERTY: {
            const QByteArray name = QByteArray(icalproperty_get_x_name(p)).toUpper();
            const QByteArray value(icalproperty_get_x(p) ? icalproperty_get_x(p) : "");
            if (name == busyStatusProperty) {
                if (const auto status = busyStatusFrom(value))
                    event->busyStatus = status;
            } else if (name == labelProperty) {
                bool ok = false;
                const int label = value.trimmed().toInt(&ok);
                if (ok && label >= 0)
                    event->label = label;
            }
            break;
        }
        default: break;
        }
    }
    if (event->recurrenceRule.isEmpty())
        event->exceptionDates.clear();
    else
        event->timeZone = startZone;
    decodeAlarms(vevent, zones, event);
    return true;
}

} // namespace quorv::ical
