#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QTimeZone>

struct icaltimetype;

namespace quorv::scheduler {

// The lines a series stores, split: the zone of its DTSTART line, the RRULE value and the EXDATE
// values. Folded lines are joined; other lines are ignored; an unreadable exception date is dropped.
//
// A series recurs in local wall-clock time unless it carries a zone ("DTSTART;TZID=Europe/Berlin:…",
// kept from an imported calendar): then it recurs in that zone's wall-clock time, so that it stays
// at 09:30 Berlin time across both zones' changes to and from summer time, and its UNTIL and
// exception dates are that zone's wall-clock times too. The series' start column still governs;
// the DTSTART line's value only records it.
struct RecurrenceText
{
    QByteArray timeZone;             // IANA id; empty for local wall-clock time
    QString rule;                    // "FREQ=…", empty when there is no RRULE line
    QList<QDateTime> exceptionDates; // a date-only EXDATE gives midnight of that day
    bool hasDateOnlyExceptions = false;

    static RecurrenceText parse(const QString &text);
    // The stored text: the DTSTART line of a series with a zone (its start given in local time),
    // the RRULE line, then one EXDATE line per exception date (as dates for an all-day series);
    // empty without a rule.
    QString compose(bool allDay, const QDateTime &localStart = {}) const;

    // The zone a series recurs in, invalid for local wall-clock time (also when timeZone names
    // the local zone itself or a zone the system does not know).
    QTimeZone zone() const;
    // Wall-clock times between local time and the series' zone; unchanged without one.
    QDateTime toSeriesTime(const QDateTime &local) const { return toZoneTime(local, zone()); }
    static QDateTime toZoneTime(const QDateTime &local, const QTimeZone &zone);
    static QDateTime fromZoneTime(const QDateTime &zoneTime, const QTimeZone &zone);

    // Local wall-clock time to and from libical's floating (zone-less) time.
    static icaltimetype toIcal(const QDateTime &time);
    static QDateTime fromIcal(const icaltimetype &time);
};

} // namespace quorv::scheduler
