/*
 * Converts between QDateTime and libical's time struct and sets up libical once. localZoneName
 * computes its value on the first call and keeps it in a static for the rest of the process.
 * wallClockTime, utcTime and plainDateTime fill or read only the date and time fields of a null
 * time.
 */
#include "icaltime.h"

#include "zonedefinition.h"

#include <QTimeZone>

#include <mutex>

namespace quorv::ical {

void initialiseLibical()
{
    static std::once_flag once;
    // call_once makes concurrent first calls set the error mode exactly once.
    std::call_once(once, [] { icalerror_set_errors_are_fatal(0); });
}

QByteArray localZoneName()
{
    static const QByteArray name = [] {
        const QByteArray id = QTimeZone::systemTimeZoneId();
        return zoneDefinition(id).isEmpty() ? QByteArray() : writtenZoneName(id);
    }();
    return name;
}

icaltimetype wallClockTime(const QDateTime &local, bool dateOnly)
{
    // Values in another spec are converted first, so the fields are always local wall-clock time.
    const QDateTime wall = local.timeSpec() == Qt::LocalTime ? local : local.toLocalTime();
    icaltimetype t = icaltime_null_time();
    t.year = wall.date().year();
    t.month = wall.date().month();
    t.day = wall.date().day();
    if (dateOnly) {
        t.is_date = 1;
    } else {
        t.hour = wall.time().hour();
        t.minute = wall.time().minute();
        t.second = wall.time().second();
    }
    return t;
}

icaltimetype utcTime(const QDateTime &local)
{
    const QDateTime utc = local.toUTC();
    icaltimetype t = icaltime_null_time();
    t.year = utc.date().year();
    t.month = utc.date().month();
    t.day = utc.date().day();
    t.hour = utc.time().hour();
    t.minute = utc.time().minute();
    t.second = utc.time().second();
    t.zone = icaltimezone_get_utc_timezone();
    return t;
}

bool plainDateTime(const icaltimetype &t, QDate *date, QTime *time)
{
    // The outputs are assigned only after this check, but both are assigned even when the fields
    // prove invalid, for example day 31 in April.
    if (icaltime_is_null_time(t) || t.year < 1 || t.year > lastYear)
        return false;
    *date = QDate(t.year, t.month, t.day);
    *time = t.is_date ? QTime(0, 0) : QTime(t.hour, t.minute, t.second);
    return date->isValid() && time->isValid();
}

} // namespace quorv::ical
