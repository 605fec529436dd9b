#pragma once

namespace quorv::scheduler {
class Holidays;
}

namespace quorv::meetings {

// Adds the calendar's three holiday lists, in this order: 0 "Deutschland", 1 "USA", 2 "Россия",
// each holiday from 2020 on, the movable feasts on their true day in every year.
void addHolidayLists(scheduler::Holidays &holidays);

} // namespace quorv::meetings
