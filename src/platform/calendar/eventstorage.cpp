/*
 * Keeps the calendar's events in an EventIndex and turns each user operation into a list of
 * RowWrites. The public edits begin with clearError, check their input with checkEdit and note any
 * refusal through refuse. They then hand the writes to apply, which lets the derived storeWrites
 * store them before the index changes or any signal goes out. Reads go straight to the index.
 * replaceAll, replaceAllOutlines and the follow methods fill or update the index from outside,
 * without checks and without storeWrites.
 */
#include "eventstorage.h"

#include "recurrenceexpander.h"
#include "platform/strings/stringsstore.h"

#include <QtGlobal>

namespace quorv::scheduler {

EventStorage::EventStorage(QObject *parent) : QObject(parent) {}

EventStorage::~EventStorage() = default;

QList<Occurrence> EventStorage::occurrencesInRange(const QDateTime &from, const QDateTime &to) const
{
    return m_index.occurrencesInRange(from, to);
}

SchedulerEvent EventStorage::event(qint64 id) const
{
    const auto found = m_index.find(id);
    // A missing id gives a default-constructed event.
    return found ? *found : SchedulerEvent();
}

SchedulerResource EventStorage::resource(const QVariant &id) const
{
    // A null id returns the empty resource without searching the list.
    if (id.isNull())
        return {};
    for (const SchedulerResource &candidate : m_resources) {
        if (candidate.id == id)
            return candidate;
    }
    return {};
}

QSet<QDate> EventStorage::datesWithEvents(const QDate &from, const QDate &to) const
{
    QSet<QDate> dates;
    if (!from.isValid() || !to.isValid() || to < from)
        return dates;
    const QDateTime rangeStart(from.startOfDay());
    // The next midnight serves as the exclusive end, so the whole of `to` is queried.
    const QDateTime rangeEnd(to.addDays(1).startOfDay());
    const QList<Occurrence> occurrences = occurrencesInRange(rangeStart, rangeEnd);
    for (const Occurrence &occurrence : occurrences) {
        // An occurrence that began before `from` is marked from `from` on.
        QDate day = std::max(occurrence.start().date(), from);
        // An occurrence ending at midnight does not reach into the next day.
        QDateTime end = occurrence.finish() > occurrence.start() ? occurrence.finish().addSecs(-1) : occurrence.start();
        const QDate last = std::min(end.date(), to);
        for (; day <= last; day = day.addDays(1))
            dates.insert(day);
    }
    return dates;
}

bool EventStorage::refuse(const QString &reason)
{
    m_lastError = reason;
    return false;
}

// The checks run in order and the first failure sets the message; a finish equal to the start
// passes.
bool EventStorage::checkEdit(const SchedulerEvent &event)
{
    if (!event.start.isValid())
        return refuse(strings::text(QStringLiteral("calendarNoStart")));
    if (!event.finish.isValid() || event.finish < event.start)
        return refuse(strings::text(QStringLiteral("calendarEndBeforeStart")));
    if (event.eventType == SchedulerEvent::Pattern) {
        const RecurrenceExpander expander(event.recurrenceInfo, event.start);
        if (!expander.isValid())
            return refuse(strings::text(QStringLiteral("calendarBadRecurrence")).arg(expander.error()));
    }
    return true;
}

// Both event and before hold the stored event, so apply can send it with eventRemoved.
EventStorage::RowWrite EventStorage::removal(qint64 id) const
{
    const SchedulerEvent removed = event(id);
    return {RowWrite::Kind::Remove, removed, removed};
}

// The index and the signals change only after storeWrites accepted every write. writes is passed
// by reference, so the ids storeWrites gives to inserts are what the index gets and what callers
// read back. A removal sends eventDeleted and then eventRemoved with the old data.
bool EventStorage::apply(QList<RowWrite> &writes)
{
    if (!storeWrites(writes))
        return false;
    for (const RowWrite &write : std::as_const(writes)) {
        switch (write.kind) {
        case RowWrite::Kind::Insert:
            m_index.put(write.event);
            Q_EMIT eventCreated(write.event.id);
            break;
        case RowWrite::Kind::Update:
            m_index.put(write.event);
            Q_EMIT eventChanged(write.event.id);
            break;
        case RowWrite::Kind::Remove:
            m_index.remove(write.event.id);
            Q_EMIT eventDeleted(write.event.id);
            Q_EMIT eventRemoved(write.before);
            break;
        }
    }
    return true;
}

qint64 EventStorage::createEvent(const SchedulerEvent &event)
{
    clearError();
    if (!checkEdit(event))
        return 0;
    // An exception needs an existing series and a non-negative index, and that index must not
    // already have an exception; this keeps at most one per occurrence.
    if (event.isException()) {
        const SchedulerEvent parent = this->event(event.parentId);
        if (!parent.isPattern() || event.recurrenceIndex < 0) {
            refuse(strings::text(QStringLiteral("calendarNoSeries")));
            return 0;
        }
        if (m_index.exceptionOf(event.parentId, event.recurrenceIndex) != 0) {
            refuse(strings::text(QStringLiteral("calendarOccurrenceTaken")));
            return 0;
        }
    }
    SchedulerEvent created = event;
    // The id is reset so that storeWrites gives one; the returned id is read from writes after
    // apply.
    created.id = 0;
    QList<RowWrite> writes{{RowWrite::Kind::Insert, created, {}}};
    return apply(writes) ? writes.first().event.id : 0;
}

bool EventStorage::changeEvent(const SchedulerEvent &event)
{
    clearError();
    if (!m_index.contains(event.id))
        return refuse(strings::text(QStringLiteral("calendarNoSuchEvent")));
    const SchedulerEvent before = this->event(event.id);
    // An odd stored event keeps its times: an edit of its texts alone is not refused for them.
    const bool timesKept = event.start == before.start && event.finish == before.finish &&
                           event.eventType == before.eventType && event.recurrenceInfo == before.recurrenceInfo;
    // A deleted occurrence is never checked. Any other event is checked only when its times, type
    // or rule changed.
    if (event.eventType != SchedulerEvent::DeletedOccurrence && !timesKept && !checkEdit(event))
        return false;
    QList<RowWrite> writes{{RowWrite::Kind::Update, event, before}};
    // An index names an occurrence by its place in the series: once the rule or the first day
    // changes, the exceptions would name other occurrences, so they go.
    const bool seriesRedrawn =
        before.isPattern() && (!event.isPattern() || event.recurrenceInfo != before.recurrenceInfo ||
                               event.start.date() != before.start.date());
    if (seriesRedrawn) {
        // The exception removals follow the update in the same batch, so storeWrites stores all of
        // them or none.
        for (qint64 exception : m_index.exceptionsOf(event.id))
            writes.append(removal(exception));
    }
    return apply(writes);
}

bool EventStorage::deleteEvent(qint64 id)
{
    clearError();
    const auto event = m_index.find(id);
    if (!event)
        return refuse(strings::text(QStringLiteral("calendarNoSuchEvent")));
    QList<RowWrite> writes;
    // The exceptions are queued before the series itself, all in one batch.
    if (event->isPattern()) {
        for (qint64 exception : m_index.exceptionsOf(id))
            writes.append(removal(exception));
    }
    writes.append(removal(id));
    return apply(writes);
}

qint64 EventStorage::changeOccurrence(qint64 patternId, int recurrenceIndex, const SchedulerEvent &changed)
{
    clearError();
    const auto pattern = m_index.find(patternId);
    if (!pattern || !pattern->isPattern() || recurrenceIndex < 0) {
        refuse(strings::text(QStringLiteral("calendarNoSeries")));
        return 0;
    }
    // Whatever the caller passes becomes a changed occurrence tied to this series and index,
    // without a rule of its own.
    SchedulerEvent exception = changed;
    exception.eventType = SchedulerEvent::ChangedOccurrence;
    exception.parentId = patternId;
    exception.recurrenceIndex = recurrenceIndex;
    exception.recurrenceInfo.clear();
    if (!checkEdit(exception))
        return 0;
    // An index that already has an exception, changed or deleted, is updated under that id and
    // becomes a changed occurrence. Otherwise a new row is inserted with id 0.
    const qint64 existing = m_index.exceptionOf(patternId, recurrenceIndex);
    exception.id = existing;
    QList<RowWrite> writes{existing == 0 ? RowWrite{RowWrite::Kind::Insert, exception, {}}
                                         : RowWrite{RowWrite::Kind::Update, exception, event(existing)}};
    return apply(writes) ? writes.first().event.id : 0;
}

bool EventStorage::deleteOccurrence(qint64 patternId, int recurrenceIndex)
{
    clearError();
    const auto pattern = m_index.find(patternId);
    if (!pattern || !pattern->isPattern() || recurrenceIndex < 0)
        return refuse(strings::text(QStringLiteral("calendarNoSeries")));
    const qint64 existing = m_index.exceptionOf(patternId, recurrenceIndex);
    // An existing exception keeps its data and only turns into a deleted occurrence.
    if (existing != 0) {
        const SchedulerEvent before = event(existing);
        SchedulerEvent deleted = before;
        deleted.eventType = SchedulerEvent::DeletedOccurrence;
        QList<RowWrite> writes{{RowWrite::Kind::Update, deleted, before}};
        return apply(writes);
    }
    // With no exception yet, the deleted occurrence is built from the series' own data.
    SchedulerEvent deleted = *pattern;
    deleted.id = 0;
    deleted.eventType = SchedulerEvent::DeletedOccurrence;
    deleted.parentId = patternId;
    deleted.recurrenceIndex = recurrenceIndex;
    deleted.recurrenceInfo.clear();
    // The times come from the generated start plus the series' shown duration; for example, 9:00
    // and 3600 seconds give 9:00 to 10:00. Without a valid start, the series' own times stay.
    const QDateTime start = m_index.occurrenceStart(patternId, recurrenceIndex);
    if (start.isValid()) {
        deleted.finish = start.addSecs(pattern->shownDurationSecs());
        deleted.start = start;
    }
    QList<RowWrite> writes{{RowWrite::Kind::Insert, deleted, {}}};
    return apply(writes);
}

void EventStorage::replaceAll(QList<SchedulerEvent> events)
{
    m_index.clear();
    // An empty loader means every event put here is held whole.
    m_index.setLoader({});
    m_index.reserve(int(events.size()));
    for (SchedulerEvent &event : events)
        m_index.put(std::move(event));
    Q_EMIT reset();
}

void EventStorage::replaceAllOutlines(QList<SchedulerEvent> outlines, EventIndex::Loader load)
{
    m_index.clear();
    // The loader is set before the outlines go in, so any later read of a full event can use it.
    m_index.setLoader(std::move(load));
    m_index.reserve(int(outlines.size()));
    for (SchedulerEvent &outline : outlines)
        m_index.putOutline(std::move(outline));
    Q_EMIT reset();
}

void EventStorage::followStored(SchedulerEvent event)
{
    const qint64 id = event.id;
    // Whether the id was known decides between eventChanged and eventCreated; eventRemoved is
    // never sent from here.
    const bool known = m_index.contains(id);
    m_index.put(std::move(event));
    if (known)
        Q_EMIT eventChanged(id);
    else
        Q_EMIT eventCreated(id);
}

void EventStorage::followDeleted(qint64 id)
{
    // An unknown id is ignored and emits nothing.
    if (!m_index.contains(id))
        return;
    m_index.remove(id);
    Q_EMIT eventDeleted(id);
}

void EventStorage::setResourceList(const QList<SchedulerResource> &resources)
{
    // An equal list emits nothing.
    if (m_resources == resources)
        return;
    m_resources = resources;
    Q_EMIT resourcesChanged();
}

} // namespace quorv::scheduler
