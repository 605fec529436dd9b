/*
 * Turns a view's chosen days into the occurrences it shows. chosenDays cleans the choice, runsOf
 * groups sorted days into runs of consecutive days, and occurrencesOn asks the storage once per
 * run and merges the answers. occurrencesOn expects days already passed through chosenDays,
 * because runsOf relies on their order.
 */
#include "dayviewrange.h"

#include "platform/calendar/eventstorage.h"

#include <QSet>

#include <algorithm>

namespace quorv::scheduler {

QList<QDate> DayViewRange::chosenDays(const QList<QDate> &days)
{
    QList<QDate> sorted;
    for (const QDate &day : days) {
        if (day.isValid())
            sorted.append(day);
    }
    std::sort(sorted.begin(), sorted.end());
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    if (sorted.isEmpty())
        sorted = {QDate::currentDate()};
    return sorted;
}

QList<std::pair<QDate, QDate>> DayViewRange::runsOf(const QList<QDate> &sortedDays)
{
    QList<std::pair<QDate, QDate>> runs;
    for (const QDate &day : sortedDays) {
        // For 3, 4, 5 and 9 May the runs are (3, 5) and (9, 9). A day right after the last run's
        // end extends that run, a later day opens a new run, and an earlier or repeated day is
        // skipped.
        if (!runs.isEmpty() && runs.last().second.addDays(1) == day)
            runs.last().second = day;
        else if (runs.isEmpty() || runs.last().second < day)
            runs.append({day, day});
    }
    return runs;
}

QList<Occurrence> DayViewRange::occurrencesOn(const EventStorage &storage, const QList<QDate> &sortedDays)
{
    const QList<std::pair<QDate, QDate>> runs = runsOf(sortedDays);
    // A single run is returned as the storage gives it. With no days there are no runs, and the
    // result is empty.
    if (runs.size() == 1)
        return storage.occurrencesInRange(QDateTime(runs.first().first, QTime(0, 0)),
                                          QDateTime(runs.first().second.addDays(1), QTime(0, 0)));
    QList<Occurrence> found;
    QSet<std::pair<qint64, int>> seen;
    for (const auto &[first, last] : runs) {
        // An event over several runs comes back from each; it is kept once.
        for (const Occurrence &occurrence :
             storage.occurrencesInRange(QDateTime(first, QTime(0, 0)), QDateTime(last.addDays(1), QTime(0, 0)))) {
            // Event id and recurrence index together name one occurrence. Occurrences of one
            // series stay apart, while the same occurrence seen from two runs is merged.
            const std::pair<qint64, int> key(occurrence.eventId(), occurrence.recurrenceIndex());
            if (!seen.contains(key)) {
                seen.insert(key);
                found.append(occurrence);
            }
        }
    }
    // Stable, so occurrences starting together keep the order in which the runs and the storage
    // gave them.
    std::stable_sort(found.begin(), found.end(),
                     [](const Occurrence &a, const Occurrence &b) { return a.start() < b.start(); });
    return found;
}

} // namespace quorv::scheduler
