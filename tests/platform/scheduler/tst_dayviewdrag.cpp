/*
 * Checks, without a window, where DayViewDrag would place an event for a given hovered cell. Each
 * data row gives a mode, whether the event is all-day, the hit under the pointer and the expected
 * start, finish and room. placement builds the same drag for every row, a one-hour event at 10:00
 * in room 1 gripped at 10:00, and compares its placement. The helpers build the hit tests by hand,
 * as the view's hit test would report them.
 */
#include "platform/scheduler/dayviewdrag.h"

#include <QTest>

using quorv::scheduler::DayViewDrag;
using quorv::scheduler::ViewHitTest;

namespace {

// Saturday 28 March 2026; the clocks in Europe/Berlin (the tests' zone) go forward on the Sunday after.
QDateTime at(int dayOffset, int hour, int minute = 0)
{
    // Local wall time; offset 0 is the Saturday, 1 the Sunday of the clock change and 2 the
    // Monday.
    return QDateTime(QDate(2026, 3, 28).addDays(dayOffset), QTime(hour, minute));
}

ViewHitTest timeCell(const QDateTime &start, const QVariant &resource = {})
{
    // A half-hour time cell starting at `start`, with an optional room.
    ViewHitTest hit;
    hit.kind = ViewHitTest::Kind::TimeCell;
    hit.day = start.date();
    hit.resourceId = resource;
    hit.cellStart = start;
    hit.cellFinish = start.addSecs(30 * 60);
    return hit;
}

ViewHitTest allDayCell(int dayOffset)
{
    // A whole-day cell from midnight to the next midnight, with no room.
    ViewHitTest hit;
    hit.kind = ViewHitTest::Kind::AllDayCell;
    hit.day = at(dayOffset, 0).date();
    hit.cellStart = at(dayOffset, 0);
    hit.cellFinish = at(dayOffset + 1, 0);
    return hit;
}

} // namespace

class DayViewDragTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void placement_data();
    void placement();
};

void DayViewDragTest::placement_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("allDay");
    QTest::addColumn<ViewHitTest>("current");
    QTest::addColumn<QDateTime>("start");
    QTest::addColumn<QDateTime>("finish");
    QTest::addColumn<QVariant>("resource");

    // The event: Saturday 10:00 to 11:00 in room 1, gripped at 10:00.
    const int move = int(DayViewDrag::Mode::Move);
    // Gripped at 10:00 and hovered at 14:00, the event moves four hours and keeps its length.
    QTest::newRow("later the same day") << move << false << timeCell(at(0, 14), 1) << at(0, 14) << at(0, 15)
                                        << QVariant(1);
    QTest::newRow("to another room") << move << false << timeCell(at(0, 10), 2) << at(0, 10) << at(0, 11)
                                     << QVariant(2);
    // Over the clock change the hour on the wall stays, though the day is an hour shorter.
    QTest::newRow("across the clock change")
        << move << false << timeCell(at(2, 10), 1) << at(2, 10) << at(2, 11) << QVariant(1);
    QTest::newRow("into the all-day area keeps the time")
        << move << false << allDayCell(1) << at(1, 10) << at(1, 11) << QVariant();
    // An all-day event dropped on a 15:00 cell changes only its day and keeps 10:00 to 11:00.
    QTest::newRow("all-day event moves by days")
        << move << true << timeCell(at(3, 15), 1) << at(3, 10) << at(3, 11) << QVariant(1);
    QTest::newRow("header drops nothing") << move << false << ViewHitTest() << QDateTime() << QDateTime() << QVariant();
    // The finish takes the end of the 12:00 cell, which is 12:30.
    QTest::newRow("finish to a later cell") << int(DayViewDrag::Mode::ResizeFinish) << false << timeCell(at(0, 12), 1)
                                            << at(0, 10) << at(0, 12, 30) << QVariant(1);
    // The start, dragged to 13:00 past the 11:00 finish, stops at 10:30, one 30-minute row before
    // it.
    QTest::newRow("start past the finish keeps one row")
        << int(DayViewDrag::Mode::ResizeStart) << false << timeCell(at(0, 13), 1) << at(0, 10, 30) << at(0, 11)
        << QVariant(1);
}

void DayViewDragTest::placement()
{
    QFETCH(int, mode);
    QFETCH(bool, allDay);
    QFETCH(ViewHitTest, current);
    QFETCH(QDateTime, start);
    QFETCH(QDateTime, finish);
    QFETCH(QVariant, resource);

    // The last argument, 30, matches the half-hour cells the helpers build.
    const DayViewDrag drag(DayViewDrag::Mode(mode), timeCell(at(0, 10), 1), at(0, 10), at(0, 11), 1, allDay, 30);
    // The second argument is true when a room is expected or the hit has a day; only the header
    // row passes false.
    const DayViewDrag::Placement placement = drag.placementAt(current, !resource.isNull() || current.day.isValid());
    // A row whose expected start is invalid expects no valid placement and stops here.
    QCOMPARE(placement.valid, start.isValid());
    if (!placement.valid)
        return;
    QCOMPARE(placement.start, start);
    QCOMPARE(placement.finish, finish);
    // A null expected room, as in the all-day area, skips the room check.
    if (!resource.isNull())
        QCOMPARE(placement.resourceId, resource);
}

QTEST_GUILESS_MAIN(DayViewDragTest)
#include "tst_dayviewdrag.moc"
