/*
 * Keeps the choice sorted, unique, valid and at most maximumDays long. press starts the choice at
 * a day, dragTo rebuilds it from the anchor to the day reached, and setDates replaces it, ending
 * any drag.
 */
#include "platform/scheduler/datenavigatorselection.h"

#include <algorithm>

namespace quorv::scheduler {

void DateNavigatorSelection::setDates(const QList<QDate> &dates)
{
    m_dates = normalized(dates);
    m_dragging = false;
}

void DateNavigatorSelection::press(QDate date, bool addToChoice)
{
    if (!date.isValid())
        return;
    m_anchor = date;
    m_lastDragged = date;
    m_dragging = true;
    m_adding = addToChoice;
    if (!addToChoice) {
        m_before.clear();
        m_dates = {date};
        return;
    }
    m_before = m_dates;
    // A Ctrl+click on a chosen day removes it unless it is the only one, and the result becomes
    // the base a following Ctrl+drag adds to.
    if (m_dates.contains(date)) {
        if (m_dates.size() > 1)
            m_dates.removeAll(date);
        m_before = m_dates;
    } else {
        m_dates = normalized(m_dates + QList<QDate>{date});
    }
}

void DateNavigatorSelection::dragTo(QDate date)
{
    // Moving within the day last reached changes nothing, so a Ctrl+click that removed a day keeps it removed.
    if (!m_dragging || !date.isValid() || date == m_lastDragged)
        return;
    m_lastDragged = date;
    const QDate from = std::min(m_anchor, date);
    const QDate to = std::max(m_anchor, date);
    QList<QDate> run;
    // The run is cut at maximumDays days, so even a drag across years builds at most 42 dates.
    for (QDate day = from; day <= to && run.size() < maximumDays; day = day.addDays(1))
        run.append(day);
    m_dates = normalized(m_adding ? m_before + run : run);
}

QList<QDate> DateNavigatorSelection::normalized(QList<QDate> dates)
{
    dates.removeIf([](QDate date) { return !date.isValid(); });
    std::sort(dates.begin(), dates.end());
    dates.erase(std::unique(dates.begin(), dates.end()), dates.end());
    if (dates.size() > maximumDays)
        dates.resize(maximumDays);
    return dates;
}

} // namespace quorv::scheduler
