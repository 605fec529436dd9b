#pragma once

#include <QDateTime>
#include <QString>

namespace quorv::scheduler {

// One reminder that has fallen due: the event (for a series the series' id and the occurrence's
// index) and what the reminder window shows of it.
struct Reminder
{
    qint64 eventId = 0;
    int recurrenceIndex = -1; // -1 unless a generated occurrence of a series
    QDateTime start;
    QDateTime finish;
    QString caption;
    QString location;
    // When the reminder fell due (the start less the lead time, or the end of a snooze).
    QDateTime dueAt;

    bool operator==(const Reminder &other) const = default;
};

} // namespace quorv::scheduler
