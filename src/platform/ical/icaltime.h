#pragma once

#include <libical/ical.h>

#include <QDateTime>
#include <QString>

namespace quorv::ical {

// Sets libical up once per process: errors are reported, never fatal.
void initialiseLibical();

// The IANA id of the local zone ("Europe/Berlin", "UTC") when its VTIMEZONE can be written, else
// empty: then times are written in UTC.
QByteArray localZoneName();

// The wall-clock fields of a local date/time (or of a date, for all-day values), without a zone.
icaltimetype wallClockTime(const QDateTime &local, bool dateOnly);
// The instant of a local date/time in UTC, marked as such.
icaltimetype utcTime(const QDateTime &local);

// libical writes no year after 3000 (it writes 00000000T000000 instead), so no later date is read
// either: every date a file is read with can be written again as itself.
inline constexpr int lastYear = 3000;

// The fields of t as a QDate/QTime pair; false when they are no real date or time of day
// (month 13, 25 o'clock) or the year is outside 1–lastYear.
bool plainDateTime(const icaltimetype &t, QDate *date, QTime *time);

} // namespace quorv::ical
