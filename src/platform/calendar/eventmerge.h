#pragma once

#include "schedulerevent.h"

#include <QStringList>

namespace quorv::scheduler {

// An edit the user made from an event as it was read, laid over the event as it is stored now:
// what the user changed takes the user's value, everything else keeps the stored one, so that a
// teammate's change to another property is not put back. Properties are taken in groups that
// belong together (the times, the recurrence, the reminder).
struct EventMerge
{
    SchedulerEvent merged;
    // The groups both changed to different values, as the strings store names them
    // ("calendarPropertySubject", …).
    QStringList conflicts;
};

// With keepTheirs, a group both changed keeps the stored value; otherwise the user's.
EventMerge mergeEdit(const SchedulerEvent &read, const SchedulerEvent &edited, const SchedulerEvent &current,
                     bool keepTheirs = false);

} // namespace quorv::scheduler
