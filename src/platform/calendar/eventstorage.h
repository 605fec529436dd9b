#pragma once

#include "eventindex.h"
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
// The rules of editing are the storage's contract, the same wherever the events are kept: an edit
// needs a start and a finish not before it, a series a rule that can be expanded; an occurrence of
// a series has at most one exception (changed or deleted); a series whose rule or first day
// changes, or that is deleted, loses its exceptions. A kind of storage only writes the rows an
// edit comes to (storeWrites), all of them or none, and the notifications follow once they are
// stored.
//
// A refused operation returns false (or 0 for an id) and leaves the reason in lastError(). The
// storage never rewrites an event by itself: an odd stored event (a finish before its start, an
// unknown resource, an unreadable rule) stays as stored and is shown as well as it can be.
class EventStorage : public QObject
{
    Q_OBJECT

public:
    explicit EventStorage(QObject *parent = nullptr);
    ~EventStorage() override;

    // Single events, changed occurrences and the series' generated occurrences overlapping
    // [from, to), sorted by start. A zero-length event at `from` counts as overlapping.
    QList<Occurrence> occurrencesInRange(const QDateTime &from, const QDateTime &to) const;
    // The stored event with that id, whole; an event with id 0 when there is none. The events of
    // occurrencesInRange() and events() may leave out what a kind of storage keeps elsewhere (long
    // texts the views do not draw); this one never does.
    virtual SchedulerEvent event(qint64 id) const;
    bool contains(qint64 id) const { return m_index.contains(id); }
    // Every stored event, series and exceptions included.
    int eventCount() const { return m_index.size(); }
    // Every stored event, by id, as the views get them.
    QList<SchedulerEvent> events() const { return m_index.all(); }

    // Stores a new event (its id is ignored) and returns the id it was given, 0 when refused.
    qint64 createEvent(const SchedulerEvent &event);
    // Replaces the stored event with the same id. Changing a series' rule or its first day
    // deletes its changed and deleted occurrences (their indexes would name other occurrences).
    bool changeEvent(const SchedulerEvent &event);
    // Deletes the event; deleting a series deletes its exceptions too. Deleting a changed
    // occurrence brings back the generated one (use deleteOccurrence to remove it from the series).
    bool deleteEvent(qint64 id);
    // Replaces one occurrence of a series by `changed` (stored as a changed occurrence with that
    // parent and index, or updating the one already there) and returns that event's id, 0 when refused.
    qint64 changeOccurrence(qint64 patternId, int recurrenceIndex, const SchedulerEvent &changed);
    // Removes one occurrence of a series (stored as a deleted occurrence).
    bool deleteOccurrence(qint64 patternId, int recurrenceIndex);

    QList<SchedulerResource> resources() const { return m_resources; }
    // The resource with that id; a resource with a null id when there is none.
    SchedulerResource resource(const QVariant &id) const;

    // The days in [from, to] on which at least one occurrence is shown.
    QSet<QDate> datesWithEvents(const QDate &from, const QDate &to) const;

    QString lastError() const { return m_lastError; }

Q_SIGNALS:
    void eventCreated(qint64 id);
    void eventChanged(qint64 id);
    void eventDeleted(qint64 id);
    // An edit through this storage deleted the event (after eventDeleted), with what it held; not
    // sent for deletions followed from elsewhere.
    void eventRemoved(const quorv::scheduler::SchedulerEvent &event);
    void resourcesChanged();
    // Everything may have changed (loaded anew, cleared): views ask again.
    void reset();

protected:
    // One row that an edit writes. `before` is the stored event an update or removal replaces.
    struct RowWrite
    {
        enum class Kind { Insert, Update, Remove };
        Kind kind = Kind::Insert;
        SchedulerEvent event;
        SchedulerEvent before;
    };
    // Stores the writes of one edit, in order, all or none. An insert's event gets its id here; a
    // storage may replace any event by what it actually stored. False, after refuse(reason), when
    // nothing was stored.
    virtual bool storeWrites(QList<RowWrite> &writes) = 0;

    // Replaces every event with events as they were stored, ids kept, nothing checked or mended:
    // odd events are shown as well as they can be, those without a start are kept but not shown.
    // Emits reset().
    void replaceAll(QList<SchedulerEvent> events);
    // As replaceAll, with the outlines of the events (id, start, finish, type, series and recurrence
    // index) alone: `load` reads an event whole the first time it is needed, so that a storage of
    // many events is ready without reading each. A kind of storage that uses it keeps what `load`
    // reads as it was when the outline was taken, or follows each change.
    void replaceAllOutlines(QList<SchedulerEvent> outlines, EventIndex::Loader load);
    // Follows a change that was stored by somebody else, with its notification.
    void followStored(SchedulerEvent event);
    void followDeleted(qint64 id);
    void setResourceList(const QList<SchedulerResource> &resources);
    const EventIndex &index() const { return m_index; }

    // Records why an operation was refused and returns false, for `return refuse(tr(...));`.
    bool refuse(const QString &reason);
    void clearError() { m_lastError.clear(); }

private:
    // Refuses what a user's edit must not store: no start, a finish before the start, a series
    // whose rule cannot be expanded.
    bool checkEdit(const SchedulerEvent &event);
    // Stores the writes and, once stored, puts them into the index with their notifications.
    bool apply(QList<RowWrite> &writes);
    RowWrite removal(qint64 id) const;

    EventIndex m_index;
    QList<SchedulerResource> m_resources;
    QString m_lastError;
};

} // namespace quorv::scheduler
