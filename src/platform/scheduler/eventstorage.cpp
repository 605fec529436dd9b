/*
 * Gives the event store the parts built only on its virtual queries: resource lookup by id, the
 * days that have events, and the recorded reason for a refused operation.
 */
#include "eventstorage.h"

#include <QtGlobal>

namespace quorv::scheduler {

EventStorage::EventStorage(QObject *parent) : QObject(parent) {}

SchedulerResource EventStorage::resource(const QVariant &id) const
{
    // A null id finds no resource, even one whose own id is null.
    if (id.isNull())
        return {};
    const QList<SchedulerResource> all = resources();
    for (const SchedulerResource &candidate : all) {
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
    const QDateTime rangeEnd(to.addDays(1).startOfDay());
    const QList<Occurrence> occurrences = occurrencesInRange(rangeStart, rangeEnd);
    for (const Occurrence &occurrence : occurrences) {
        // An occurrence that began before `from` marks days only from `from` onwards.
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

} // namespace quorv::scheduler
