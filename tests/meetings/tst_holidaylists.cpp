/*
 * Checks the holiday lists that addHolidayLists puts into a scheduler Holidays object. It covers
 * three locations in a fixed order, the number of holidays in each, the dates their rules give
 * from 2020 to 2040, and the names holidaysOn returns for a given day. Each test builds and fills
 * its own Holidays object, so nothing carries over between tests. Visibility decides what
 * holidaysOn reports. The per-day rows use showOnly to hide all but one location, while
 * allListsShown keeps the state addHolidayLists leaves, in which all three lists are visible.
 */
#include "meetings/holidaylists.h"
#include "platform/calendar/holidays.h"

#include <QTest>

using namespace quorv;
using scheduler::Holidays;

namespace {

// Makes location the only visible list; an index outside 0 to locationCount()-1 hides every list.
void showOnly(Holidays &holidays, int location)
{
    for (int index = 0; index < holidays.locationCount(); ++index)
        holidays.setLocationVisible(index, index == location);
}

} // namespace

class TestHolidayLists : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void listsInOrder();
    void everyHolidayEveryYear();
    void holidaysOnDays_data();
    void holidaysOnDays();
    void allListsShown();
};

void TestHolidayLists::listsInOrder()
{
    Holidays holidays;
    meetings::addHolidayLists(holidays);
    QCOMPARE(holidays.locationCount(), 3);
    QCOMPARE(holidays.locationName(0), QStringLiteral("Deutschland"));
    QCOMPARE(holidays.locationName(1), QStringLiteral("USA"));
    QCOMPARE(holidays.locationName(2), QStringLiteral("Россия"));
    // addHolidayLists leaves every list visible.
    QCOMPARE(holidays.visibleLocations().size(), 3);
    QCOMPARE(holidays.holidays(0).size(), 19);
    QCOMPARE(holidays.holidays(1).size(), 17);
    QCOMPARE(holidays.holidays(2).size(), 13);
    QCOMPARE(holidays.holidays(0).at(8).name, QStringLiteral("Internationaler Tag der Frauen"));
    // The same day and name are checked again through holidaysOn in the "both Frauentag rows" data
    // row.
    QCOMPARE(holidays.holidays(0).at(8).rule.dateIn(2026), QDate(2026, 4, 7));
    QCOMPARE(holidays.holidays(1).first().name, QStringLiteral("Birthday of Martin Luther King,Jr"));
    QCOMPARE(holidays.holidays(1).at(3).name, QStringLiteral("Father’s Day"));
    QCOMPARE(holidays.holidays(2).last().name, QStringLiteral("Рождество Христово"));
}

void TestHolidayLists::everyHolidayEveryYear()
{
    Holidays holidays;
    meetings::addHolidayLists(holidays);
    for (int location = 0; location < holidays.locationCount(); ++location) {
        for (const Holidays::Holiday &holiday : holidays.holidays(location)) {
            // Every rule gives an invalid date for 2019, so no list reaches back before 2020.
            QVERIFY2(!holiday.rule.dateIn(2019).isValid(), qPrintable(holiday.name));
            // For each year up to 2040, every rule, including the movable ones, must give a date
            // inside that same year.
            for (int year = 2020; year <= 2040; ++year)
                QVERIFY2(holiday.rule.dateIn(year).year() == year, qPrintable(holiday.name));
        }
    }
}

void TestHolidayLists::holidaysOnDays_data()
{
    QTest::addColumn<int>("location");
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QStringList>("expected");

    const QStringList unity{"Tag der Deutschen Einheit"};
    QTest::newRow("Einheit 2020") << 0 << QDate(2020, 10, 3) << unity;
    QTest::newRow("Einheit 2025") << 0 << QDate(2025, 10, 3) << unity;
    QTest::newRow("Einheit 2031") << 0 << QDate(2031, 10, 3) << unity;
    // The same day as the Einheit rows, but a year before the lists begin, so nothing is found.
    QTest::newRow("not before 2020") << 0 << QDate(2019, 10, 3) << QStringList{};
    QTest::newRow("Independence Day 2021") << 1 << QDate(2021, 7, 4) << QStringList{"Independence Day"};
    QTest::newRow("Independence Day 2026") << 1 << QDate(2026, 7, 4) << QStringList{"Independence Day"};
    QTest::newRow("День России 2020") << 2 << QDate(2020, 6, 12) << QStringList{"День России"};
    QTest::newRow("День России 2027") << 2 << QDate(2027, 6, 12) << QStringList{"День России"};
    // The Easter rows cover early and late Easter years, 31 March 2024 and 20 April 2025, so the
    // movable rules are tested on both sides of April.
    QTest::newRow("Ostersonntag 2024") << 0 << QDate(2024, 3, 31) << QStringList{"Ostersonntag"};
    QTest::newRow("Ostermontag 2024") << 0 << QDate(2024, 4, 1) << QStringList{"Ostermontag"};
    QTest::newRow("Ostersonntag 2025") << 0 << QDate(2025, 4, 20) << QStringList{"Ostersonntag"};
    QTest::newRow("Ostermontag 2026") << 0 << QDate(2026, 4, 6) << QStringList{"Ostermontag"};
    // A week after Ostermontag 2024 holds no holiday.
    QTest::newRow("not on one year's Easter day") << 0 << QDate(2024, 4, 9) << QStringList{};
    QTest::newRow("Himmelfahrt 2024") << 0 << QDate(2024, 5, 9) << QStringList{"Christi Himmelfahrt"};
    QTest::newRow("Himmelfahrt 2025") << 0 << QDate(2025, 5, 29) << QStringList{"Christi Himmelfahrt"};
    QTest::newRow("Himmelfahrt 2026") << 0 << QDate(2026, 5, 14) << QStringList{"Christi Himmelfahrt"};
    QTest::newRow("Pfingstsonntag 2025") << 0 << QDate(2025, 6, 8) << QStringList{"Pfingstsonntag"};
    QTest::newRow("Pfingstmontag 2026") << 0 << QDate(2026, 5, 25) << QStringList{"Pfingstmontag"};
    QTest::newRow("Fronleichnam 2024") << 0 << QDate(2024, 5, 30) << QStringList{"Fronleichnam"};
    QTest::newRow("Fronleichnam 2026") << 0 << QDate(2026, 6, 4) << QStringList{"Fronleichnam"};
    QTest::newRow("Buß- und Bettag 2024") << 0 << QDate(2024, 11, 20) << QStringList{"Buß- und Bettag"};
    QTest::newRow("Buß- und Bettag 2023") << 0 << QDate(2023, 11, 22) << QStringList{"Buß- und Bettag"};
    // Same day and name as the ninth German entry checked in listsInOrder, and only one name is
    // expected.
    QTest::newRow("both Frauentag rows") << 0 << QDate(2026, 4, 7) << QStringList{"Internationaler Tag der Frauen"};
    QTest::newRow("Thanksgiving 2026") << 1 << QDate(2026, 11, 26) << QStringList{"Thanksgiving Day"};
    // The Monday of Thanksgiving week, three days before the Thursday, must give nothing.
    QTest::newRow("not on one year's Thanksgiving") << 1 << QDate(2026, 11, 23) << QStringList{};
    QTest::newRow("MLK 2027") << 1 << QDate(2027, 1, 18) << QStringList{"Birthday of Martin Luther King,Jr"};
    QTest::newRow("Presidents Day 2026") << 1 << QDate(2026, 2, 16) << QStringList{"Presidents Day"};
    QTest::newRow("Mother's Day 2026") << 1 << QDate(2026, 5, 10) << QStringList{"Mother’s Day"};
    QTest::newRow("Memorial Day 2027") << 1 << QDate(2027, 5, 31) << QStringList{"Memorial Day"};
    QTest::newRow("Father's Day 2026") << 1 << QDate(2026, 6, 21) << QStringList{"Father’s Day"};
    QTest::newRow("Labor Day 2026") << 1 << QDate(2026, 9, 7) << QStringList{"Labor Day"};
    QTest::newRow("Columbus Day 2026") << 1 << QDate(2026, 10, 12) << QStringList{"Columbus Day"};
    QTest::newRow("Veterans Day 2030") << 1 << QDate(2030, 11, 11) << QStringList{"Veterans Day"};
    QTest::newRow("Выходной день") << 2 << QDate(2028, 1, 4) << QStringList{"Выходной день"};
}

void TestHolidayLists::holidaysOnDays()
{
    QFETCH(int, location);
    QFETCH(QDate, date);
    QFETCH(QStringList, expected);
    Holidays holidays;
    meetings::addHolidayLists(holidays);
    showOnly(holidays, location);
    // Only the location chosen by showOnly is visible, so only its names can appear.
    QCOMPARE(holidays.holidaysOn(date), expected);
}

void TestHolidayLists::allListsShown()
{
    Holidays holidays;
    meetings::addHolidayLists(holidays);
    // With every list visible, names on a shared day come in location order: German, then
    // American, then Russian.
    QCOMPARE(holidays.holidaysOn(QDate(2026, 1, 1)), (QStringList{"Neujahrstag", "New Years Day", "Новый год"}));
    // 8 March gives no name from the USA list, so only two names are expected.
    QCOMPARE(holidays.holidaysOn(QDate(2026, 3, 8)),
             (QStringList{"Internationaler Tag der Frauen", "Международный женский день"}));
}

QTEST_GUILESS_MAIN(TestHolidayLists)
#include "tst_holidaylists.moc"
