/*
 * Tests RecurrenceExpander, which turns iCalendar-style text (RRULE, EXDATE and DTSTART lines)
 * plus a series start into indexed occurrence starts. It also tests RecurrencePattern, the
 * structured form that is written back to rule text and read from it. Data-driven rows check
 * expansion inside ranges, index-to-start lookup, the bound on the last start, refusal of unusable
 * rules, and the round trip of pattern fields through text. Indexes count occurrences from the
 * series start, including those before the queried range or removed by EXDATE, so the expected
 * index values are worked out from the start.
 */
#include "platform/calendar/recurrenceexpander.h"
#include "platform/calendar/recurrencepattern.h"

#include <QTest>

using namespace quorv::scheduler;

namespace {

// Parses ISO 8601 text. A malformed literal would yield an invalid QDateTime.
QDateTime at(const char *text)
{
    return QDateTime::fromString(QString::fromLatin1(text), Qt::ISODate);
}

// "index:yyyy-MM-dd" per occurrence, for compact expectations.
QStringList describe(const QList<RecurrenceExpander::Instance> &instances)
{
    // Entries look like "2:2026-03-10". The time is left out because expansion() compares it
    // separately.
    QStringList described;
    for (const auto &instance : instances)
        described << QStringLiteral("%1:%2").arg(instance.index).arg(instance.start.date().toString(Qt::ISODate));
    return described;
}

} // namespace

class TestRecurrence : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void expansion_data();
    void expansion();
    void instanceStartMatchesExpansion();
    void lastStartBound();
    void unusableRules_data();
    void unusableRules();
    void patternToText_data();
    void patternToText();
    void textToPattern();
};

void TestRecurrence::expansion_data()
{
    QTest::addColumn<QString>("info");
    QTest::addColumn<QDateTime>("seriesStart");
    QTest::addColumn<QDateTime>("from");
    QTest::addColumn<QDateTime>("to");
    QTest::addColumn<QStringList>("expected");

    // 2026-01-05 is a Monday; several rows count their indexes from this start.
    const QDateTime jan5 = at("2026-01-05T10:00:00");
    QTest::newRow("daily COUNT") << "RRULE:FREQ=DAILY;COUNT=3" << jan5 << at("2026-01-01T00:00:00")
                                 << at("2026-02-01T00:00:00")
                                 << QStringList{"0:2026-01-05", "1:2026-01-06", "2:2026-01-07"};
    // An instance at exactly from (01-06 10:00) is included and one at exactly to (01-08 10:00) is
    // not, so the indexes are 1 and 2.
    QTest::newRow("range cuts the series") << "RRULE:FREQ=DAILY" << jan5 << at("2026-01-06T10:00:00")
                                           << at("2026-01-08T10:00:00") << QStringList{"1:2026-01-06", "2:2026-01-07"};
    // Mondays and Fridays in every other week: the weeks of 01-05 and 01-19. 01-30 falls in the
    // skipped week of 01-26.
    QTest::newRow("weekly every other week UNTIL")
        << "RRULE:FREQ=WEEKLY;INTERVAL=2;BYDAY=MO,FR;UNTIL=20260130T235959" << jan5 << at("2026-01-01T00:00:00")
        << at("2026-03-01T00:00:00") << QStringList{"0:2026-01-05", "1:2026-01-09", "2:2026-01-19", "3:2026-01-23"};
    // A date-only UNTIL still admits the 10:00 occurrence on 01-07.
    QTest::newRow("UNTIL as a date takes in that whole day")
        << "RRULE:FREQ=DAILY;UNTIL=20260107" << jan5 << at("2026-01-01T00:00:00") << at("2026-02-01T00:00:00")
        << QStringList{"0:2026-01-05", "1:2026-01-06", "2:2026-01-07"};
    // Last weekday of each month: Jan 30 and Feb 27 are Fridays because the 31st and 28th are
    // Saturdays; Mar 31 is a Tuesday and Apr 30 a Thursday.
    QTest::newRow("last weekday of the month (BYSETPOS=-1)")
        << "RRULE:FREQ=MONTHLY;BYDAY=MO,TU,WE,TH,FR;BYSETPOS=-1;COUNT=4" << at("2026-01-30T09:00:00")
        << at("2026-01-01T00:00:00") << at("2027-01-01T00:00:00")
        << QStringList{"0:2026-01-30", "1:2026-02-27", "2:2026-03-31", "3:2026-04-30"};
    // Index 0 is 01-13 and index 1 is 02-10, both before the range, so March and April get 2 and
    // 3.
    QTest::newRow("second Tuesday, range after the start (BYSETPOS=2)")
        << "RRULE:FREQ=MONTHLY;BYDAY=TU;BYSETPOS=2" << at("2026-01-13T09:00:00") << at("2026-03-01T00:00:00")
        << at("2026-05-01T00:00:00") << QStringList{"2:2026-03-10", "3:2026-04-14"};
    // 2020 is index 0, so 2026 is index 6.
    QTest::newRow("fourth Thursday of November, years later")
        << "RRULE:FREQ=YEARLY;BYMONTH=11;BYDAY=4TH" << at("2020-11-26T12:00:00") << at("2026-01-01T00:00:00")
        << at("2027-01-01T00:00:00") << QStringList{"6:2026-11-26"};
    QTest::newRow("yearly from its start's day")
        << "RRULE:FREQ=YEARLY" << at("2020-07-04T08:00:00") << at("2030-01-01T00:00:00") << at("2031-01-01T00:00:00")
        << QStringList{"10:2030-07-04"};
    QTest::newRow("every third month from its start's day")
        << "RRULE:FREQ=MONTHLY;INTERVAL=3;COUNT=3" << at("2026-01-15T08:00:00") << at("2026-01-01T00:00:00")
        << at("2027-01-01T00:00:00") << QStringList{"0:2026-01-15", "1:2026-04-15", "2:2026-07-15"};
    // The EXDATE matches the 01-07 10:00 start of index 2 and removes it, while 01-08 keeps index
    // 3.
    QTest::newRow("EXDATE removes an occurrence, the indexes stay")
        << "RRULE:FREQ=DAILY;COUNT=5\nEXDATE:20260107T100000" << jan5 << at("2026-01-01T00:00:00")
        << at("2026-02-01T00:00:00") << QStringList{"0:2026-01-05", "1:2026-01-06", "3:2026-01-08", "4:2026-01-09"};
    // The second line begins with a space and so continues the first, making one comma list.
    // VALUE=DATE dates remove whole days: 01-05 and 01-08 go, leaving indexes 1 and 2 of the four.
    QTest::newRow("EXDATE as dates, folded, several in a line")
        << "RRULE:FREQ=DAILY;COUNT=4\r\nEXDATE;VALUE=DATE:20260105,\r\n 20260108" << jan5 << at("2026-01-01T00:00:00")
        << at("2026-02-01T00:00:00") << QStringList{"1:2026-01-06", "2:2026-01-07"};
    // For a plain daily rule the index equals the number of days since the start: 2026-01-05 to
    // 2100-01-01 is 27024 days.
    QTest::newRow("endless, a century on")
        << "RRULE:FREQ=DAILY" << at("2026-01-05T09:00:00") << at("2100-01-01T00:00:00") << at("2100-01-03T00:00:00")
        << QStringList{"27024:2100-01-01", "27025:2100-01-02"};
    // Index 100223 is below the count of 1000000, so the far range still finds an instance.
    QTest::newRow("COUNT=1000000 in a far range")
        << "RRULE:FREQ=DAILY;COUNT=1000000" << jan5 << at("2300-06-01T00:00:00") << at("2300-06-02T00:00:00")
        << QStringList{"100223:2300-06-01"};
    QTest::newRow("COUNT over before the range") << "RRULE:FREQ=DAILY;COUNT=10" << jan5 << at("2030-01-01T00:00:00")
                                                 << at("2030-02-01T00:00:00") << QStringList{};
    // 2026-01-01 is a Thursday. January has 22 weekdays and February 20, so Monday 03-02 is index
    // 42. The range starts on Saturday 02-28.
    QTest::newRow("every weekday, counted from the start")
        << "RRULE:FREQ=DAILY;BYDAY=MO,TU,WE,TH,FR" << at("2026-01-01T09:00:00") << at("2026-02-28T00:00:00")
        << at("2026-03-04T00:00:00") << QStringList{"42:2026-03-02", "43:2026-03-03"};
    // 2026-01-06 and 2027-01-05 are both Tuesdays 364 days (52 weeks) apart, an even count, so
    // that week is on. 26 earlier on-weeks with two days each give index 52.
    QTest::newRow("every other week, a year on")
        << "RRULE:FREQ=WEEKLY;INTERVAL=2;BYDAY=TU,TH" << at("2026-01-06T09:00:00") << at("2027-01-01T00:00:00")
        << at("2027-01-15T00:00:00") << QStringList{"52:2027-01-05", "53:2027-01-07"};
    // Wednesday 01-07 is not a Monday, so it is no occurrence; the first Monday after it, 01-12,
    // becomes index 0.
    QTest::newRow("a start the rule does not name is no occurrence")
        << "RRULE:FREQ=WEEKLY;BYDAY=MO" << at("2026-01-07T09:00:00") << at("2026-01-01T00:00:00")
        << at("2026-01-20T00:00:00") << QStringList{"0:2026-01-12", "1:2026-01-19"};
    // February, April and June have no 31st, so they are skipped and the indexes count only real
    // dates.
    QTest::newRow("the 31st skips short months")
        << "RRULE:FREQ=MONTHLY;BYMONTHDAY=31" << at("2026-01-31T09:00:00") << at("2026-01-01T00:00:00")
        << at("2026-07-01T00:00:00") << QStringList{"0:2026-01-31", "1:2026-03-31", "2:2026-05-31"};
    // 2025–2027 have no 29 February, so 2028 is index 1.
    QTest::newRow("29 February only in leap years")
        << "RRULE:FREQ=YEARLY" << at("2024-02-29T09:00:00") << at("2025-01-01T00:00:00") << at("2029-01-01T00:00:00")
        << QStringList{"1:2028-02-29"};
    QTest::newRow("range before the series")
        << "RRULE:FREQ=DAILY" << jan5 << at("2025-01-01T00:00:00") << at("2025-02-01T00:00:00") << QStringList{};
    // A rule without the "RRULE:" prefix is also accepted.
    QTest::newRow("bare rule line") << "FREQ=WEEKLY;COUNT=2" << jan5 << at("2026-01-01T00:00:00")
                                    << at("2026-02-01T00:00:00") << QStringList{"0:2026-01-05", "1:2026-01-12"};
}

void TestRecurrence::expansion()
{
    QFETCH(QString, info);
    QFETCH(QDateTime, seriesStart);
    QFETCH(QDateTime, from);
    QFETCH(QDateTime, to);
    QFETCH(QStringList, expected);

    const RecurrenceExpander expander(info, seriesStart);
    // On failure, error() explains why the rule was refused.
    QVERIFY2(expander.isValid(), qPrintable(expander.error()));
    const auto instances = expander.instancesStartingIn(from, to);
    QCOMPARE(describe(instances), expected);
    for (const auto &instance : instances)
        QCOMPARE(instance.start.time(), seriesStart.time());
}

void TestRecurrence::instanceStartMatchesExpansion()
{
    // Every index found by walking the series names the same start when asked for directly.
    const QList<QPair<QString, QDateTime>> series{
        {"RRULE:FREQ=WEEKLY;INTERVAL=2;BYDAY=MO,WE,FR", at("2026-01-07T09:30:00")},
        {"RRULE:FREQ=MONTHLY;BYDAY=MO,TU,WE,TH,FR;BYSETPOS=1", at("2026-01-01T09:00:00")},
        {"RRULE:FREQ=MONTHLY;BYMONTHDAY=30", at("2026-01-30T09:00:00")},
        {"RRULE:FREQ=DAILY;INTERVAL=3;COUNT=40", at("2026-01-01T09:00:00")},
    };
    // Each series is expanded over two years from its own start.
    for (const auto &[info, start] : series) {
        const RecurrenceExpander expander(info, start);
        const auto instances = expander.instancesStartingIn(start, start.addYears(2));
        // Guards against the check passing on only a handful of instances; for example, every
        // third day with COUNT=40 gives 40.
        QVERIFY(instances.size() > 20);
        for (const auto &instance : instances)
            QCOMPARE(expander.instanceStart(instance.index), instance.start);
        // A negative index has no start.
        QVERIFY(!expander.instanceStart(-1).isValid());
    }
    const RecurrenceExpander counted("RRULE:FREQ=DAILY;COUNT=3", at("2026-01-01T09:00:00"));
    // COUNT=3 allows indexes 0–2 only.
    QVERIFY(!counted.instanceStart(3).isValid());
}

// lastStartBound gives the latest start a finite series can have, and an invalid value when there
// is no end or the rule is unusable.
void TestRecurrence::lastStartBound()
{
    const QDateTime start = at("2026-01-05T10:00:00");
    // Mondays and Thursdays from Monday 01-05 give 01-05, 08, 12, 15 and 19, so the fifth start is
    // 01-19 10:00.
    QCOMPARE(RecurrenceExpander("RRULE:FREQ=WEEKLY;BYDAY=MO,TH;COUNT=5", start).lastStartBound(),
             at("2026-01-19T10:00:00"));
    // The 100000th daily start lies 99999 days after the first.
    QCOMPARE(RecurrenceExpander("RRULE:FREQ=DAILY;COUNT=100000", start).lastStartBound(), start.addDays(99999));
    // A date-only UNTIL bounds starts at the end of that day (23:59:59), not at the 10:00 of the
    // last actual start.
    QCOMPARE(RecurrenceExpander("RRULE:FREQ=DAILY;UNTIL=20260301", start).lastStartBound(), at("2026-03-01T23:59:59"));
    QVERIFY(!RecurrenceExpander("RRULE:FREQ=DAILY", start).lastStartBound().isValid());
    // An unusable rule gives no bound even though it has a COUNT.
    QVERIFY(!RecurrenceExpander("RRULE:FREQ=SECONDLY;COUNT=2", start).lastStartBound().isValid());
}

// Each row must make the expander invalid. They cover sub-daily frequencies, several times a day,
// non-positive interval or count, unknown or malformed parts, a missing rule line, empty text, a
// missing start, an impossible date and an end before the start.
void TestRecurrence::unusableRules_data()
{
    QTest::addColumn<QString>("info");
    QTest::addColumn<QDateTime>("seriesStart");
    const QDateTime start = at("2026-01-05T10:00:00");
    QTest::newRow("secondly") << "RRULE:FREQ=SECONDLY" << start;
    QTest::newRow("hourly") << "RRULE:FREQ=HOURLY;INTERVAL=1" << start;
    QTest::newRow("several a day") << "RRULE:FREQ=DAILY;BYHOUR=9,10" << start;
    QTest::newRow("interval 0") << "RRULE:FREQ=DAILY;INTERVAL=0" << start;
    QTest::newRow("negative interval") << "RRULE:FREQ=DAILY;INTERVAL=-3" << start;
    QTest::newRow("count 0") << "RRULE:FREQ=DAILY;COUNT=0" << start;
    QTest::newRow("garbage") << "RRULE:garbage;;==" << start;
    QTest::newRow("unknown part") << "RRULE:FREQ=DAILY;FOO=BAR" << start;
    QTest::newRow("no rule line") << "EXDATE:20260105T100000" << start;
    QTest::newRow("empty") << "" << start;
    QTest::newRow("no start") << "RRULE:FREQ=DAILY" << QDateTime();
    QTest::newRow("30 February") << "RRULE:FREQ=YEARLY;BYMONTH=2;BYMONTHDAY=30" << start;
    QTest::newRow("ends before it starts") << "RRULE:FREQ=DAILY;UNTIL=20200101" << start;
}

void TestRecurrence::unusableRules()
{
    QFETCH(QString, info);
    QFETCH(QDateTime, seriesStart);
    // An invalid expander also yields no instances and no start for index 0.
    const RecurrenceExpander expander(info, seriesStart);
    QVERIFY(!expander.isValid());
    QVERIFY(!expander.error().isEmpty());
    QVERIFY(expander.instancesStartingIn(at("2026-01-01T00:00:00"), at("2027-01-01T00:00:00")).isEmpty());
    QVERIFY(!expander.instanceStart(0).isValid());
}

// Enum values travel as ints and are cast back in patternToText. The expected texts show the order
// FREQ, INTERVAL, COUNT or UNTIL, BYDAY, BYMONTHDAY, BYMONTH, BYSETPOS, with an interval of 1 and
// zero fields left out.
void TestRecurrence::patternToText_data()
{
    QTest::addColumn<int>("frequency");
    QTest::addColumn<int>("interval");
    QTest::addColumn<int>("weekdays");
    QTest::addColumn<int>("dayOfMonth");
    QTest::addColumn<int>("weekOfMonth");
    QTest::addColumn<int>("month");
    QTest::addColumn<int>("endKind");
    QTest::addColumn<int>("count");
    QTest::addColumn<QDate>("until");
    QTest::addColumn<QString>("rule");

    using F = RecurrencePattern::Frequency;
    using E = RecurrencePattern::EndKind;
    using P = RecurrencePattern;
    QTest::newRow("every 2 days, endless")
        << int(F::Daily) << 2 << 0 << 0 << 0 << 0 << int(E::Never) << 0 << QDate() << "FREQ=DAILY;INTERVAL=2";
    QTest::newRow("every weekday") << int(F::Daily) << 1 << int(P::WorkDays) << 0 << 0 << 0 << int(E::Never) << 0
                                   << QDate() << "FREQ=DAILY;BYDAY=MO,TU,WE,TH,FR";
    QTest::newRow("weekly, 10 times") << int(F::Weekly) << 1 << int(P::Monday | P::Thursday) << 0 << 0 << 0
                                      << int(E::Count) << 10 << QDate() << "FREQ=WEEKLY;COUNT=10;BYDAY=MO,TH";
    // An until date is written as the end of that day, T235959.
    QTest::newRow("monthly on the 15th until")
        << int(F::Monthly) << 1 << 0 << 15 << 0 << 0 << int(E::Until) << 0 << QDate(2026, 12, 31)
        << "FREQ=MONTHLY;UNTIL=20261231T235959;BYMONTHDAY=15";
    // weekOfMonth -1 is written as BYSETPOS=-1, the last matching weekday of the month.
    QTest::newRow("last Friday every 2 months")
        << int(F::Monthly) << 2 << int(P::Friday) << 0 << -1 << 0 << int(E::Never) << 0 << QDate()
        << "FREQ=MONTHLY;INTERVAL=2;BYDAY=FR;BYSETPOS=-1";
    QTest::newRow("yearly 3rd Monday of January")
        << int(F::Yearly) << 1 << int(P::Monday) << 0 << 3 << 1 << int(E::Never) << 0 << QDate()
        << "FREQ=YEARLY;BYDAY=MO;BYMONTH=1;BYSETPOS=3";
    QTest::newRow("yearly 4 July") << int(F::Yearly) << 1 << 0 << 4 << 0 << 7 << int(E::Never) << 0 << QDate()
                                   << "FREQ=YEARLY;BYMONTHDAY=4;BYMONTH=7";
}

void TestRecurrence::patternToText()
{
    QFETCH(int, frequency);
    QFETCH(int, interval);
    QFETCH(int, weekdays);
    QFETCH(int, dayOfMonth);
    QFETCH(int, weekOfMonth);
    QFETCH(int, month);
    QFETCH(int, endKind);
    QFETCH(int, count);
    QFETCH(QDate, until);
    QFETCH(QString, rule);

    RecurrencePattern pattern;
    pattern.frequency = RecurrencePattern::Frequency(frequency);
    pattern.interval = interval;
    pattern.weekdays = RecurrencePattern::Weekdays(weekdays);
    pattern.dayOfMonth = dayOfMonth;
    pattern.weekOfMonth = weekOfMonth;
    pattern.month = month;
    pattern.endKind = RecurrencePattern::EndKind(endKind);
    pattern.count = count;
    pattern.until = until;
    // toRule gives the bare rule line, with no "RRULE:" prefix.
    QCOMPARE(pattern.toRule(), rule);

    QString error;
    // toText output must read back into an equal pattern. fromText reports through the error
    // pointer when it fails.
    const auto readBack = RecurrencePattern::fromText(pattern.toText(), &error);
    QVERIFY2(readBack.has_value(), qPrintable(error));
    QCOMPARE(*readBack, pattern);
    // What the editor writes, the expander can expand.
    QVERIFY(RecurrenceExpander(pattern.toText(), at("2026-01-05T10:00:00")).isValid());
}

void TestRecurrence::textToPattern()
{
    // BYDAY=2TU is read as Tuesday with weekOfMonth 2. The unknown X-FOO line is accepted but not
    // kept.
    auto pattern = RecurrencePattern::fromText("RRULE:FREQ=MONTHLY;BYDAY=2TU\nEXDATE:20260210T090000\nX-FOO:bar");
    QVERIFY(pattern.has_value());
    QCOMPARE(pattern->frequency, RecurrencePattern::Frequency::Monthly);
    QCOMPARE(pattern->weekdays, RecurrencePattern::Weekdays(RecurrencePattern::Tuesday));
    QCOMPARE(pattern->weekOfMonth, 2);
    QCOMPARE(pattern->exceptionDates, QList<QDateTime>{at("2026-02-10T09:00:00")});
    // When written back, the ordinal moves from BYDAY into BYSETPOS and X-FOO is gone.
    QCOMPARE(pattern->toText(), QStringLiteral("RRULE:FREQ=MONTHLY;BYDAY=TU;BYSETPOS=2\nEXDATE:20260210T090000"));
    // Passing true writes exception dates as VALUE=DATE, dropping their time.
    QCOMPARE(pattern->toText(true),
             QStringLiteral("RRULE:FREQ=MONTHLY;BYDAY=TU;BYSETPOS=2\nEXDATE;VALUE=DATE:20260210"));

    // A series kept in its own zone stays in it when the editor rewrites its rule; the DTSTART line
    // records the (local, Berlin) start in that zone.
    auto zoned = RecurrencePattern::fromText(
        "DTSTART;TZID=America/New_York:20260105T093000\nRRULE:FREQ=WEEKLY\nEXDATE;TZID=America/New_York:20260112T093000");
    QVERIFY(zoned.has_value());
    // The TZID parameter is kept as the pattern's zone id.
    QCOMPARE(zoned->timeZone, QByteArray("America/New_York"));
    zoned->interval = 2;
    // Given the series start, toText writes a DTSTART in the series zone. In January, 16:30 local
    // is 10:30 in New York, six hours behind. The EXDATE is written back unchanged.
    QCOMPARE(zoned->toText(false, at("2026-01-05T16:30:00")),
             QStringLiteral("DTSTART;TZID=America/New_York:20260105T103000\nRRULE:FREQ=WEEKLY;INTERVAL=2\n"
                            "EXDATE;TZID=America/New_York:20260112T093000"));
    // Its occurrences are at 09:30 New York time, before and after both zones change to summer time.
    const RecurrenceExpander expander(zoned->toText(false, at("2026-01-05T15:30:00")), at("2026-01-05T15:30:00"));
    QList<QDateTime> starts;
    for (const auto &instance : expander.instancesStartingIn(at("2026-03-01T00:00:00"), at("2026-04-10T00:00:00")))
        starts << instance.start;
    QCOMPARE(starts, (QList<QDateTime>{at("2026-03-02T15:30:00"), at("2026-03-16T14:30:00"), at("2026-03-30T15:30:00")}));

    // A minutely rule is refused with a message. The error pointer is optional, as the call below
    // shows.
    QString error;
    QVERIFY(!RecurrencePattern::fromText("RRULE:FREQ=MINUTELY", &error).has_value());
    QVERIFY(!error.isEmpty());
    QVERIFY(!RecurrencePattern::fromText("nothing here").has_value());
}

// Generates a main() without a GUI application. The .moc include is needed because the Q_OBJECT
// class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestRecurrence)
#include "tst_recurrence.moc"
