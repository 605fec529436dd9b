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
    // The RRULE value ("FREQ=WEEKLY;BYDAY=MO"), empty for a single event. An UNTIL with a time of day
    // is local wall-clock time without a zone.
    QString recurrenceRule;
    QList<QDateTime> exceptionDates; // EXDATE, local
    std::optional<BusyStatus> busyStatus;
    std::optional<int> label;
    QStringList resources;
    std::optional<int> alarmMinutesBeforeStart;
    int line = 0; // where the event begins in the file it was read from

    bool operator==(const CalendarEvent &) const = default;
};

} // namespace quorv::ical
