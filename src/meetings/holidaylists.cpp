/*
 * Fills a Holidays object with three built-in lists of named holidays. Each addList call registers
 * a location and adds its entries under the index that addLocation returns, so the lists are
 * numbered in the order of the calls. Each entry pairs a name with a rule: a fixed day of a month,
 * an offset from Easter, the nth weekday of a month, or a weekday before a date. The day and
 * easter helpers only shorten the calls to the rule constructors.
 */
#include "holidaylists.h"

#include "platform/calendar/holidays.h"

namespace quorv::meetings {

namespace {

using scheduler::HolidayRule;

struct Entry
{
    // Kept as UTF-8 bytes so that the Cyrillic names, umlauts and typographic apostrophes survive
    // the conversion to QString.
    const char *name; // UTF-8
    HolidayRule rule;
};

// The location is added first because each holiday is filed under the index it returns. Repeated
// names with different rules are each added, since nothing here checks for repeats.
void addList(scheduler::Holidays &holidays, const QString &location, std::initializer_list<Entry> entries)
{
    const int index = holidays.addLocation(location);
    // Entries are added in list order, which is not the order of the dates.
    for (const Entry &entry : entries)
        holidays.addHoliday(index, QString::fromUtf8(entry.name), entry.rule);
}

// The arguments are in the opposite order from fixed: day(25, 12) is passed on as month 12, day
// 25.
HolidayRule day(int dayOfMonth, int month)
{
    return HolidayRule::fixed(month, dayOfMonth);
}

// easter(0) is the list's Ostersonntag and easter(1) its Ostermontag, so offsets count days from
// Easter Sunday.
HolidayRule easter(int offset)
{
    return HolidayRule::easterOffset(offset);
}

} // namespace

void addHolidayLists(scheduler::Holidays &holidays)
{
    // Internationaler Tag der Frauen appears twice, on 8 March and 7 April, as two separate
    // holidays. Buß- und Bettag uses the Wednesday before 23 November.
    addList(holidays, QStringLiteral("Deutschland"),
            {
                {"1. Weihnachtsfeiertag", day(25, 12)},
                {"2. Weihnachtsfeiertag", day(26, 12)},
                {"Allerheiligen", day(1, 11)},
                {"Buß- und Bettag", HolidayRule::weekdayBefore(11, 23, Qt::Wednesday)},
                {"Christi Himmelfahrt", easter(39)},
                {"Fronleichnam", easter(60)},
                {"Heilige Drei Könige", day(6, 1)},
                {"Internationaler Tag der Frauen", day(8, 3)},
                {"Internationaler Tag der Frauen", day(7, 4)},
                {"Mariä Himmelfahrt", day(15, 8)},
                {"Neujahrstag", day(1, 1)},
                {"Ostermontag", easter(1)},
                {"Ostersonntag", easter(0)},
                {"Pfingstmontag", easter(50)},
                {"Pfingstsonntag", easter(49)},
                {"Reformationstag", day(31, 10)},
                {"Tag der Arbeit", day(1, 5)},
                {"Tag der Deutschen Einheit", day(3, 10)},
                {"Weltkindertag", day(20, 9)},
            });
    // nthWeekday takes the month, the weekday and the count, where -1 counts from the end of the
    // month. For example, (5, Monday, -1) is the last Monday of May and (11, Thursday, 4) is the
    // fourth Thursday of November.
    addList(holidays, QStringLiteral("USA"),
            {
                {"Birthday of Martin Luther King,Jr", HolidayRule::nthWeekday(1, Qt::Monday, 3)},
                {"Christmas Day", day(25, 12)},
                {"Columbus Day", HolidayRule::nthWeekday(10, Qt::Monday, 2)},
                {"Father’s Day", HolidayRule::nthWeekday(6, Qt::Sunday, 3)},
                {"Halloween", day(31, 10)},
                {"Independence Day", day(4, 7)},
                {"Juneteenth", day(19, 6)},
                {"Labor Day", HolidayRule::nthWeekday(9, Qt::Monday, 1)},
                {"Memorial Day", HolidayRule::nthWeekday(5, Qt::Monday, -1)},
                {"Mother’s Day", HolidayRule::nthWeekday(5, Qt::Sunday, 2)},
                {"New Years Day", day(1, 1)},
                {"New Years Eve", day(31, 12)},
                {"Presidents Day", HolidayRule::nthWeekday(2, Qt::Monday, 3)},
                {"Saint Patrick’s Day", day(17, 3)},
                {"St. Valentine’s Day", day(14, 2)},
                {"Thanksgiving Day", HolidayRule::nthWeekday(11, Qt::Thursday, 4)},
                {"Veterans Day", day(11, 11)},
            });
    // The days off from 2 to 6 January are five separate entries that share one name, so each one
    // is its own holiday.
    addList(holidays, QStringLiteral("Россия"),
            {
                {"Выходной день", day(2, 1)},
                {"Выходной день", day(3, 1)},
                {"Выходной день", day(4, 1)},
                {"Выходной день", day(5, 1)},
                {"Выходной день", day(6, 1)},
                {"День защитника Отечества", day(23, 2)},
                {"День народного единства", day(4, 11)},
                {"День Победы", day(9, 5)},
                {"День России", day(12, 6)},
                {"Международный женский день", day(8, 3)},
                {"Новый год", day(1, 1)},
                {"Праздник весны и труда", day(1, 5)},
                {"Рождество Христово", day(7, 1)},
            });
}

} // namespace quorv::meetings
