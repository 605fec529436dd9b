#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

struct icaltimetype;

namespace quorv::scheduler {

// The lines a series stores, split: the RRULE value and the EXDATE values. Folded lines are
// joined; other lines are ignored; an unreadable exception date is dropped.
struct RecurrenceText
{
    QString rule;                    // "FREQ=…", empty when there is no RRULE line
    QList<QDateTime> exceptionDates; // a date-only EXDATE gives midnight of that day
    bool hasDateOnlyExceptions = false;

    static RecurrenceText parse(const QString &text);
    // The stored text: the RRULE line, then one EXDATE line per exception date (as dates for an
    // all-day series); empty without a rule.
    QString compose(bool allDay) const;

    // Local wall-clock time to and from libical's floating (zone-less) time.
    static icaltimetype toIcal(const QDateTime &time);
    static QDateTime fromIcal(const icaltimetype &time);
};

} // namespace quorv::scheduler
