#pragma once

#include <QDate>
#include <QPoint>
#include <QRect>
#include <QSize>

namespace quorv::scheduler {

// Sizes of the pieces of one month of the date navigator, in pixels.
struct DateNavigatorMetrics
{
    int cellWidth = 24;
    int cellHeight = 18;
    int titleHeight = 22;
    int weekdayRowHeight = 18;
    int padding = 6;
};

// Where the date navigator draws its months and days: two rows of months, as many columns as fit
// (at least one), each month a grid of six weeks beginning on Monday. Plain geometry, no widget:
// the navigator paints and hit-tests with the same answers.
class DateNavigatorLayout
{
public:
    static constexpr int monthRows = 2;
    static constexpr int weeksPerMonth = 6;
    static constexpr int daysPerWeek = 7;

    DateNavigatorLayout(QDate firstMonth, QSize area, const DateNavigatorMetrics &metrics);

    // The Monday on or before the first day of the month that contains `date`.
    static QDate firstCellDate(QDate date);
    // The size of one month with its title and weekday row.
    static QSize monthSize(const DateNavigatorMetrics &metrics);
    // The size that holds `columns` columns of the two rows of months.
    static QSize sizeFor(int columns, const DateNavigatorMetrics &metrics);

    int columns() const { return m_columns; }
    int monthCount() const { return m_columns * monthRows; }
    // The first day of the month shown at `index` (row by row, left to right).
    QDate month(int index) const;
    QDate firstMonth() const { return m_firstMonth; }

    QRect monthRect(int index) const;
    QRect titleRect(int index) const;
    QRect weekdayRect(int index, int column) const;
    QRect cellRect(int index, int week, int column) const;
    QDate cellDate(int index, int week, int column) const;
    // Days of the neighbouring months fill the first month's leading and the last month's trailing
    // cells; elsewhere they are left blank so that no day appears twice.
    bool isCellShown(int index, int week, int column) const;

    // The day under a point, or a null date where there is none.
    QDate dateAt(QPoint point) const;
    // The first and last day drawn (for asking which days have events).
    QDate firstShownDate() const;
    QDate lastShownDate() const;

    // The arrows that scroll a month back (first month's title) and forward (last title of the top row).
    QRect previousArrowRect() const;
    QRect nextArrowRect() const;

private:
    QDate m_firstMonth;
    DateNavigatorMetrics m_metrics;
    int m_columns = 1;
};

} // namespace quorv::scheduler
