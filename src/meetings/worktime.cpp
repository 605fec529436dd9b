#include "worktime.h"

namespace quorv::meetings {

bool isWorkTime(const QDateTime &time)
{
    if (!time.isValid())
        return false;
    const int day = time.date().dayOfWeek();
    if (day >= Qt::Saturday)
        return false;
    // The bounds lie one second before the full hour: a cell that starts at 09:00 is work time,
    // one that starts at 18:00 (17:00 on Fridays) is not.
    const QTime from(8, 59, 59);
    const QTime until = day == Qt::Friday ? QTime(16, 59, 59) : QTime(17, 59, 59);
    return time.time() >= from && time.time() <= until;
}

} // namespace quorv::meetings
