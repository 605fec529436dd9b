#include "reportcolours.h"

#include <QDateTime>

namespace quorv::content {

QColor reportRowColour(const QVariant &termDate, const QVariant &done, const QDate &today)
{
    if (done.toString() == QLatin1String("Y"))
        return {};
    const QDateTime due = termDate.toDateTime();
    const QDateTime midnight = today.startOfDay();
    if (termDate.isNull())
        return overdueColour;
    if (!due.isValid()) // a value that cannot be read leaves the row as it is
        return {};
    if (due < midnight)
        return overdueColour;
    if (due == midnight)
        return dueTodayColour;
    return {};
}

} // namespace quorv::content
