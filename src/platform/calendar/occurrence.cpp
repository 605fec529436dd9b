/*
 * Pairs a shared, read-only event with one appearance's start, finish and series index. The
 * accessors fall back to id 0 or an empty event when no event is held.
 */
#include "occurrence.h"

namespace quorv::scheduler {

Occurrence::Occurrence(QSharedPointer<const SchedulerEvent> event, const QDateTime &start, const QDateTime &finish,
                       int recurrenceIndex)
    : m_event(std::move(event)), m_start(start), m_finish(finish), m_recurrenceIndex(recurrenceIndex)
{
}

qint64 Occurrence::patternId() const
{
    if (!m_event)
        return 0;
    // A series is its own pattern, an exception names its parent, and a single event gives 0.
    if (m_event->eventType == SchedulerEvent::Pattern)
        return m_event->id;
    return m_event->isException() ? m_event->parentId : 0;
}

const SchedulerEvent &Occurrence::event() const
{
    static const SchedulerEvent empty;
    return m_event ? *m_event : empty;
}

SchedulerEvent Occurrence::toEvent() const
{
    // The copy keeps all of the event's data, but the times are this appearance's.
    SchedulerEvent copy = event();
    copy.start = m_start;
    copy.finish = m_finish;
    return copy;
}

bool Occurrence::operator==(const Occurrence &other) const
{
    // Equality compares the event id, the index and the times, not the event's contents.
    return eventId() == other.eventId() && m_recurrenceIndex == other.m_recurrenceIndex && m_start == other.m_start &&
           m_finish == other.m_finish;
}

} // namespace quorv::scheduler
