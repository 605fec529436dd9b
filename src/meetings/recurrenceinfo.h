#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

namespace quorv::meetings {

// What MEETING.RECURRENCE_INFO holds for a recurrence pattern: the RRULE and the exception dates
// as iCalendar lines in UTF-8, times as local wall-clock time without a zone:
//     RRULE:FREQ=WEEKLY;BYDAY=MO
//     EXDATE:20261221T100000
// All-day patterns give their exception dates as dates (EXDATE;VALUE=DATE:20261221).
struct RecurrenceInfo
{
    QString rule; // the RRULE value, empty for none
    QList<QDateTime> exceptionDates;

    bool isEmpty() const { return rule.isEmpty(); }
    QByteArray toText(bool allDay) const;
    // Lines it does not know are skipped; an unreadable exception date is dropped.
    static RecurrenceInfo fromText(const QByteArray &text);
};

} // namespace quorv::meetings
