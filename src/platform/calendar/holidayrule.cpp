/*
 * Builds holiday rules through named constructors, each setting only the fields its kind uses, and
 * works out a rule's day for a year in dateIn. m_offset holds the distance from Easter for
 * EasterOffset and n for NthWeekday.
 */
#include "holidayrule.h"

namespace quorv::scheduler {

HolidayRule HolidayRule::fixed(int month, int day, int firstYear)
{
    HolidayRule rule;
    rule.m_kind = Kind::Fixed;
    rule.m_month = month;
    rule.m_day = day;
    rule.m_firstYear = firstYear;
    return rule;
}

HolidayRule HolidayRule::easterOffset(int days, int firstYear)
{
    HolidayRule rule;
    rule.m_kind = Kind::EasterOffset;
    rule.m_offset = days;
    rule.m_firstYear = firstYear;
    return rule;
}

HolidayRule HolidayRule::nthWeekday(int month, Qt::DayOfWeek weekday, int n, int firstYear)
{
    HolidayRule rule;
    rule.m_kind = Kind::NthWeekday;
    rule.m_month = month;
    rule.m_weekday = weekday;
    rule.m_offset = n;
    rule.m_firstYear = firstYear;
    return rule;
}

HolidayRule HolidayRule::weekdayBefore(int month, int day, Qt::DayOfWeek weekday, int firstYear)
{
    HolidayRule rule;
    rule.m_kind = Kind::WeekdayBefore;
    rule.m_month = month;
    rule.m_day = day;
    rule.m_weekday = weekday;
    rule.m_firstYear = firstYear;
    return rule;
}

QDate HolidayRule::easterSunday(int year)
{
    // Uses integer arithmetic only: the month and day are the quotient and the remainder by 31 of
    // the same sum.
    const int a = year % 19;
    const int b = year / 100;
    const int c = year % 100;
    const int d = b / 4;
    const int e = b % 4;
    const int f = (b + 8) / 25;
    const int g = (b - f + 1) / 3;
    const int h = (19 * a + b - d - g + 15) % 30;
    const int i = c / 4;
    const int k = c % 4;
    const int l = (32 + 2 * e + 2 * i - h - k) % 7;
    const int m = (a + 11 * h + 22 * l) / 451;
    const int month = (h + l - 7 * m + 114) / 31;
    const int day = (h + l - 7 * m + 114) % 31 + 1;
    return QDate(year, month, day);
}

QDate HolidayRule::dateIn(int year) const
{
    // Years before 1583 or after 9999 get no date, whatever the rule's first year.
    if (year < m_firstYear || year < 1583 || year > 9999)
        return {};
    switch (m_kind) {
    case Kind::Fixed:
        // An impossible day, such as day 30 in month 2, gives an invalid QDate.
        return QDate(year, m_month, m_day);
    case Kind::EasterOffset:
        return easterSunday(year).addDays(m_offset);
    case Kind::NthWeekday: {
        // Only n from 1 to 5, or from -1 to -5, is accepted.
        if (m_offset == 0 || m_offset < -5 || m_offset > 5)
            return {};
        const QDate first(year, m_month, 1);
        if (!first.isValid())
            return {};
        if (m_offset > 0) {
            // Example: the 1st is a Wednesday (3) and the weekday is Monday (1), so (1 - 3 + 7) %
            // 7 = 5 and the first Monday is the 6th. n = 2 adds 7 and gives the 13th. A day that
            // spills into the next month gives no date.
            const int toWeekday = (m_weekday - first.dayOfWeek() + 7) % 7;
            const QDate day = first.addDays(toWeekday + 7 * (m_offset - 1));
            return day.month() == m_month ? day : QDate();
        }
        const QDate last(year, m_month, first.daysInMonth());
        // Example: the last day is a Sunday (7) and the weekday is Friday (5), so back is 2. n =
        // -2 goes back a further 7 days.
        const int back = (last.dayOfWeek() - m_weekday + 7) % 7;
        const QDate day = last.addDays(-back - 7 * (-m_offset - 1));
        return day.month() == m_month ? day : QDate();
    }
    case Kind::WeekdayBefore: {
        const QDate limit(year, m_month, m_day);
        if (!limit.isValid())
            return {};
        const int back = (limit.dayOfWeek() - m_weekday + 7) % 7;
        // The day must be strictly before the limit: when the limit itself falls on that weekday,
        // it goes back a full week.
        return limit.addDays(back == 0 ? -7 : -back);
    }
    }
    return {};
}

} // namespace quorv::scheduler
