/*
 * Keeps events only in the index. storeWrites never refuses and gives inserts ids counted on from
 * the largest id held. load leaves out events whose id is not positive or is repeated, then
 * replaces everything.
 */
#include "memoryeventstorage.h"

#include <QLoggingCategory>
#include <QSet>

namespace quorv::scheduler {

namespace {

Q_LOGGING_CATEGORY(lcStorage, "quorv.calendar.storage")

} // namespace

MemoryEventStorage::MemoryEventStorage(QObject *parent) : EventStorage(parent) {}

bool MemoryEventStorage::storeWrites(QList<RowWrite> &writes)
{
    // Example: with a largest id of 7, two inserts in one edit get 8 and 9.
    qint64 next = index().largestId() + 1;
    for (RowWrite &write : writes) {
        if (write.kind == RowWrite::Kind::Insert)
            write.event.id = next++;
    }
    return true;
}

void MemoryEventStorage::load(const QList<SchedulerEvent> &events)
{
    QList<SchedulerEvent> usable;
    usable.reserve(events.size());
    QSet<qint64> ids;
    for (const SchedulerEvent &event : events) {
        if (event.id <= 0 || ids.contains(event.id)) {
            qCWarning(lcStorage) << "event without a usable id left out:" << event.id << event.caption;
            continue;
        }
        ids.insert(event.id);
        usable.append(event);
    }
    replaceAll(usable);
}

} // namespace quorv::scheduler
