/*
 * Derives every rectangle and date of the navigator from the first month, the area and the
 * metrics. The constructor fixes the column count, and monthRect places month indices row by row.
 * The other rectangles are offsets within a month, and cell dates are firstCellDate plus an
 * offset. dateAt inverts the same arithmetic, so painting and hit testing agree when both use one
 * layout.
 */
#include "platform/scheduler/datenavigatorlayout.h"

#include <algorithm>

namespace quorv::scheduler {

// An invalid month falls back to the current one; either way the day becomes the 1st.
DateNavigatorLayout::DateNavigatorLayout(QDate firstMonth, QSize area, const DateNavigatorMetrics &metrics)
    : m_firstMonth(firstMonth.isValid() ? QDate(firstMonth.year(), firstMonth.month(), 1)
                                        : QDate(QDate::currentDate().year(), QDate::currentDate().month(), 1)),
      m_metrics(metrics)
{
    // Clamped so the division below cannot be by zero. An area narrower than one month still gets
    // one column: 150 pixels against the default 180 gives 0, raised to 1.
    const int monthWidth = std::max(1, monthSize(metrics).width());
    m_columns = std::max(1, area.width() / monthWidth);
}

QDate DateNavigatorLayout::firstCellDate(QDate date)
{
    const QDate first(date.year(), date.month(), 1);
    // dayOfWeek runs from 1 (Monday) to 7, so this steps back 0 to 6 days: a month beginning on a
    // Wednesday starts its grid two days earlier.
    return first.addDays(1 - first.dayOfWeek());
}

QSize DateNavigatorLayout::monthSize(const DateNavigatorMetrics &metrics)
{
    // The default metrics give 7*24 + 2*6 = 180 wide by 22 + 18 + 6*18 + 6 = 154 high; padding
    // sits left, right and below the grid, not above it.
    return {daysPerWeek * metrics.cellWidth + 2 * metrics.padding,
            metrics.titleHeight + metrics.weekdayRowHeight + weeksPerMonth * metrics.cellHeight + metrics.padding};
}

QSize DateNavigatorLayout::sizeFor(int columns, const DateNavigatorMetrics &metrics)
{
    const QSize month = monthSize(metrics);
    return {std::max(1, columns) * month.width(), monthRows * month.height()};
}

QDate DateNavigatorLayout::month(int index) const
{
    return m_firstMonth.addMonths(index);
}

QRect DateNavigatorLayout::monthRect(int index) const
{
    const QSize size = monthSize(m_metrics);
    const int row = index / m_columns;
    const int column = index % m_columns;
    return {QPoint(column * size.width(), row * size.height()), size};
}

QRect DateNavigatorLayout::titleRect(int index) const
{
    const QRect month = monthRect(index);
    return {month.left(), month.top(), month.width(), m_metrics.titleHeight};
}

QRect DateNavigatorLayout::weekdayRect(int index, int column) const
{
    const QRect month = monthRect(index);
    return {month.left() + m_metrics.padding + column * m_metrics.cellWidth, month.top() + m_metrics.titleHeight,
            m_metrics.cellWidth, m_metrics.weekdayRowHeight};
}

QRect DateNavigatorLayout::cellRect(int index, int week, int column) const
{
    const QRect month = monthRect(index);
    return {month.left() + m_metrics.padding + column * m_metrics.cellWidth,
            month.top() + m_metrics.titleHeight + m_metrics.weekdayRowHeight + week * m_metrics.cellHeight,
            m_metrics.cellWidth, m_metrics.cellHeight};
}

QDate DateNavigatorLayout::cellDate(int index, int week, int column) const
{
    return firstCellDate(month(index)).addDays(week * daysPerWeek + column);
}

bool DateNavigatorLayout::isCellShown(int index, int week, int column) const
{
    const QDate date = cellDate(index, week, column);
    const QDate first = month(index);
    // Leading days show only in the first month and trailing days only in the last, because
    // elsewhere the adjacent month shows them itself.
    if (date < first)
        return index == 0;
    if (date > first.addMonths(1).addDays(-1))
        return index == monthCount() - 1;
    return true;
}

QDate DateNavigatorLayout::dateAt(QPoint point) const
{
    for (int index = 0; index < monthCount(); ++index) {
        if (!monthRect(index).contains(point))
            continue;
        const QRect topLeft = cellRect(index, 0, 0);
        if (point.x() < topLeft.left() || point.y() < topLeft.top())
            return {};
        const int column = (point.x() - topLeft.left()) / m_metrics.cellWidth;
        const int week = (point.y() - topLeft.top()) / m_metrics.cellHeight;
        // The division can land in the right or bottom padding, giving column 7 or week 6; like
        // blank cells, these hit no day.
        if (column >= daysPerWeek || week >= weeksPerMonth || !isCellShown(index, week, column))
            return {};
        return cellDate(index, week, column);
    }
    return {};
}

QDate DateNavigatorLayout::firstShownDate() const
{
    return cellDate(0, 0, 0);
}

QDate DateNavigatorLayout::lastShownDate() const
{
    return cellDate(monthCount() - 1, weeksPerMonth - 1, daysPerWeek - 1);
}

QRect DateNavigatorLayout::previousArrowRect() const
{
    const QRect title = titleRect(0);
    return {title.left() + m_metrics.padding, title.top(), m_metrics.cellWidth, title.height()};
}

QRect DateNavigatorLayout::nextArrowRect() const
{
    const QRect title = titleRect(m_columns - 1);
    return {title.right() + 1 - m_metrics.padding - m_metrics.cellWidth, title.top(), m_metrics.cellWidth,
            title.height()};
}

} // namespace quorv::scheduler
