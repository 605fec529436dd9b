#include "eventindex.h"

#include "recurrenceexpander.h"

#include <QHash>
#include <QLoggingCategory>
#include <QSet>

#include <algorithm>
#include <map>
#include <optional>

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
    // all events, whose cost grows with their number; an outline is replaced by the whole event
    // the first time a query finds it.
    QSharedPointer<const SchedulerEvent> event;
    bool outline = false;
};

// An event as the index holds it: whole, or its outline until it is first needed.
struct Held
{
    QSharedPointer<const SchedulerEvent> event;
    bool outline = false;
};

// Local times as milliseconds since the epoch, with the offset from UTC of each local day on which
// the clocks keep one offset remembered: QDateTime asks the C library again on every conversion of
// a local time, which is most of the cost of placing an event, and a calendar's events fall on
// comparatively few days. A day counts as steady when the offset is the same fifteen hours before it
// begins and after it ends (any zone's local day lies between), as it is wherever the clocks change
// no more than once in two days.
class EpochClock
{
public:
    qint64 msecsSinceEpoch(const QDateTime &when)
    {
        if (when.timeSpec() != Qt::LocalTime)
            return when.toMSecsSinceEpoch();
        const QDate date = when.date();
        const std::optional<qint64> offset = steadyOffset(date.toJulianDay());
        if (!offset)
            return when.toMSecsSinceEpoch();
        return localMSecs(date.toJulianDay()) + when.time().msecsSinceStartOfDay() - *offset;
    }

private:
    static constexpr qint64 DayMSecs = 24LL * 3600 * 1000;
    static constexpr qint64 Margin = 15LL * 3600 * 1000;
    // Days the C library converts on every platform: 1970-01-02 to 2037-12-31.
    static constexpr qint64 FirstDay = 2440589;
    static constexpr qint64 LastDay = 2465424;

    static qint64 localMSecs(qint64 julianDay) { return (julianDay - 2440588) * DayMSecs; }
    static qint64 offsetAt(qint64 epochMSecs)
    {
        const QDateTime local = QDateTime::fromMSecsSinceEpoch(epochMSecs, Qt::LocalTime);
        return localMSecs(local.date().toJulianDay()) + local.time().msecsSinceStartOfDay() - epochMSecs;
    }

    std::optional<qint64> steadyOffset(qint64 julianDay)
    {
        if (julianDay < FirstDay || julianDay > LastDay)
            return std::nullopt;
        const auto known = m_days.constFind(julianDay);
        if (known != m_days.constEnd())
            return *known;
        const qint64 before = offsetAt(localMSecs(julianDay) - Margin);
        const qint64 after = offsetAt(localMSecs(julianDay) + DayMSecs + Margin);
        const std::optional<qint64> offset = before == after ? std::optional<qint64>(before) : std::nullopt;
        m_days.insert(julianDay, offset);
        return offset;
    }

    QHash<qint64, std::optional<qint64>>
        m_days; // Julian day -> its offset in milliseconds, none when the clocks change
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
    QHash<qint64, Held> events;
    std::multimap<qint64, Span> shortByStart;        // start (ms since epoch) -> event
    QHash<qint64, QPair<qint64, qint64>> longEvents; // id -> start and finish (ms since epoch)
    std::multimap<qint64, qint64> patternsByStart;
    QHash<QPair<qint64, int>, qint64> exceptions; // (series, recurrence index) -> exception's id
    mutable QHash<qint64, std::shared_ptr<RecurrenceExpander>> expanders;
    mutable QSet<qint64> reported; // series whose unusable rule was already logged
    qint64 largestId = 0;
    Loader loader;
    EpochClock clock;

    // The event with that id, read whole first if only its outline is held.
    QSharedPointer<const SchedulerEvent> whole(qint64 id)
    {
        const auto found = events.find(id);
        if (found == events.end())
            return {};
        return whole(*found);
    }
    const QSharedPointer<const SchedulerEvent> &whole(Held &held)
    {
        if (held.outline) {
            held.outline = false;
            const qint64 id = held.event->id;
            SchedulerEvent read = loader ? loader(id) : SchedulerEvent();
            if (read.id == id)
                held.event = QSharedPointer<const SchedulerEvent>::create(std::move(read));
            else
                qCWarning(lcIndex) << "event" << id << "could not be read and is shown with its times alone";
        }
        return held.event;
    }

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

void EventIndex::put(SchedulerEvent event)
{
    place(std::move(event), false);
}

void EventIndex::putOutline(SchedulerEvent outline)
{
    place(std::move(outline), true);
}

void EventIndex::setLoader(Loader loader)
{
    d->loader = std::move(loader);
}

void EventIndex::reserve(int events)
{
    d->events.reserve(events);
}

void EventIndex::place(SchedulerEvent moved, bool outline)
{
    remove(moved.id);
    const auto shared = QSharedPointer<const SchedulerEvent>::create(std::move(moved));
    const SchedulerEvent &event = *shared;
    d->events.insert(event.id, Held{shared, outline});
    d->largestId = std::max(d->largestId, event.id);
    if (event.isException())
        d->exceptions.insert({event.parentId, event.recurrenceIndex}, event.id);
    if (!event.start.isValid()) {
        qCWarning(lcIndex) << "event" << event.id << "has no start and is not shown";
        return;
    }
    const qint64 start = d->clock.msecsSinceEpoch(event.start);
    const qint64 finish = d->clock.msecsSinceEpoch(event.shownFinish());
    if (event.eventType == SchedulerEvent::Pattern)
        d->patternsByStart.emplace(start, event.id);
    else if (event.eventType == SchedulerEvent::DeletedOccurrence)
        return;
    else if (finish - start > LongSpanMSecs)
        d->longEvents.insert(event.id, {start, finish});
    else
        // At load events come mostly in the order of their start: the end is the place to try first.
        d->shortByStart.emplace_hint(d->shortByStart.end(), start, Span{event.id, finish, shared, outline});
}

void EventIndex::remove(qint64 id)
{
    const auto event = d->events.take(id).event;
    if (!event)
        return;
    if (event->isException() && d->exceptions.value({event->parentId, event->recurrenceIndex}) == id)
        d->exceptions.remove({event->parentId, event->recurrenceIndex});
    d->expanders.remove(id);
    d->reported.remove(id);
    if (!event->start.isValid())
        return;
    const qint64 start = d->clock.msecsSinceEpoch(event->start);
    eraseFrom(d->patternsByStart, start, id);
    eraseFrom(d->shortByStart, start, id);
    d->longEvents.remove(id);
}

void EventIndex::clear()
{
    Loader loader = std::move(d->loader);
    d = std::make_unique<Data>();
    d->loader = std::move(loader);
}

bool EventIndex::contains(qint64 id) const
{
    return d->events.contains(id);
}

QSharedPointer<const SchedulerEvent> EventIndex::find(qint64 id) const
{
    return d->whole(id);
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
    for (Held &held : d->events)
        events.append(*d->whole(held));
    std::sort(events.begin(), events.end(),
              [](const SchedulerEvent &a, const SchedulerEvent &b) { return a.id < b.id; });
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
    const auto pattern = d->whole(patternId);
    if (!pattern || !pattern->isPattern())
        return {};
    return d->expander(*pattern)->instanceStart(recurrenceIndex);
}

QList<Occurrence> EventIndex::occurrencesInRange(const QDateTime &from, const QDateTime &to) const
{
    if (!from.isValid() || !to.isValid() || to <= from)
        return {};
    const qint64 fromMs = d->clock.msecsSinceEpoch(from);
    const qint64 toMs = d->clock.msecsSinceEpoch(to);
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
        Span &span = it->second;
        if (!overlaps(it->first, span.finish, fromMs, toMs))
            continue;
        if (span.outline) {
            span.event = d->whole(span.id);
            span.outline = false;
        }
        addShared(span.event, it->first);
    }
    for (auto it = d->longEvents.cbegin(); it != d->longEvents.cend(); ++it) {
        if (overlaps(it->first, it->second, fromMs, toMs))
            addShared(d->whole(it.key()), it->first);
    }

    for (auto it = d->patternsByStart.begin(), end = d->patternsByStart.lower_bound(toMs); it != end; ++it) {
        const auto pattern = d->whole(it->second);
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
            const qint64 start = d->clock.msecsSinceEpoch(instance.start);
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
