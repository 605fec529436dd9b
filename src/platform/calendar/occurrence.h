#pragma once

#include "schedulerevent.h"

#include <QSharedPointer>

namespace quorv::scheduler {

// What a view shows: one appearance of an event in time. A single event or a changed occurrence
// appears as itself; a series appears once per generated occurrence, all sharing the series'
// data. Cheap to copy: the event's data is shared, never copied.
class Occurrence
{
public:
    Occurrence() = default;
    Occurrence(QSharedPointer<const SchedulerEvent> event, const QDateTime &start, const QDateTime &finish,
               int recurrenceIndex);

    bool isNull() const { return m_event.isNull(); }
    // The stored event to change or delete: the event itself, or the series for a generated occurrence.
    qint64 eventId() const { return m_event ? m_event->id : 0; }
    // The series this occurrence belongs to (0 for a single event).
    qint64 patternId() const;
    // Position in the series, -1 for a single event.
    int recurrenceIndex() const { return m_recurrenceIndex; }
    // Generated from a series' rule (change it through changeOccurrence/deleteOccurrence).
    bool isGenerated() const { return m_event && m_event->eventType == SchedulerEvent::Pattern; }
    bool isChangedOccurrence() const { return m_event && m_event->eventType == SchedulerEvent::ChangedOccurrence; }
    bool isRecurring() const { return m_recurrenceIndex >= 0; }

    QDateTime start() const { return m_start; }
    QDateTime finish() const { return m_finish; }

    // The event's data (the series' for a generated occurrence); an empty event when null.
    const SchedulerEvent &event() const;
    QString caption() const { return event().caption; }
    QString location() const { return event().location; }
    QString message() const { return event().message; }
    QVariant resourceId() const { return event().resourceId; }
    int labelColor() const { return event().labelColor; }
    SchedulerEvent::BusyState state() const { return event().state; }
    bool isAllDay() const { return event().isAllDay(); }

    // The event as a stand-alone value with this occurrence's times, e.g. to edit this occurrence only.
    SchedulerEvent toEvent() const;

    bool operator==(const Occurrence &other) const;

private:
    QSharedPointer<const SchedulerEvent> m_event;
    QDateTime m_start;
    QDateTime m_finish;
    int m_recurrenceIndex = -1;
};

} // namespace quorv::scheduler
