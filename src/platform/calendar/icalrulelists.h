#pragma once

#include <libical/ical.h>

#include <cstddef>

namespace quorv::scheduler {

// The number of values in one of libical's BY… lists of a rule, which end at the first
// ICAL_RECURRENCE_ARRAY_MAX or at the array's end.
template <std::size_t N> int icalListSize(const short (&list)[N])
{
    int size = 0;
    while (size < int(N) && list[size] != ICAL_RECURRENCE_ARRAY_MAX)
        ++size;
    return size;
}

} // namespace quorv::scheduler
