#pragma once

#include <QDate>

namespace quorv::scheduler {

// When a holiday falls in a given year: a fixed day and month, a distance from Easter Sunday,
// the nth weekday of a month (n = -1 for the last), or the last given weekday before a day and
// month. Each rule applies from its first year on.
class HolidayRule
{
public:
    enum class Kind { Fixed, EasterOffset, NthWeekday, WeekdayBefore };

    HolidayRule() = default;
    static HolidayRule fixed(int month, int day, int firstYear = 2020);
    static HolidayRule easterOffset(int days, int firstYear = 2020);
    static HolidayRule nthWeekday(int month, Qt::DayOfWeek weekday, int n, int firstYear = 2020);
    static HolidayRule weekdayBefore(int month, int day, Qt::DayOfWeek weekday, int firstYear = 2020);

    Kind kind() const { return m_kind; }
    int firstYear() const { return m_firstYear; }
    // The day in `year`; invalid before the first year or when the year has no such day.
    QDate dateIn(int year) const;
    bool fallsOn(const QDate &date) const { return date.isValid() && dateIn(date.year()) == date; }

    // Gregorian Easter Sunday (anonymous algorithm).
    static QDate easterSunday(int year);

private:
    Kind m_kind = Kind::Fixed;
    int m_month = 1;
    int m_day = 1;
    int m_offset = 0;
    Qt::DayOfWeek m_weekday = Qt::Monday;
    int m_firstYear = 2020;
};

} // namespace quorv::scheduler
