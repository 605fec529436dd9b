/*
 * Derives an event's drawn end and length; a missing or earlier finish gives a zero-length span.
 */
#include "schedulerevent.h"

namespace quorv::scheduler {

QDateTime SchedulerEvent::shownFinish() const
{
    if (!finish.isValid() || finish < start)
        return start;
    return finish;
}

qint64 SchedulerEvent::shownDurationSecs() const
{
    return start.isValid() ? start.secsTo(shownFinish()) : 0;
}

} // namespace quorv::scheduler
