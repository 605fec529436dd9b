#pragma once

#include "occurrence.h"
#include "schedulerevent.h"

#include <QDateTime>
#include <QList>

#include <memory>

namespace quorv::scheduler {

class RecurrenceExpander;

// The events of a storage kept for reading, with an index by start time: a range query costs
// O(log n + k) for the events it returns, plus the long events (several days) and the series that
// began before the range's end, whatever the number of events stored. Series are kept apart and
// expanded per query, only inside the range. Events are stored as given, odd ones included; those
// without a start are kept but never shown.
class EventIndex
{
public:
    EventIndex();
    ~EventIndex();
    EventIndex(EventIndex &&) noexcept;
    EventIndex &operator=(EventIndex &&) noexcept;

    // Adds the event or replaces the one with its id.
    void put(SchedulerEvent event);
    void remove(qint64 id);
    void clear();

    bool contains(qint64 id) const;
    // The stored event, null when there is none.
    QSharedPointer<const SchedulerEvent> find(qint64 id) const;
    int size() const;
    // Every event, by id.
    QList<SchedulerEvent> all() const;
    qint64 largestId() const;

    // The id of the changed or deleted occurrence stored for that occurrence of a series, 0 for none.
    qint64 exceptionOf(qint64 patternId, int recurrenceIndex) const;
    // The ids of a series' exceptions, ascending.
    QList<qint64> exceptionsOf(qint64 patternId) const;
    // The start of one occurrence of a stored series, invalid when it has none such.
    QDateTime occurrenceStart(qint64 patternId, int recurrenceIndex) const;

    // Single events, changed occurrences and the series' generated occurrences overlapping
    // [from, to), sorted by start. A zero-length event at `from` counts as overlapping.
    QList<Occurrence> occurrencesInRange(const QDateTime &from, const QDateTime &to) const;

private:
    struct Data;
    std::unique_ptr<Data> d;
};

} // namespace quorv::scheduler
