/*
 * Keeps the series' rule text and its start as given at construction, for the expander's queries,
 * which are const and leave that state unchanged.
 */
#include "recurrenceexpander.h"

namespace quorv::scheduler {

RecurrenceExpander::RecurrenceExpander(const QString &recurrenceInfo, const QDateTime &seriesStart)
    : m_rule(recurrenceInfo), m_seriesStart(seriesStart)
{
}

QList<RecurrenceExpander::Instance> RecurrenceExpander::instancesStartingIn(const QDateTime &from,
                                                                            const QDateTime &to) const
{
    Q_UNUSED(from)
    Q_UNUSED(to)
    return {};
}

QDateTime RecurrenceExpander::instanceStart(int index) const
{
    Q_UNUSED(index)
    return {};
}

} // namespace quorv::scheduler
