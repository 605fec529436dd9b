#pragma once

#include <QDateTime>

namespace quorv::meetings {

// Whether a time of the calendar counts as work time (shaded): Monday to Thursday from 08:59:59 to
// 17:59:59, Friday from 08:59:59 to 16:59:59, both inclusive; never on Saturday and Sunday.
bool isWorkTime(const QDateTime &time);

} // namespace quorv::meetings
