#pragma once

#include "platform/calendar/occurrence.h"

#include <QDate>
#include <QList>

namespace quorv::scheduler {

class EventStorage;

// What the views ask the storage for: the chosen days may be scattered (Ctrl+click in the date
// navigator), so each run of consecutive days is asked for on its own, never the span between them.
class DayViewRange
{
public:
    // The days a view shows for a choice: the valid ones, sorted, without repeats; today when none is left.
    static QList<QDate> chosenDays(const QList<QDate> &days);
    // First and last day of each run of consecutive days, in order (the days sorted, without repeats).
    static QList<std::pair<QDate, QDate>> runsOf(const QList<QDate> &sortedDays);
    // The occurrences overlapping the days, each once, sorted by start.
    static QList<Occurrence> occurrencesOn(const EventStorage &storage, const QList<QDate> &sortedDays);
};

} // namespace quorv::scheduler
