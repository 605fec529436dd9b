#pragma once

#include "eventstorage.h"

namespace quorv::scheduler {

// The storage kept in memory only (tests, the demo): ids are counted up from 1.
class MemoryEventStorage : public EventStorage
{
    Q_OBJECT

public:
    explicit MemoryEventStorage(QObject *parent = nullptr);

    void setResources(const QList<SchedulerResource> &resources) { setResourceList(resources); }

    // Replaces everything with events as they were stored elsewhere, ids kept, nothing checked or
    // mended: odd events are shown as well as they can be, those without a start are left out
    // with a log line. Events without a usable id (none, or one already taken) are left out too.
    // Emits reset().
    void load(const QList<SchedulerEvent> &events);
    void clear() { load({}); }

protected:
    bool storeWrites(QList<RowWrite> &writes) override;
};

} // namespace quorv::scheduler
