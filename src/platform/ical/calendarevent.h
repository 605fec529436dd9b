#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace quorv::ical {

// How the time of an event shows in a free/busy view.
enum class BusyStatus { Free, Tentative, Busy, OutOfOffice };

// One calendar event as an iCalendar file carries it. Times are local wall-clock times; an all-day
// event starts at midnight of its first day and ends at midnight after its last.
struct CalendarEvent
{
    QString uid; // empty: the writer makes a new one
    QString summary;
    QString description;
    QString location;
    QDateTime start;
    QDateTime end;
    bool allDay = false;
    // The IANA id of the zone a series recurs in ("Europe/Berlin", "UTC"); empty for a series in
    // local wall-clock time (also one that was floating in the file) and for a single event.
    QByteArray timeZone;
    // The RRULE value ("FREQ=WEEKLY;BYDAY=MO"), empty for a single event. An UNTIL with a time of day
    // is wall-clock time of the series (see timeZone) without a zone.
    QString recurrenceRule;
    QList<QDateTime> exceptionDates; // EXDATE, wall-clock time of the series
    std::optional<BusyStatus> busyStatus;
    std::optional<int> label;
    QStringList resources;
    std::optional<int> alarmMinutesBeforeStart;
    int line = 0;      // where the event begins in the file it was read from
    QStringList notes; // what of the file's event could not be kept (a second alarm, …)

    bool operator==(const CalendarEvent &) const = default;
};

} // namespace quorv::ical
