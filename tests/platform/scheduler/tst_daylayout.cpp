/*
 * Tests DayLayout. DayLayout turns entries, each a start, a finish, a resource and an all-day
 * flag, into pieces. Pieces sit in columns of day and resource, in rows of minutesPerRow, in lanes
 * that share overlapping times, and in an all-day area. build works from the shown days, the
 * resources, the row length and the entries. arrange then places the pieces in pixels from a
 * Geometry, and hitTest, timeAreaRect and piece rectangles are read after it. In pieces(), pieces
 * are compared as sorted one-line strings made by describe, so only what is placed matters, not
 * the order it is produced in.
 */
#include "platform/scheduler/daylayout.h"

#include <QTest>

using quorv::scheduler::DayLayout;
using quorv::scheduler::ViewHitTest;

using Entries = QList<DayLayout::Entry>;
// Needed so the entry list can be a QTest data column.
Q_DECLARE_METATYPE(Entries)

namespace {

// A week that starts on Monday 7 December 2026.
QDate day(int offset)
{
    // Offset 0 is Monday 7 December 2026, so offset 1 is Tuesday and offset 2 is Wednesday.
    return QDate(2026, 12, 7).addDays(offset);
}

QDateTime at(int dayOffset, int hour, int minute = 0)
{
    return QDateTime(day(dayOffset), QTime(hour, minute));
}

// The default resource is a null QVariant, which the resource rows treat as "no resource".
DayLayout::Entry timed(const QDateTime &start, const QDateTime &finish, const QVariant &resource = {})
{
    return {start, finish, resource, false};
}

DayLayout::Entry allDay(int firstDay, int dayCount, const QVariant &resource = {})
{
    // Runs from midnight of the first day to midnight after the last, so allDay(0, 2) covers
    // Monday and Tuesday.
    return {QDateTime(day(firstDay), QTime(0, 0)), QDateTime(day(firstDay + dayCount), QTime(0, 0)), resource, true};
}

QList<QDate> days(int first, int count)
{
    QList<QDate> result;
    for (int i = 0; i < count; ++i)
        result.append(day(first + i));
    return result;
}

// A piece as a short line: entry, column, then rows and lane or the all-day line and span; "<" and ">"
// mark a piece that continues before or after.
QString describe(const DayLayout::Piece &piece)
{
    QString text = QStringLiteral("e%1 c%2 ").arg(piece.entry).arg(piece.column);
    if (piece.allDayArea)
        text += QStringLiteral("allday+%1 l%2").arg(piece.columnSpan).arg(piece.lane);
    else
        text +=
            QStringLiteral("r%1+%2 l%3/%4").arg(piece.firstRow).arg(piece.rowSpan).arg(piece.lane).arg(piece.laneCount);
    if (piece.continuesBefore)
        text += QLatin1Char('<');
    if (piece.continuesAfter)
        text += QLatin1Char('>');
    return text;
}

QStringList describeAll(const DayLayout &layout)
{
    QStringList lines;
    for (const DayLayout::Piece &piece : layout.pieces())
        lines.append(describe(piece));
    // Sorting makes the comparison ignore the order in which the layout produces pieces.
    lines.sort();
    return lines;
}

} // namespace

class DayLayoutTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void pieces_data();
    void pieces();
    void columnsPerResource();
    void displayOrderWalksColumnsTopDown();
    void rowsOfTheSpringClockChange();
    void hitTest_data();
    void hitTest();
    void hitTestFollowsScrolling();
};

void DayLayoutTest::pieces_data()
{
    QTest::addColumn<QList<QDate>>("shownDays");
    QTest::addColumn<QVariantList>("resources");
    QTest::addColumn<int>("minutesPerRow");
    QTest::addColumn<Entries>("entries");
    QTest::addColumn<QStringList>("expected");

    const QList<QDate> monday = days(0, 1);
    // With 30-minute rows 9:00 is row 18, one hour spans two rows, and a lone event has lane 0 of
    // 1.
    QTest::newRow("one hour at nine") << monday << QVariantList() << 30 << Entries{timed(at(0, 9), at(0, 10))}
                                      << QStringList{"e0 c0 r18+2 l0/1"};
    // 9:30 starts row 19 and runs three rows to 11:00; the overlap splits both events into two
    // lanes.
    QTest::newRow("overlap shares the width")
        << monday << QVariantList() << 30 << Entries{timed(at(0, 9), at(0, 10)), timed(at(0, 9, 30), at(0, 11))}
        << QStringList{"e0 c0 r18+2 l0/2", "e1 c0 r19+3 l1/2"};
    // A finish equal to the next start is no overlap, so each event keeps the full width.
    QTest::newRow("touching events do not overlap")
        << monday << QVariantList() << 30 << Entries{timed(at(0, 9), at(0, 10)), timed(at(0, 10), at(0, 11))}
        << QStringList{"e0 c0 r18+2 l0/1", "e1 c0 r20+2 l0/1"};
    // C overlaps only B, yet shares the cluster's two lanes and takes the lane A has left.
    QTest::newRow("chain of overlaps is one cluster")
        << monday << QVariantList() << 30
        << Entries{timed(at(0, 9), at(0, 11)), timed(at(0, 10), at(0, 12)), timed(at(0, 11), at(0, 13))}
        << QStringList{"e0 c0 r18+4 l0/2", "e1 c0 r20+4 l1/2", "e2 c0 r22+4 l0/2"};
    // At the same start the longer event takes lane 0, whatever the entry order.
    QTest::newRow("longer event first at the same start")
        << monday << QVariantList() << 30 << Entries{timed(at(0, 9), at(0, 9, 30)), timed(at(0, 9), at(0, 12))}
        << QStringList{"e0 c0 r18+1 l1/2", "e1 c0 r18+6 l0/2"};
    // 9:10 to 9:20 is widened to the whole of row 18.
    QTest::newRow("short event fills its row")
        << monday << QVariantList() << 30 << Entries{timed(at(0, 9, 10), at(0, 9, 20))}
        << QStringList{"e0 c0 r18+1 l0/1"};
    // A zero, a negative and a missing duration each draw one row at the start.
    QTest::newRow("no duration shows one row")
        << monday << QVariantList() << 30 << Entries{timed(at(0, 9), at(0, 9))} << QStringList{"e0 c0 r18+1 l0/1"};
    QTest::newRow("finish before start shows one row")
        << monday << QVariantList() << 30 << Entries{timed(at(0, 9), at(0, 7))} << QStringList{"e0 c0 r18+1 l0/1"};
    QTest::newRow("no finish shows one row")
        << monday << QVariantList() << 30 << Entries{timed(at(0, 9), {})} << QStringList{"e0 c0 r18+1 l0/1"};
    // Without a start there is nowhere to place the entry, so it gets no piece.
    QTest::newRow("no start is left out")
        << monday << QVariantList() << 30 << Entries{timed({}, at(0, 9))} << QStringList{};
    // With hour rows 9:30 falls in row 9, and 10:30 reaches into row 10, so two rows.
    QTest::newRow("hour scale") << monday << QVariantList() << 60 << Entries{timed(at(0, 9, 30), at(0, 10, 30))}
                                << QStringList{"e0 c0 r9+2 l0/1"};
    // 7 is not accepted as a row length, and the rows come out as with 30 minutes.
    QTest::newRow("unknown scale falls back to half hours")
        << monday << QVariantList() << 7 << Entries{timed(at(0, 9), at(0, 10))} << QStringList{"e0 c0 r18+2 l0/1"};
    // 23:30 is row 47, the last of 48 half-hour rows.
    QTest::newRow("last row of the day") << monday << QVariantList() << 30 << Entries{timed(at(0, 23, 30), at(1, 0))}
                                         << QStringList{"e0 c0 r47+1 l0/1"};
    // 23:00 to 1:00 splits at midnight: rows 46 and 47 on Monday marked ">", and rows 0 and 1 on
    // Tuesday marked "<".
    QTest::newRow("crossing midnight splits over two days")
        << days(0, 2) << QVariantList() << 30 << Entries{timed(at(0, 23), at(1, 1))}
        << QStringList{"e0 c0 r46+2 l0/1>", "e0 c1 r0+2 l0/1<"};
    // The Monday piece keeps its ">" mark even though Tuesday is not shown.
    QTest::newRow("crossing midnight, next day not shown")
        << monday << QVariantList() << 30 << Entries{timed(at(0, 23), at(1, 1))} << QStringList{"e0 c0 r46+2 l0/1>"};
    QTest::newRow("outside the shown days")
        << monday << QVariantList() << 30 << Entries{timed(at(2, 9), at(2, 10))} << QStringList{};
    // Monday 10:00 to Tuesday 14:00 is 28 hours, so the entry moves to the all-day area and spans
    // the two days it touches.
    QTest::newRow("a day or longer goes to the all-day area")
        << days(0, 3) << QVariantList() << 30 << Entries{timed(at(0, 10), at(1, 14))}
        << QStringList{"e0 c0 allday+2 l0"};
    QTest::newRow("all-day event of one day")
        << days(0, 3) << QVariantList() << 30 << Entries{allDay(1, 1)} << QStringList{"e0 c1 allday+1 l0"};
    // Monday to Friday, shown only on Tuesday and Wednesday, is cut to those two columns and
    // marked on both sides.
    QTest::newRow("all-day event clipped to the shown days")
        << days(1, 2) << QVariantList() << 30 << Entries{allDay(0, 5)} << QStringList{"e0 c0 allday+2 l0<>"};
    QTest::newRow("all-day events stack where they meet")
        << days(0, 3) << QVariantList() << 30 << Entries{allDay(0, 2), allDay(1, 1), allDay(2, 1)}
        << QStringList{"e0 c0 allday+2 l0", "e1 c1 allday+1 l1", "e2 c2 allday+1 l0"};
    // Each day has one column per resource, in the order the resources are given, so resource 2 is
    // column 1.
    QTest::newRow("resource columns") << monday << QVariantList{1, 2} << 30
                                      << Entries{timed(at(0, 9), at(0, 10), 2), timed(at(0, 9), at(0, 10), 1)}
                                      << QStringList{"e0 c1 r18+2 l0/1", "e1 c0 r18+2 l0/1"};
    // Columns run day by day: Tuesday's first resource is 1 × 2 + 0 = column 2.
    QTest::newRow("resource column on the second day")
        << days(0, 2) << QVariantList{1, 2} << 30 << Entries{timed(at(1, 9), at(1, 10), 1)}
        << QStringList{"e0 c2 r18+2 l0/1"};
    // qlonglong 7 and the string "7" count as the same resource.
    QTest::newRow("resource ids match by value")
        << monday << QVariantList{qlonglong(7)} << 30 << Entries{timed(at(0, 9), at(0, 10), QStringLiteral("7"))}
        << QStringList{"e0 c0 r18+2 l0/1"};
    // Entries with no resource and entries with an unknown one share an extra column after the
    // resources: three per day, so Monday's is column 2 and Tuesday's is column 5.
    QTest::newRow("no resource and unknown resource share their own column")
        << days(0, 2) << QVariantList{1, 2} << 30 << Entries{timed(at(0, 9), at(0, 10)), timed(at(1, 9), at(1, 10), 99)}
        << QStringList{"e0 c2 r18+2 l0/1", "e1 c5 r18+2 l0/1"};
    // A resource's columns on neighbouring days are not adjacent, so a two-day all-day entry
    // breaks into one-day bars linked by "<" and ">".
    QTest::newRow("all-day per resource, a bar per day")
        << days(0, 2) << QVariantList{1, 2} << 30 << Entries{allDay(0, 2, 2), allDay(0, 1, 1)}
        << QStringList{"e0 c1 allday+1 l0>", "e0 c3 allday+1 l0<", "e1 c0 allday+1 l0"};
    // The shown days are sorted and deduplicated, so Tuesday ends up as column 1.
    QTest::newRow("days arrive unsorted and twice")
        << QList<QDate>{day(1), day(0), day(1)} << QVariantList() << 30 << Entries{timed(at(1, 9), at(1, 10))}
        << QStringList{"e0 c1 r18+2 l0/1"};
}

void DayLayoutTest::pieces()
{
    QFETCH(QList<QDate>, shownDays);
    QFETCH(QVariantList, resources);
    QFETCH(int, minutesPerRow);
    QFETCH(Entries, entries);
    QFETCH(QStringList, expected);

    DayLayout layout;
    layout.build(shownDays, resources, minutesPerRow, entries);
    // The expected strings are sorted too, so the rows may list them in any order.
    expected.sort();
    QCOMPARE(describeAll(layout), expected);
}

void DayLayoutTest::columnsPerResource()
{
    DayLayout layout;
    layout.build(days(0, 2), {1, 2}, 30, {timed(at(0, 9), at(0, 10), 1)});
    // Every entry has a known resource, so no unassigned column is added and each day has two
    // columns.
    QCOMPARE(layout.columnsPerDay(), 2);
    QVERIFY(!layout.hasUnassignedColumn());
    QCOMPARE(layout.columns().size(), 4);
    QCOMPARE(layout.columns().at(3).day, day(1));
    QCOMPARE(layout.columns().at(3).resourceId, QVariant(2));
    QCOMPARE(layout.columnOf(day(1), 1), 2);
    // Without an unassigned column a null resource has no column, and a day that is not shown has
    // none either.
    QCOMPARE(layout.columnOf(day(1), QVariant()), -1);
    QCOMPARE(layout.columnOf(day(5), 1), -1);

    layout.build(days(0, 2), {1, 2}, 30, {timed(at(0, 9), at(0, 10))});
    // One entry without a resource adds the third column per day; Tuesday's is 1 × 3 + 2 = 5.
    QCOMPARE(layout.columnsPerDay(), 3);
    QCOMPARE(layout.columnOf(day(1), QVariant()), 5);
    // resourceIndex -1 marks the unassigned column.
    QCOMPARE(layout.columns().at(5).resourceIndex, -1);
}

void DayLayoutTest::displayOrderWalksColumnsTopDown()
{
    DayLayout layout;
    layout.build(days(0, 2), {}, 30,
                 {timed(at(1, 8), at(1, 9)), timed(at(0, 14), at(0, 15)), allDay(1, 1), timed(at(0, 9), at(0, 10)),
                  timed(at(0, 23), at(1, 1))});
    // Monday's column comes first, top down: 9:00 (3), 14:00 (1), 23:00 (4). Then Tuesday's: the
    // all-day entry (2) before 8:00 (0). Entry 4 appears once, though it has a piece on each day.
    QCOMPARE(layout.displayOrder(), (QList<int>{3, 1, 4, 2, 0}));
}

void DayLayoutTest::rowsOfTheSpringClockChange()
{
    // Tests run in Europe/Berlin: on 29 March 2026 the clocks go from 02:00 straight to 03:00.
    const QDate change(2026, 3, 29);
    DayLayout layout;
    layout.build({change}, {}, 30, {});
    // Row 3 is 1:30; rows 4 and 5 would be 2:00 and 2:30, which do not exist that day, so they
    // give 3:00, the same as row 6.
    QCOMPARE(layout.rowStart(change, 3), QDateTime(change, QTime(1, 30)));
    QCOMPARE(layout.rowStart(change, 4), QDateTime(change, QTime(3, 0)));
    QCOMPARE(layout.rowStart(change, 5), QDateTime(change, QTime(3, 0)));
    QCOMPARE(layout.rowStart(change, 6), QDateTime(change, QTime(3, 0)));
    // Row 48 is the next midnight, the end of the last row.
    QCOMPARE(layout.rowStart(change, 48), QDateTime(change.addDays(1), QTime(0, 0)));
}

void DayLayoutTest::hitTest_data()
{
    // Two days of 300 pixels beside a 52-pixel ruler; header 24, all-day area 24 (one line), rows of 22 from
    // y = 48. The event of 9:00 to 10:00 on Monday covers rows 18 and 19: y 444 to 488.
    QTest::addColumn<QPointF>("point");
    // The enums are carried as ints so they can be data columns.
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("entry");
    QTest::addColumn<int>("edge");
    QTest::addColumn<QDateTime>("cellStart");

    const int event = int(ViewHitTest::Kind::Event);
    const int none = int(ViewHitTest::Edge::None);
    // y 466 is the top of row 19 (444 + 22), in the middle of the event and away from both edges,
    // so its cell starts at 9:30.
    QTest::newRow("middle of the event") << QPointF(100, 466) << event << 0 << none << at(0, 9, 30);
    // 2 pixels below the event's top at 444 grips the start; the cell is row 18, 9:00.
    QTest::newRow("top edge grips the start")
        << QPointF(100, 446) << event << 0 << int(ViewHitTest::Edge::Start) << at(0, 9);
    // 2 pixels above the bottom at 488 grips the finish, while the cell is still row 19.
    QTest::newRow("bottom edge grips the finish")
        << QPointF(100, 486) << event << 0 << int(ViewHitTest::Edge::Finish) << at(0, 9, 30);
    // (500 − 48) / 22 is about 20.5, so row 20, 10:00, which is below the event.
    QTest::newRow("time cell below the event")
        << QPointF(100, 500) << int(ViewHitTest::Kind::TimeCell) << -1 << none << at(0, 10);
    // x 400 lies in Tuesday's column, which starts at 352; y 466 is again row 19.
    QTest::newRow("time cell on tuesday")
        << QPointF(400, 466) << int(ViewHitTest::Kind::TimeCell) << -1 << none << at(1, 9, 30);
    // y 36 is in the all-day band from 24 to 48, where Monday holds entry 1; an event hit there
    // carries no cell start.
    QTest::newRow("all-day event") << QPointF(100, 36) << event << 1 << none << QDateTime();
    QTest::newRow("all-day cell") << QPointF(400, 36) << int(ViewHitTest::Kind::AllDayCell) << -1 << none << at(1, 0);
    // y 10 is in the 24-pixel header, x 10 is in the 52-pixel ruler, and x 700 is past the right
    // end at 652.
    QTest::newRow("day header") << QPointF(400, 10) << int(ViewHitTest::Kind::DayHeader) << -1 << none << QDateTime();
    QTest::newRow("ruler") << QPointF(10, 500) << int(ViewHitTest::Kind::TimeRuler) << -1 << none << QDateTime();
    QTest::newRow("outside") << QPointF(700, 500) << int(ViewHitTest::Kind::Nothing) << -1 << none << QDateTime();
}

void DayLayoutTest::hitTest()
{
    QFETCH(QPointF, point);
    QFETCH(int, kind);
    QFETCH(int, entry);
    QFETCH(int, edge);
    QFETCH(QDateTime, cellStart);

    DayLayout layout;
    layout.build(days(0, 2), {}, 30, {timed(at(0, 9), at(0, 10)), allDay(0, 1)});
    DayLayout::Geometry geometry;
    // 652 is the 52-pixel ruler plus two 300-pixel days; the other Geometry fields keep the
    // defaults that the figures in hitTest_data assume.
    geometry.area = QRectF(0, 0, 652, 1200);
    // arrange must follow build before hitTest, because it places pieces and areas in pixels.
    layout.arrange(geometry);

    const ViewHitTest hit = layout.hitTest(point);
    QCOMPARE(int(hit.kind), kind);
    QCOMPARE(hit.entry, entry);
    QCOMPARE(int(hit.edge), edge);
    QCOMPARE(hit.cellStart, cellStart);
}

void DayLayoutTest::hitTestFollowsScrolling()
{
    DayLayout layout;
    layout.build(days(0, 1), {}, 30, {timed(at(0, 9), at(0, 10))});
    DayLayout::Geometry geometry;
    geometry.area = QRectF(0, 0, 352, 300);
    // Scrolling by 18 rows brings 9:00 to the top of the time area.
    geometry.scrollY = 18 * geometry.rowHeight;
    layout.arrange(geometry);

    // Row 18 now sits at the top of the time area, right below the all-day area.
    const qreal top = layout.timeAreaRect().top();
    QCOMPARE(layout.pieces().first().rect.top(), top);
    // 20 pixels below the top is still inside row 18, so the event is hit.
    QCOMPARE(layout.hitTest(QPointF(100, top + 20)).entry, 0);
    // Two rows and 5 pixels down is row 20, 10:00, which is a free time cell below the event.
    const ViewHitTest below = layout.hitTest(QPointF(100, top + 2 * geometry.rowHeight + 5));
    QCOMPARE(below.kind, ViewHitTest::Kind::TimeCell);
    QCOMPARE(below.cellStart, at(0, 10));
    // What scrolled away above the time area is not hit through the all-day area.
    QCOMPARE(layout.hitTest(QPointF(100, top - 5)).kind, ViewHitTest::Kind::AllDayCell);
}

// DayLayout is exercised without any window, so a core application suffices.
QTEST_GUILESS_MAIN(DayLayoutTest)
#include "tst_daylayout.moc"
