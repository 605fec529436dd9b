#pragma once

#include "eventstorage.h"

#include <QHash>
#include <QSharedPointer>

#include <memory>

namespace quorv::scheduler {

// The storage kept in memory (tests, the demo), with an index by start time: a range query costs
// O(log n + k) for the events it returns, plus the long events (several days) and the series
// that began before the range's end, whatever the number of events stored. Series are kept apart
// and expanded per query, only inside the range.
class MemoryEventStorage : public EventStorage
{
    Q_OBJECT

public:
    explicit MemoryEventStorage(QObject *parent = nullptr);
    ~MemoryEventStorage() override;

    QList<Occurrence> occurrencesInRange(const QDateTime &from, const QDateTime &to) const override;
    SchedulerEvent event(qint64 id) const override;
    int eventCount() const override;

    qint64 createEvent(const SchedulerEvent &event) override;
    bool changeEvent(const SchedulerEvent &event) override;
    bool deleteEvent(qint64 id) override;
    qint64 changeOccurrence(qint64 patternId, int recurrenceIndex, const SchedulerEvent &changed) override;
    bool deleteOccurrence(qint64 patternId, int recurrenceIndex) override;

    QList<SchedulerResource> resources() const override { return m_resources; }
    void setResources(const QList<SchedulerResource> &resources);

    // Replaces everything with events as they were stored elsewhere, ids kept, nothing checked or
    // mended: odd events are shown as well as they can be, those without a start are left out
    // with a log line. Emits reset().
    void load(const QList<SchedulerEvent> &events);
    void clear();
    // Every stored event, by id.
    QList<SchedulerEvent> events() const;

private:
    struct Index;
    // Refuses what a user's edit must not store: no start, a finish before the start, a series
    // whose rule cannot be expanded.
    bool checkEdit(const SchedulerEvent &event);
    void insert(const SchedulerEvent &event);
    void remove(qint64 id);
    qint64 storeNew(SchedulerEvent event);
    void deleteExceptionsOf(qint64 patternId);

    QList<SchedulerResource> m_resources;
    std::unique_ptr<Index> m_index;
    qint64 m_nextId = 1;
};

} // namespace quorv::scheduler
