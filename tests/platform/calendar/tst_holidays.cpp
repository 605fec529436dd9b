/*
 * Tests how HolidayRule computes a date for a given year, and how Holidays keeps holidays per
 * location, with visibility switches and a changed signal. Each rule row gives a rule, a year and
 * the expected date, or an invalid QDate when the rule yields no date that year. ruleDates also
 * checks that fallsOn accepts that date but not the following day. The Holidays tests register
 * locations, attach holidays to the returned ids, and check that hidden locations drop out of
 * holidaysOn and isHoliday. They also check that changed fires once per real change, and not for
 * ignored input or for a visibility value that is already set.
 */
#include "platform/calendar/holidays.h"

#include <QSignalSpy>
#include <QTest>

using namespace quorv::scheduler;

class TestHolidays : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void ruleDates_data();
    void ruleDates();
    void easterSunday_data();
    void easterSunday();
    void shownLocationsOnly();
    void badInputIgnored();
};

void TestHolidays::ruleDates_data()
{
    QTest::addColumn<HolidayRule>("rule");
    QTest::addColumn<int>("year");
    QTest::addColumn<QDate>("expected");

    QTest::newRow("fixed") << HolidayRule::fixed(10, 3) << 2031 << QDate(2031, 10, 3);
    // Without a given first year, the rule has no date in 2019 but does have one in 2031. The last
    // row shows that passing 1990 moves the start back.
    QTest::newRow("fixed, before its first year") << HolidayRule::fixed(10, 3) << 2019 << QDate();
    QTest::newRow("29 February in a common year") << HolidayRule::fixed(2, 29) << 2026 << QDate();
    QTest::newRow("29 February in a leap year") << HolidayRule::fixed(2, 29) << 2028 << QDate(2028, 2, 29);
    // Easter 2026 is 5 April. The remaining 25 days reach 30 April, and 14 more give 14 May.
    QTest::newRow("Easter plus 39") << HolidayRule::easterOffset(39) << 2026 << QDate(2026, 5, 14);
    QTest::newRow("Easter minus 2") << HolidayRule::easterOffset(-2) << 2025 << QDate(2025, 4, 18);
    // 1 January 2027 is a Friday, so the Mondays fall on the 4th, 11th and 18th.
    QTest::newRow("3rd Monday") << HolidayRule::nthWeekday(1, Qt::Monday, 3) << 2027 << QDate(2027, 1, 18);
    QTest::newRow("1st Monday on the 1st") << HolidayRule::nthWeekday(9, Qt::Monday, 1) << 2025 << QDate(2025, 9, 1);
    // May 2027 starts on a Saturday, so the 31st is a Monday.
    QTest::newRow("last Monday") << HolidayRule::nthWeekday(5, Qt::Monday, -1) << 2027 << QDate(2027, 5, 31);
    QTest::newRow("last Sunday on the last day")
        << HolidayRule::nthWeekday(8, Qt::Sunday, -1) << 2026 << QDate(2026, 8, 30);
    // February 2026 starts on a Sunday, so its only Fridays are the 6th, 13th, 20th and 27th.
    QTest::newRow("5th Friday the month lacks") << HolidayRule::nthWeekday(2, Qt::Friday, 5) << 2026 << QDate();
    // 23 November 2024 is a Saturday, so the Wednesday before it is the 20th.
    QTest::newRow("Wednesday before 23 November")
        << HolidayRule::weekdayBefore(11, 23, Qt::Wednesday) << 2024 << QDate(2024, 11, 20);
    // Here the 23rd is itself a Wednesday, and the rule goes back a full week. So "before" is
    // strict.
    QTest::newRow("Wednesday before a Wednesday 23 November")
        << HolidayRule::weekdayBefore(11, 23, Qt::Wednesday) << 2022 << QDate(2022, 11, 16);
    QTest::newRow("first year moved back") << HolidayRule::fixed(1, 1, 1990) << 1995 << QDate(1995, 1, 1);
}

void TestHolidays::ruleDates()
{
    QFETCH(HolidayRule, rule);
    QFETCH(int, year);
    QFETCH(QDate, expected);
    QCOMPARE(rule.dateIn(year), expected);
    if (expected.isValid()) {
        QVERIFY(rule.fallsOn(expected));
        QVERIFY(!rule.fallsOn(expected.addDays(1)));
    }
}

void TestHolidays::easterSunday_data()
{
    QTest::addColumn<QDate>("expected");
    QTest::newRow("2000") << QDate(2000, 4, 23);
    QTest::newRow("2019") << QDate(2019, 4, 21);
    QTest::newRow("2024") << QDate(2024, 3, 31);
    QTest::newRow("2025") << QDate(2025, 4, 20);
    QTest::newRow("2026") << QDate(2026, 4, 5);
    QTest::newRow("2038") << QDate(2038, 4, 25);
    // 22 March is the earliest date Easter can fall on.
    QTest::newRow("2285 (earliest possible)") << QDate(2285, 3, 22);
}

void TestHolidays::easterSunday()
{
    QFETCH(QDate, expected);
    QCOMPARE(HolidayRule::easterSunday(expected.year()), expected);
}

void TestHolidays::shownLocationsOnly()
{
    Holidays holidays;
    QSignalSpy changed(&holidays, &Holidays::changed);
    const int home = holidays.addLocation(QStringLiteral("Home"));
    const int abroad = holidays.addLocation(QStringLiteral("Abroad"));
    holidays.addHoliday(home, QStringLiteral("Founders"), HolidayRule::fixed(5, 1));
    holidays.addHoliday(home, QStringLiteral("Spring"), HolidayRule::fixed(5, 1));
    holidays.addHoliday(abroad, QStringLiteral("Labour"), HolidayRule::fixed(5, 1));
    // The count is 5: two locations plus three holidays. The two holidays on the same date in one
    // location are both kept.
    QCOMPARE(changed.size(), 5);

    // Names come back in the order they were added, across both locations.
    QCOMPARE(holidays.holidaysOn(QDate(2026, 5, 1)), (QStringList{"Founders", "Spring", "Labour"}));
    changed.clear();
    holidays.setLocationVisible(home, false);
    QCOMPARE(changed.size(), 1);
    QCOMPARE(holidays.holidaysOn(QDate(2026, 5, 1)), QStringList{"Labour"});
    holidays.setLocationVisible(abroad, false);
    QVERIFY(!holidays.isHoliday(QDate(2026, 5, 1)));
    // Hiding a location that is already hidden emits nothing, so the count stays at 2.
    holidays.setLocationVisible(abroad, false);
    QCOMPARE(changed.size(), 2);
    holidays.setLocationVisible(home, true);
    // Fixed rules repeat every year, so 2030 shows the same pair.
    QCOMPARE(holidays.holidaysOn(QDate(2030, 5, 1)), (QStringList{"Founders", "Spring"}));
    QVERIFY(!holidays.isHoliday(QDate(2030, 5, 2)));
}

void TestHolidays::badInputIgnored()
{
    Holidays holidays;
    holidays.addLocation(QStringLiteral("Home"));
    QSignalSpy changed(&holidays, &Holidays::changed);
    holidays.addHoliday(5, QStringLiteral("Nowhere"), HolidayRule::fixed(1, 1));
    holidays.addHoliday(-1, QStringLiteral("Nowhere"), HolidayRule::fixed(1, 1));
    holidays.setLocationVisible(7, false);
    holidays.addHoliday(0, QStringLiteral("Never"), HolidayRule::fixed(2, 30));
    // Of the four calls, only one counts as a change. Locations 5, −1 and 7 were never created, so
    // those calls do nothing.
    QCOMPARE(changed.size(), 1);
    QVERIFY(holidays.holidays(5).isEmpty());
    QVERIFY(holidays.holidaysOn(QDate()).isEmpty());
    QVERIFY(!holidays.isHoliday(QDate(2026, 3, 2)));
    // A date in year 1 lies before any rule's first year, so no holiday matches it.
    QVERIFY(holidays.holidaysOn(QDate(1, 1, 1)).isEmpty());
}

QTEST_GUILESS_MAIN(TestHolidays)
#include "tst_holidays.moc"
