/*
 * Holds all events in memory and keeps three time indexes that insert() fills and remove() empties
 * in step: short one-off events by start, events over two days in a table scanned by every query,
 * and series by first start, expanded per query through a cached RecurrenceExpander. Changed and
 * deleted occurrences are events of their own, keyed by (series, recurrence index) so that
 * expansion skips the instance they replace. Every change removes and reinserts the whole event,
 * then emits the matching signal.
 */
#include "memoryeventstorage.h"

#include "recurrenceexpander.h"

#include <QLoggingCategory>
#include <QSet>

#include <algorithm>
#include <map>

namespace quorv::scheduler {

namespace {

Q_LOGGING_CATEGORY(lcStorage, "quorv.scheduler.storage")

// Events longer than this are kept in a short list that every query looks at, so that the index
// by start only has to look back this far for events reaching into a range.
constexpr qint64 LongSpanMSecs = 2LL * 24 * 3600 * 1000;

// Times as milliseconds since the epoch: comparing local QDateTimes converts each one every time.
bool overlaps(qint64 start, qint64 finish, qint64 from, qint64 to)
{
    // Tests against the half-open range [from, to): an event from 10:00 to 11:00 misses a range
    // starting at 11:00, because its finish is not after from. An event with no length counts only
    // when it lies inside the range: at 11:00 it is found in 11:00–12:00, at 12:00 it is not.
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

} // namespace

struct MemoryEventStorage::Index
{
    QHash<qint64, QSharedPointer<const SchedulerEvent>> events;
    // Holds only events of at most LongSpanMSecs; each span shares its event pointer with the
    // events table.
    std::multimap<qint64, Span> shortByStart;        // start (ms since epoch) -> event
    QHash<qint64, QPair<qint64, qint64>> longEvents; // id -> start and finish (ms since epoch)
    // Series by first start (ms); every series starting before a range's end is expanded for it.
    std::multimap<qint64, qint64> patternsByStart;
    // Ids start at 1, so value() giving 0 means the slot has no exception.
    QHash<QPair<qint64, int>, qint64> exceptions; // (series, recurrence index) -> exception's id
    // Built on first use by expander() and dropped by remove(), so an edited rule is expanded
    // anew.
    mutable QHash<qint64, std::shared_ptr<RecurrenceExpander>> expanders;
    mutable QSet<qint64> reported; // series whose unusable rule was already logged

    // Erases at most one entry per call: the first with this key whose id matches. Returning right
    // after erase() keeps the erased iterator from being advanced.
    template <typename Value> static void eraseFrom(std::multimap<qint64, Value> &map, qint64 key, qint64 id)
    {
        auto [first, last] = map.equal_range(key);
        for (auto it = first; it != last; ++it) {
            if (idOf(it->second) == id) {
                map.erase(it);
                return;
            }
        }
    }

    static qint64 idOf(qint64 id) { return id; }
    static qint64 idOf(const Span &span) { return span.id; }

    std::shared_ptr<RecurrenceExpander> expander(const SchedulerEvent &pattern) const
    {
        // An invalid expander is cached as well, so the warning below is logged once per series
        // until the series is removed.
        auto found = expanders.constFind(pattern.id);
        if (found != expanders.constEnd())
            return *found;
        auto created = std::make_shared<RecurrenceExpander>(pattern.recurrenceInfo, pattern.start);
        if (!created->isValid() && !reported.contains(pattern.id)) {
            reported.insert(pattern.id);
            qCWarning(lcStorage).noquote()
                << "series" << pattern.id << "has an unusable rule, shown once at its start:" << created->error();
        }
        expanders.insert(pattern.id, created);
        return created;
    }
};

MemoryEventStorage::MemoryEventStorage(QObject *parent) : EventStorage(parent), m_index(std::make_unique<Index>()) {}

MemoryEventStorage::~MemoryEventStorage() = default;

QList<Occurrence> MemoryEventStorage::occurrencesInRange(const QDateTime &from, const QDateTime &to) const
{
    // An invalid or empty range gives nothing; to equal to from counts as empty.
    if (!from.isValid() || !to.isValid() || to <= from)
        return {};
    const Index &index = *m_index;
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
    auto addEvent = [&](qint64 id, qint64 start) { addShared(index.events.value(id), start); };
    // A short event finishes at most LongSpanMSecs after its start, so any that reaches into the
    // range starts in [fromMs - LongSpanMSecs, toMs). A one-day event starting a day before from
    // is still met. Each candidate is then tested with overlaps().
    for (auto it = index.shortByStart.lower_bound(fromMs - LongSpanMSecs), end = index.shortByStart.lower_bound(toMs);
         it != end; ++it) {
        if (overlaps(it->first, it->second.finish, fromMs, toMs))
            addShared(it->second.event, it->first);
    }
    // A long event can start any time before the range, so every one is tested.
    for (auto it = index.longEvents.cbegin(); it != index.longEvents.cend(); ++it) {
        if (overlaps(it->first, it->second, fromMs, toMs))
            addEvent(it.key(), it->first);
    }

    for (auto it = index.patternsByStart.begin(), end = index.patternsByStart.lower_bound(toMs); it != end; ++it) {
        const auto pattern = index.events.value(it->second);
        const qint64 duration = pattern->shownDurationSecs();
        const auto expander = index.expander(*pattern);
        // A series whose rule cannot be expanded is shown once, at its own start, with recurrence
        // index 0.
        if (!expander->isValid()) {
            const qint64 finish = it->first + 1000 * duration;
            if (overlaps(it->first, finish, fromMs, toMs))
                found.push_back({it->first, Occurrence(pattern, pattern->start, pattern->shownFinish(), 0)});
            continue;
        }
        const QDateTime lastStart = expander->lastStartBound();
        // Skips a series whose last instance ends before the range; with no valid bound the series
        // is expanded.
        if (lastStart.isValid() && lastStart.addSecs(duration) < from)
            continue;
        // Searching from one duration before from catches instances that began earlier but still
        // run into the range. For a two-hour event and from at 10:00, instances from 08:00 on are
        // asked for.
        const auto instances = expander->instancesStartingIn(from.addSecs(-duration), to);
        for (const RecurrenceExpander::Instance &instance : instances) {
            // An instance with an exception is left out here; a changed occurrence is found as an
            // event of its own, a deleted one not at all.
            if (index.exceptions.contains({pattern->id, instance.index}))
                continue;
            const qint64 start = instance.start.toMSecsSinceEpoch();
            if (overlaps(start, start + 1000 * duration, fromMs, toMs))
                found.push_back(
                    {start, Occurrence(pattern, instance.start, instance.start.addSecs(duration), instance.index)});
        }
    }
    // Sorted by start, then event id, then recurrence index, so equal starts come out in a fixed
    // order whatever the hash order.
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

SchedulerEvent MemoryEventStorage::event(qint64 id) const
{
    const auto event = m_index->events.value(id);
    // An unknown id gives a default-constructed event.
    return event ? *event : SchedulerEvent();
}

int MemoryEventStorage::eventCount() const
{
    return int(m_index->events.size());
}

QList<SchedulerEvent> MemoryEventStorage::events() const
{
    QList<SchedulerEvent> all;
    all.reserve(m_index->events.size());
    for (const auto &event : std::as_const(m_index->events))
        all.append(*event);
    std::sort(all.begin(), all.end(), [](const SchedulerEvent &a, const SchedulerEvent &b) { return a.id < b.id; });
    return all;
}

bool MemoryEventStorage::checkEdit(const SchedulerEvent &event)
{
    clearError();
    if (!event.start.isValid())
        return refuse(tr("The event has no start."));
    // A finish equal to the start is accepted, giving an event with no length.
    if (!event.finish.isValid() || event.finish < event.start)
        return refuse(tr("The event's end date is before its start date."));
    if (event.eventType == SchedulerEvent::Pattern) {
        const RecurrenceExpander expander(event.recurrenceInfo, event.start);
        if (!expander.isValid())
            return refuse(tr("The recurrence pattern is not valid: %1").arg(expander.error()));
    }
    return true;
}

qint64 MemoryEventStorage::createEvent(const SchedulerEvent &event)
{
    if (!checkEdit(event))
        return 0;
    // An exception needs an existing series, a non-negative index and a free slot: inserting a
    // second one for the same (series, index) would overwrite the first in the exceptions table.
    if (event.isException()) {
        const SchedulerEvent parent = this->event(event.parentId);
        if (!parent.isPattern() || event.recurrenceIndex < 0) {
            refuse(tr("The occurrence belongs to no recurring event."));
            return 0;
        }
        if (m_index->exceptions.contains({event.parentId, event.recurrenceIndex})) {
            refuse(tr("That occurrence has been changed or deleted already."));
            return 0;
        }
    }
    return storeNew(event);
}

qint64 MemoryEventStorage::storeNew(SchedulerEvent event)
{
    // Ids are handed out from m_nextId in rising order; load() and clear() set the counter anew.
    event.id = m_nextId++;
    insert(event);
    Q_EMIT eventCreated(event.id);
    return event.id;
}

bool MemoryEventStorage::changeEvent(const SchedulerEvent &event)
{
    // Only an existing id can be changed; a deleted occurrence skips checkEdit().
    if (!m_index->events.contains(event.id))
        return refuse(tr("The event does not exist."));
    if (event.eventType != SchedulerEvent::DeletedOccurrence && !checkEdit(event))
        return false;
    // Read before remove() drops it. A new time on the same date with the same rule keeps the
    // exceptions; moving the first day from Monday to Tuesday drops them.
    const auto before = m_index->events.value(event.id);
    // An index names an occurrence by its place in the series: once the rule or the first day
    // changes, the exceptions would name other occurrences, so they go.
    const bool seriesRedrawn =
        before->isPattern() && (!event.isPattern() || event.recurrenceInfo != before->recurrenceInfo ||
                                event.start.date() != before->start.date());
    // Each index is keyed by the old start, length and type, so the event is taken out whole and
    // reinserted under the new ones.
    remove(event.id);
    insert(event);
    Q_EMIT eventChanged(event.id);
    if (seriesRedrawn)
        deleteExceptionsOf(event.id);
    return true;
}

void MemoryEventStorage::deleteExceptionsOf(qint64 patternId)
{
    // Ids are gathered first because remove() edits the table being walked, then sorted so
    // deletions are signalled in ascending id order.
    QList<qint64> exceptions;
    for (auto it = m_index->exceptions.cbegin(); it != m_index->exceptions.cend(); ++it) {
        if (it.key().first == patternId)
            exceptions.append(it.value());
    }
    std::sort(exceptions.begin(), exceptions.end());
    for (qint64 exception : std::as_const(exceptions)) {
        remove(exception);
        Q_EMIT eventDeleted(exception);
    }
}

bool MemoryEventStorage::deleteEvent(qint64 id)
{
    clearError();
    const auto event = m_index->events.value(id);
    if (!event)
        return refuse(tr("The event does not exist."));
    if (event->isPattern())
        deleteExceptionsOf(id);
    remove(id);
    Q_EMIT eventDeleted(id);
    return true;
}

qint64 MemoryEventStorage::changeOccurrence(qint64 patternId, int recurrenceIndex, const SchedulerEvent &changed)
{
    clearError();
    const auto pattern = m_index->events.value(patternId);
    if (!pattern || !pattern->isPattern() || recurrenceIndex < 0) {
        refuse(tr("The occurrence belongs to no recurring event."));
        return 0;
    }
    // The caller's event becomes the exception: type, series and index are forced, and the rule is
    // cleared so it does not carry the series' recurrence.
    SchedulerEvent exception = changed;
    exception.eventType = SchedulerEvent::ChangedOccurrence;
    exception.parentId = patternId;
    exception.recurrenceIndex = recurrenceIndex;
    exception.recurrenceInfo.clear();
    if (!checkEdit(exception))
        return 0;
    // An existing exception, changed or deleted, is replaced under its own id, so a deleted
    // occurrence can come back as a changed one.
    const qint64 existing = m_index->exceptions.value({patternId, recurrenceIndex});
    if (existing == 0)
        return storeNew(exception);
    exception.id = existing;
    remove(existing);
    insert(exception);
    Q_EMIT eventChanged(existing);
    return existing;
}

bool MemoryEventStorage::deleteOccurrence(qint64 patternId, int recurrenceIndex)
{
    clearError();
    const auto pattern = m_index->events.value(patternId);
    if (!pattern || !pattern->isPattern() || recurrenceIndex < 0)
        return refuse(tr("The occurrence belongs to no recurring event."));
    const qint64 existing = m_index->exceptions.value({patternId, recurrenceIndex});
    if (existing != 0) {
        SchedulerEvent deleted = event(existing);
        deleted.eventType = SchedulerEvent::DeletedOccurrence;
        remove(existing);
        insert(deleted);
        Q_EMIT eventChanged(existing);
        return true;
    }
    // Otherwise the series is copied as a deleted occurrence; when the index names an instance its
    // times move there, else the series' own times stay.
    SchedulerEvent deleted = *pattern;
    deleted.eventType = SchedulerEvent::DeletedOccurrence;
    deleted.parentId = patternId;
    deleted.recurrenceIndex = recurrenceIndex;
    deleted.recurrenceInfo.clear();
    const QDateTime start = m_index->expander(*pattern)->instanceStart(recurrenceIndex);
    if (start.isValid()) {
        deleted.finish = start.addSecs(pattern->shownDurationSecs());
        deleted.start = start;
    }
    // insert() keys it in the exceptions table but in no time index, which hides the instance from
    // occurrencesInRange().
    storeNew(deleted);
    return true;
}

void MemoryEventStorage::setResources(const QList<SchedulerResource> &resources)
{
    // Setting an equal list emits nothing.
    if (m_resources == resources)
        return;
    m_resources = resources;
    Q_EMIT resourcesChanged();
}

void MemoryEventStorage::load(const QList<SchedulerEvent> &events)
{
    // A fresh index also drops the cached expanders and the logged series.
    m_index = std::make_unique<Index>();
    m_nextId = 1;
    for (const SchedulerEvent &event : events) {
        if (event.id <= 0 || m_index->events.contains(event.id)) {
            qCWarning(lcStorage) << "event without a usable id left out:" << event.id << event.caption;
            continue;
        }
        insert(event);
        // The counter ends one past the highest id loaded: ids 3 and 7 give 8, so later ids cannot
        // collide.
        m_nextId = std::max(m_nextId, event.id + 1);
    }
    Q_EMIT reset();
}

void MemoryEventStorage::clear()
{
    load({});
}

void MemoryEventStorage::insert(const SchedulerEvent &event)
{
    Index &index = *m_index;
    const auto shared = QSharedPointer<const SchedulerEvent>::create(event);
    index.events.insert(event.id, shared);
    // Keyed even without a start, so an exception hides its instance either way.
    if (event.isException())
        index.exceptions.insert({event.parentId, event.recurrenceIndex}, event.id);
    // Without a start the event stays in the table, counted and readable by id, but no time index
    // holds it.
    if (!event.start.isValid()) {
        qCWarning(lcStorage) << "event" << event.id << "has no start and is not shown";
        return;
    }
    const qint64 start = event.start.toMSecsSinceEpoch();
    const qint64 finish = event.shownFinish().toMSecsSinceEpoch();
    // Series are indexed by first start only, deleted occurrences not at all; other events go by
    // shown length: over two days to longEvents, else to shortByStart.
    if (event.eventType == SchedulerEvent::Pattern)
        index.patternsByStart.emplace(start, event.id);
    else if (event.eventType == SchedulerEvent::DeletedOccurrence)
        return;
    else if (finish - start > LongSpanMSecs)
        index.longEvents.insert(event.id, {start, finish});
    else
        index.shortByStart.emplace(start, Span{event.id, finish, shared});
}

void MemoryEventStorage::remove(qint64 id)
{
    Index &index = *m_index;
    const auto event = index.events.take(id);
    if (!event)
        return;
    // The key is dropped only while it still names this id, so another exception holding the same
    // slot keeps it.
    if (event->isException() && index.exceptions.value({event->parentId, event->recurrenceIndex}) == id)
        index.exceptions.remove({event->parentId, event->recurrenceIndex});
    index.expanders.remove(id);
    index.reported.remove(id);
    if (!event->start.isValid())
        return;
    const qint64 start = event->start.toMSecsSinceEpoch();
    // An event sits in at most one of these, so erasing from all three needs no check of its type;
    // the stored start equals the key insert() used.
    Index::eraseFrom(index.patternsByStart, start, id);
    Index::eraseFrom(index.shortByStart, start, id);
    index.longEvents.remove(id);
}

} // namespace quorv::scheduler
