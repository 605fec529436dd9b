#pragma once

#include <QDate>

namespace quorv::scheduler {
class MemoryEventStorage;
}

namespace quorv::app {

// A believable week of meetings in three rooms, for trying the calendar without a database: a
// daily stand-up series, overlapping meetings, an all-day event, a meeting without a room and
// one with a reminder. The week starts on the given Monday.
void fillDemoWeek(scheduler::MemoryEventStorage &storage, const QDate &monday);

} // namespace quorv::app
