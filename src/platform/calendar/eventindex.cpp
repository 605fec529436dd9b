#include "eventindex.h"

#include "recurrenceexpander.h"

#include <QHash>
#include <QLoggingCategory>
#include <QSet>

#include <algorithm>
#include <map>

namespace quorv::scheduler {

namespace {

Q_LOGGING_CATEGORY(lcIndex, "quorv.calendar.index")

// Events longer than this are kept in a short list that every query looks at, so that the index
// by start only has to look back this far for events reaching into a range.
constexpr qint64 LongSpanMSecs = 2LL * 24 * 3600 * 1000;

// Times as milliseconds since the epoch: comparing local QDateTimes converts each one every time.
bool overlaps(qint64 start, qint64 finish, qint64 from, qint64 to)
{
    if (start >= to)
        return false;
    return finish > from || (finish == start && start >= from);
}

struct Span
{
    qint64 id = 0;
    qint64 finish = 0;
    // Kept here so that a range query reads the events it finds without a lookup in the table of
    // all events, whose cost grows with their number.
    QSharedPointer<const SchedulerEvent> event;
};

qint64 idOf(qint64 id)
{
    return id;
}

qint64 idOf(const Span &span)
{
    return span.id;
}

template <typename Value> void eraseFrom(std::multimap<qint64, Value> &map, qint64 key, qint64 id)
{
    auto [first, last] = map.equal_range(key);
    for (auto it = first; it != last; ++it) {
        if (idOf(it->second) == id) {
            map.erase(it);
            return;
        }
    }
}

} // namespace

struct EventIndex::Data
{
    QHash<qint64, QSharedPointer<const SchedulerEvent>> events;
    std::multimap<qint64, Span> shortByStart;        // start (ms since epoch) -> event
    QHash<qint64, QPair<qint64, qint64>> longEvents; // id -> start and finish (ms since epoch)
    std::multimap<qint64, qint64> patternsByStart;
    QHash<QPair<qint64, int>, qint64> exceptions; // (series, recurrence index) -> exception's id
    mutable QHash<qint64, std::shared_ptr<RecurrenceExpander>> expanders;
    mutable QSet<qint64> reported; // series whose unusable rule was already logged
    qint64 largestId = 0;

    std::shared_ptr<RecurrenceExpander> expander(const SchedulerEvent &pattern) const
    {
        auto found = expanders.constFind(pattern.id);
        if (found != expanders.constEnd())
            return *found;
        auto created = std::make_shared<RecurrenceExpander>(pattern.recurrenceInfo, pattern.start);
        if (!created->isValid() && !reported.contains(pattern.id)) {
            reported.insert(pattern.id);
            qCWarning(lcIndex).noquote() << "series" << pattern.id
                                         << "has an unusable rule, shown once at its start:" << created->error();
        }
        expanders.insert(pattern.id, created);
        return created;
    }
};

EventIndex::EventIndex() : d(std::make_unique<Data>()) {}
EventIndex::~EventIndex() = default;
EventIndex::EventIndex(EventIndex &&) noexcept = default;
EventIndex &EventIndex::operator=(EventIndex &&) noexcept = default;

void EventIndex::put(SchedulerEvent moved)
{
    remove(moved.id);
    const auto shared = QSharedPointer<const SchedulerEvent>::create(std::move(moved));
    const SchedulerEvent &event = *shared;
    d->events.insert(event.id, shared);
    d->largestId = std::max(d->largestId, event.id);
    if (event.isException())
        d->exceptions.insert({event.parentId, event.recurrenceIndex}, event.id);
    if (!event.start.isValid()) {
        qCWarning(lcIndex) << "event" << event.id << "has no start and is not shown";
        return;
    }
    const qint64 start = event.start.toMSecsSinceEpoch();
    const qint64 finish = event.shownFinish().toMSecsSinceEpoch();
    if (event.eventType == SchedulerEvent::Pattern)
        d->patternsByStart.emplace(start, event.id);
    else if (event.eventType == SchedulerEvent::DeletedOccurrence)
        return;
    else if (finish - start > LongSpanMSecs)
        d->longEvents.insert(event.id, {start, finish});
    else
        d->shortByStart.emplace(start, Span{event.id, finish, shared});
}

void EventIndex::remove(qint64 id)
{
    const auto event = d->events.take(id);
    if (!event)
        return;
    if (event->isException() && d->exceptions.value({event->parentId, event->recurrenceIndex}) == id)
        d->exceptions.remove({event->parentId, event->recurrenceIndex});
    d->expanders.remove(id);
    d->reported.remove(id);
    if (!event->start.isValid())
        return;
    const qint64 start = event->start.toMSecsSinceEpoch();
    eraseFrom(d->patternsByStart, start, id);
    eraseFrom(d->shortByStart, start, id);
    d->longEvents.remove(id);
}

void EventIndex::clear()
{
    d = std::make_unique<Data>();
}

bool EventIndex::contains(qint64 id) const
{
    return d->events.contains(id);
}

QSharedPointer<const SchedulerEvent> EventIndex::find(qint64 id) const
{
    return d->events.value(id);
}

int EventIndex::size() const
{
    return int(d->events.size());
}

qint64 EventIndex::largestId() const
{
    return d->largestId;
}

QList<SchedulerEvent> EventIndex::all() const
{
    QList<SchedulerEvent> events;
    events.reserve(d->events.size());
    for (const auto &event : std::as_const(d->events))
        events.append(*event);
    std::sort(events.begin(), events.end(), [](const SchedulerEvent &a, const SchedulerEvent &b) { return a.id < b.id; });
    return events;
}

qint64 EventIndex::exceptionOf(qint64 patternId, int recurrenceIndex) const
{
    return d->exceptions.value({patternId, recurrenceIndex});
}

QList<qint64> EventIndex::exceptionsOf(qint64 patternId) const
{
    QList<qint64> ids;
    for (auto it = d->exceptions.cbegin(); it != d->exceptions.cend(); ++it) {
        if (it.key().first == patternId)
            ids.append(it.value());
    }
    std::sort(ids.begin(), ids.end());
    return ids;
}

QDateTime EventIndex::occurrenceStart(qint64 patternId, int recurrenceIndex) const
{
    const auto pattern = d->events.value(patternId);
    if (!pattern || !pattern->isPattern())
        return {};
    return d->expander(*pattern)->instanceStart(recurrenceIndex);
}

QList<Occurrence> EventIndex::occurrencesInRange(const QDateTime &from, const QDateTime &to) const
{
    if (!from.isValid() || !to.isValid() || to <= from)
        return {};
    const qint64 fromMs = from.toMSecsSinceEpoch();
    const qint64 toMs = to.toMSecsSinceEpoch();
    struct Found
    {
        qint64 start;
        Occurrence occurrence;
    };
    std::vector<Found> found;
    auto addShared = [&](const QSharedPointer<const SchedulerEvent> &event, qint64 start) {
        found.push_back({start, Occurrence(event, event->start, event->shownFinish(), event->recurrenceIndex)});
    };
    for (auto it = d->shortByStart.lower_bound(fromMs - LongSpanMSecs), end = d->shortByStart.lower_bound(toMs);
         it != end; ++it) {
        if (overlaps(it->first, it->second.finish, fromMs, toMs))
            addShared(it->second.event, it->first);
    }
    for (auto it = d->longEvents.cbegin(); it != d->longEvents.cend(); ++it) {
        if (overlaps(it->first, it->second, fromMs, toMs))
            addShared(d->events.value(it.key()), it->first);
    }

    for (auto it = d->patternsByStart.begin(), end = d->patternsByStart.lower_bound(toMs); it != end; ++it) {
        const auto pattern = d->events.value(it->second);
        const qint64 duration = pattern->shownDurationSecs();
        const auto expander = d->expander(*pattern);
        if (!expander->isValid()) {
            const qint64 finish = it->first + 1000 * duration;
            if (overlaps(it->first, finish, fromMs, toMs))
                found.push_back({it->first, Occurrence(pattern, pattern->start, pattern->shownFinish(), 0)});
            continue;
        }
        const QDateTime lastStart = expander->lastStartBound();
        if (lastStart.isValid() && lastStart.addSecs(duration) < from)
            continue;
        const auto instances = expander->instancesStartingIn(from.addSecs(-duration), to);
        for (const RecurrenceExpander::Instance &instance : instances) {
            if (d->exceptions.contains({pattern->id, instance.index}))
                continue;
            const qint64 start = instance.start.toMSecsSinceEpoch();
            if (overlaps(start, start + 1000 * duration, fromMs, toMs))
                found.push_back(
                    {start, Occurrence(pattern, instance.start, instance.start.addSecs(duration), instance.index)});
        }
    }
    std::sort(found.begin(), found.end(), [](const Found &a, const Found &b) {
        if (a.start != b.start)
            return a.start < b.start;
        if (a.occurrence.eventId() != b.occurrence.eventId())
            return a.occurrence.eventId() < b.occurrence.eventId();
        return a.occurrence.recurrenceIndex() < b.occurrence.recurrenceIndex();
    });
    QList<Occurrence> occurrences;
    occurrences.reserve(qsizetype(found.size()));
    for (Found &entry : found)
        occurrences.append(std::move(entry.occurrence));
    return occurrences;
}

} // namespace quorv::scheduler
