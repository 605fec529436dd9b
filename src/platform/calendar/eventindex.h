#pragma once

#include "occurrence.h"
#include "schedulerevent.h"

#include <QDateTime>
#include <QList>

#include <functional>
#include <memory>

namespace quorv::scheduler {

class RecurrenceExpander;

// The events of a storage kept for reading, with an index by start time: a range query costs
// O(log n + k) for the events it returns, plus the long events (several days) and the series that
// began before the range's end, whatever the number of events stored. Series are kept apart and
// expanded per query, only inside the range. Events are stored as given, odd ones included; those
// without a start are kept but never shown.
//
// An event may be put as its outline alone (id, start, finish, type, series and recurrence index):
// the index places it by that, and the loader reads it whole the first time a query or a look-up
// returns it. A storage of many events is thus ready without reading every one of them.
class EventIndex
{
public:
    // Reads the event with that id whole; an event with id 0 when it cannot, and the outline stands in.
    using Loader = std::function<SchedulerEvent(qint64 id)>;

    EventIndex();
    ~EventIndex();
    EventIndex(EventIndex &&) noexcept;
    EventIndex &operator=(EventIndex &&) noexcept;

    // Adds the event or replaces the one with its id.
    void put(SchedulerEvent event);
    // As put, for an event of which only the outline is given; the loader reads the rest when needed.
    void putOutline(SchedulerEvent outline);
    void setLoader(Loader loader);
    // Room for that many events, before putting them.
    void reserve(int events);
    void remove(qint64 id);
    void clear();

    bool contains(qint64 id) const;
    // The stored event, read whole if it was put as an outline; null when there is none.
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
    void place(SchedulerEvent event, bool outline);

    struct Data;
    std::unique_ptr<Data> d;
};

} // namespace quorv::scheduler
