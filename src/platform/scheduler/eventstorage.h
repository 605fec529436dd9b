#pragma once

#include "occurrence.h"
#include "schedulerevent.h"
#include "schedulerresource.h"

#include <QDate>
#include <QList>
#include <QObject>
#include <QSet>

namespace quorv::scheduler {

// Where the calendar's events live. The views ask it for what overlaps the range they show and
// change events only through it; it tells every view of each change.
//
// A refused operation returns false (or 0 for an id) and leaves the reason in lastError(). The
// storage never rewrites an event by itself: an odd stored event (a finish before its start, an
// unknown resource, an unreadable rule) stays as stored and is shown as well as it can be.
class EventStorage : public QObject
{
    Q_OBJECT

public:
    explicit EventStorage(QObject *parent = nullptr);

    // Single events, changed occurrences and the series' generated occurrences overlapping
    // [from, to), sorted by start. A zero-length event at `from` counts as overlapping.
    virtual QList<Occurrence> occurrencesInRange(const QDateTime &from, const QDateTime &to) const = 0;
    // The stored event with that id; an event with id 0 when there is none.
    virtual SchedulerEvent event(qint64 id) const = 0;
    bool contains(qint64 id) const { return event(id).id != 0; }
    // Every stored event, series and exceptions included.
    virtual int eventCount() const = 0;

    // Stores a new event (its id is ignored) and returns the id it was given, 0 when refused.
    virtual qint64 createEvent(const SchedulerEvent &event) = 0;
    // Replaces the stored event with the same id. Changing a series' rule or its first day
    // deletes its changed and deleted occurrences (their indexes would name other occurrences).
    virtual bool changeEvent(const SchedulerEvent &event) = 0;
    // Deletes the event; deleting a series deletes its exceptions too. Deleting a changed
    // occurrence brings back the generated one (use deleteOccurrence to remove it from the series).
    virtual bool deleteEvent(qint64 id) = 0;
    // Replaces one occurrence of a series by `changed` (stored as a changed occurrence with that
    // parent and index, or updating the one already there) and returns that event's id, 0 when refused.
    virtual qint64 changeOccurrence(qint64 patternId, int recurrenceIndex, const SchedulerEvent &changed) = 0;
    // Removes one occurrence of a series (stored as a deleted occurrence).
    virtual bool deleteOccurrence(qint64 patternId, int recurrenceIndex) = 0;

    virtual QList<SchedulerResource> resources() const = 0;
    // The resource with that id; a resource with a null id when there is none.
    SchedulerResource resource(const QVariant &id) const;

    // The days in [from, to] on which at least one occurrence is shown.
    virtual QSet<QDate> datesWithEvents(const QDate &from, const QDate &to) const;

    QString lastError() const { return m_lastError; }

Q_SIGNALS:
    void eventCreated(qint64 id);
    void eventChanged(qint64 id);
    void eventDeleted(qint64 id);
    void resourcesChanged();
    // Everything may have changed (loaded anew, cleared): views ask again.
    void reset();

protected:
    // Records why an operation was refused and returns false, for `return refuse(tr(...));`.
    bool refuse(const QString &reason);
    void clearError() { m_lastError.clear(); }

private:
    QString m_lastError;
};

} // namespace quorv::scheduler
