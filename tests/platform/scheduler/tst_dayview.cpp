/*
 * Drives a shown DayView over three days and two rooms, backed by an in-memory event storage,
 * through hit tests, mouse and keyboard input, drags, hooks, painting and storage changes. init
 * builds a fresh storage with three events and a fresh view before each test, and cleanup deletes
 * the view and then the storage, so every test starts from the same layout. The helpers find
 * points through the view's own layout: cellCentre by day, room and time, and eventCentre by
 * hit-testing each laid-out piece. Results are read back from the storage, the view's selection
 * and visible occurrences, signal spies, or the pixels of a grabbed image.
 */
#include "platform/scheduler/dayview.h"
#include "platform/scheduler/dayviewpainter.h"
#include "platform/scheduler/dayviewrange.h"
#include "platform/calendar/holidays.h"
#include "platform/calendar/memoryeventstorage.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>

using namespace quorv::scheduler;

namespace {

// Monday 7 December 2026 and the two days after it, shown with two rooms.
const QDate Monday(2026, 12, 7);

// Local date and time on the day `dayOffset` days after the Monday; offsets 0 to 2 are the days
// the view shows.
QDateTime at(int dayOffset, int hour, int minute = 0)
{
    return QDateTime(Monday.addDays(dayOffset), QTime(hour, minute));
}

// Fills only the caption, times and room; the id comes back from createEvent.
SchedulerEvent makeEvent(const QString &caption, const QDateTime &start, const QDateTime &finish, const QVariant &room)
{
    SchedulerEvent result;
    result.caption = caption;
    result.start = start;
    result.finish = finish;
    result.resourceId = room;
    return result;
}

// Delivers a mouse event straight to `widget` without the event queue, with the global position
// mapped from the widget-local one.
void send(QWidget *widget, QEvent::Type type, const QPointF &position, Qt::MouseButton button, Qt::MouseButtons buttons,
          Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QMouseEvent mouse(type, position, widget->mapToGlobal(position), button, buttons, modifiers);
    QApplication::sendEvent(widget, &mouse);
}

// Press at `from`, move past the drag distance and on to `to` with the modifiers held, release there.
void drag(QWidget *widget, const QPointF &from, const QPointF &to, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    // The press carries no modifiers; only the moves and the release carry `modifiers`.
    send(widget, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    // This first move goes past startDragDistance so the view starts a drag rather than treating
    // the gesture as a click.
    send(widget, QEvent::MouseMove, from + QPointF(0, QApplication::startDragDistance() + 1), Qt::NoButton,
         Qt::LeftButton, modifiers);
    send(widget, QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton, modifiers);
    send(widget, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton, modifiers);
}

} // namespace

class DayViewTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void hitTestNamesEventsAndCells();
    void clickAndCtrlClickSelect();
    void keyboardWalksAndRequests();
    void doubleClickRequestsDialogOrNewEvent();
    void dragMovesAcrossDaysAndRooms();
    void resizeByEitherEdge_data();
    void resizeByEitherEdge();
    void hooksRefuseDrag();
    void dragOfAnOccurrenceChangesOnlyIt();
    void selectEventScrollsIntoView();
    void followsStorageChanges();
    void scatteredDaysAreAskedForRunByRun();
    void workTimeRuleShadesCells();
    void nowLineFollowsTheClock();
    void dayHeaderNamesHolidays();

private:
    QPointF cellCentre(int dayOffset, const QVariant &room, const QTime &time) const;
    QPointF eventCentre(qint64 id) const;
    Occurrence shown(qint64 id) const;

    // Both are created in init and deleted in cleanup, so each test function gets new ones.
    MemoryEventStorage *m_storage = nullptr;
    DayView *m_view = nullptr;
    qint64 m_standup = 0; // Monday 9:00-10:00, room 1
    qint64 m_review = 0;  // Monday 9:30-11:00, room 1
    qint64 m_lunch = 0;   // Tuesday 12:00-13:00, room 2
};

void DayViewTest::init()
{
    m_storage = new MemoryEventStorage;
    // Two rooms with ids 1 and 2; the events' resourceId values refer to these ids.
    m_storage->setResources(
        {{1, QStringLiteral("Blue room"), Qt::blue, -1}, {2, QStringLiteral("Red room"), Qt::red, -1}});
    // Standup and review overlap from 9:30 to 10:00 in room 1, so they share that room's column.
    m_standup = m_storage->createEvent(makeEvent(QStringLiteral("Standup"), at(0, 9), at(0, 10), 1));
    m_review = m_storage->createEvent(makeEvent(QStringLiteral("Review"), at(0, 9, 30), at(0, 11), 1));
    m_lunch = m_storage->createEvent(makeEvent(QStringLiteral("Lunch"), at(1, 12), at(1, 13), 2));
    m_view = new DayView;
    m_view->setStorage(m_storage);
    // Three consecutive days, each with a column per room.
    m_view->setDays({Monday, Monday.addDays(1), Monday.addDays(2)});
    // Pins "now" thirty days after the Monday, outside the shown days, so painting does not depend
    // on the real clock.
    m_view->setClock([] { return at(30, 12); });
    // Later tests add a 22:00 event and expect selectEvent to bring it into the time area from
    // this starting scroll.
    m_view->setFirstVisibleHour(8);
    m_view->resize(900, 600);
    m_view->show();
    // Layout and grabbed pixels need the window shown and exposed; a failure here fails the
    // current test.
    QVERIFY(QTest::qWaitForWindowExposed(m_view));
}

void DayViewTest::cleanup()
{
    delete m_view;
    delete m_storage;
}

QPointF DayViewTest::cellCentre(int dayOffset, const QVariant &room, const QTime &time) const
{
    // There is one column for each pair of day and room; rows are half an hour, so 9:10 and 9:00
    // give the same centre.
    const DayLayout &layout = m_view->layout();
    const int column = layout.columnOf(Monday.addDays(dayOffset), room);
    return layout.cellRect(column, layout.rowAt(time)).center();
}

QPointF DayViewTest::eventCentre(qint64 id) const
{
    const DayLayout &layout = m_view->layout();
    // The centre of each piece is hit-tested to learn whose piece it is; the first piece of `id`
    // wins, and an event that is not laid out gives the point (0, 0).
    for (const DayLayout::Piece &piece : layout.pieces())
        if (m_view->occurrenceAt(piece.rect.center().toPoint()).eventId() == id)
            return piece.rect.center();
    return {};
}

Occurrence DayViewTest::shown(qint64 id) const
{
    // Returns a null Occurrence when `id` has no occurrence on the shown days.
    for (const Occurrence &occurrence : m_view->visibleEvents())
        if (occurrence.eventId() == id)
            return occurrence;
    return {};
}

void DayViewTest::hitTestNamesEventsAndCells()
{
    // The 9:00 row holds only the standup, but its piece is narrowed beside the review's, so the
    // point moves 60 pixels left of the column centre into it.
    const ViewHitTest onStandup = m_view->hitTest(cellCentre(0, 1, QTime(9, 0)).toPoint() - QPoint(60, 0));
    QVERIFY(onStandup.isEvent());
    QCOMPARE(m_view->occurrenceAt(onStandup).eventId(), m_standup);
    QCOMPARE(onStandup.resourceId, QVariant(1));

    // Wednesday 15:00 in room 2 is free, so the hit is a bare half-hour cell with no occurrence.
    const ViewHitTest free = m_view->hitTest(cellCentre(2, 2, QTime(15, 0)).toPoint());
    QCOMPARE(free.kind, ViewHitTest::Kind::TimeCell);
    QVERIFY(free.hasTime());
    QCOMPARE(free.cellStart, at(2, 15));
    QCOMPARE(free.cellFinish, at(2, 15, 30));
    QCOMPARE(free.resourceId, QVariant(2));
    QVERIFY(m_view->occurrenceAt(free).isNull());

    // Overlapping events share the room's column side by side.
    QVERIFY(eventCentre(m_standup).x() < eventCentre(m_review).x());
    QCOMPARE(m_view->visibleEvents().size(), 3);
    QCOMPARE(m_view->visibleEvents().first().eventId(), m_standup);
}

void DayViewTest::clickAndCtrlClickSelect()
{
    // Every click is counted, whether on an event or a cell, with or without Ctrl.
    QSignalSpy clicks(m_view, &DayView::clicked);
    QTest::mouseClick(m_view, Qt::LeftButton, {}, eventCentre(m_standup).toPoint());
    QCOMPARE(m_view->selectedEvents().size(), 1);
    QCOMPARE(m_view->selectedEvents().first().eventId(), m_standup);
    // Ctrl+click toggles: it adds the lunch here, and a second Ctrl+click on the standup removes
    // it.
    QTest::mouseClick(m_view, Qt::LeftButton, Qt::ControlModifier, eventCentre(m_lunch).toPoint());
    QCOMPARE(m_view->selectedEvents().size(), 2);
    QTest::mouseClick(m_view, Qt::LeftButton, Qt::ControlModifier, eventCentre(m_standup).toPoint());
    QCOMPARE(m_view->selectedEvents().size(), 1);
    QCOMPARE(m_view->selectedEvents().first().eventId(), m_lunch);
    // A plain click on a free cell clears the event selection and selects that cell instead.
    QTest::mouseClick(m_view, Qt::LeftButton, {}, cellCentre(2, 1, QTime(16, 0)).toPoint());
    QVERIFY(m_view->selectedEvents().isEmpty());
    QCOMPARE(m_view->selectedCells().start, at(2, 16));
    QCOMPARE(clicks.count(), 4);
    // The first spied click was on the standup and the last on the cell.
    QVERIFY(clicks.first().first().value<ViewHitTest>().isEvent());
    QCOMPARE(clicks.last().first().value<ViewHitTest>().kind, ViewHitTest::Kind::TimeCell);
}

void DayViewTest::keyboardWalksAndRequests()
{
    QSignalSpy dialogs(m_view, &DayView::eventDialogRequested);
    QSignalSpy deletions(m_view, &DayView::deleteRequested);
    QSignalSpy newEvents(m_view, &DayView::newEventRequested);
    // Down goes from the standup to the review, which starts half an hour later in the same
    // column.
    QVERIFY(m_view->selectEvent(shown(m_standup)));
    QTest::keyClick(m_view, Qt::Key_Down);
    QCOMPARE(m_view->selectedEvents().first().eventId(), m_review);
    // Return and Delete only emit requests for the selected review.
    QTest::keyClick(m_view, Qt::Key_Return);
    QCOMPARE(dialogs.count(), 1);
    QCOMPARE(dialogs.first().first().value<Occurrence>().eventId(), m_review);
    QTest::keyClick(m_view, Qt::Key_Delete);
    QCOMPARE(deletions.count(), 1);
    QCOMPARE(deletions.first().first().value<QList<Occurrence>>().first().eventId(), m_review);
    QVERIFY(m_storage->contains(m_review)); // deleting is the receiver's, after it has asked

    // Right leaves the event for the cell beside it; Shift+Down widens the cells; Enter asks for an event there.
    QTest::keyClick(m_view, Qt::Key_Right);
    QVERIFY(m_view->selectedEvents().isEmpty());
    QTest::keyClick(m_view, Qt::Key_Down, Qt::ShiftModifier);
    QTest::keyClick(m_view, Qt::Key_Enter);
    QCOMPARE(newEvents.count(), 1);
    // Right from the review at 9:30 lands on room 2's 9:30 cell, and Shift+Down adds the next half
    // hour, so the range is 9:30 to 10:30 in room 2.
    QCOMPARE(newEvents.first().at(0).toDateTime(), at(0, 9, 30));
    QCOMPARE(newEvents.first().at(1).toDateTime(), at(0, 10, 30));
    QCOMPARE(newEvents.first().at(2), QVariant(2));
    QCOMPARE(newEvents.first().at(3).toBool(), false);
}

void DayViewTest::doubleClickRequestsDialogOrNewEvent()
{
    QSignalSpy dialogs(m_view, &DayView::eventDialogRequested);
    QSignalSpy newEvents(m_view, &DayView::newEventRequested);
    // On an event, a double-click asks for its dialog; on a free cell it asks for a new event over
    // that half-hour cell and room.
    QTest::mouseDClick(m_view, Qt::LeftButton, {}, eventCentre(m_lunch).toPoint());
    QCOMPARE(dialogs.count(), 1);
    QCOMPARE(dialogs.first().first().value<Occurrence>().eventId(), m_lunch);
    QTest::mouseDClick(m_view, Qt::LeftButton, {}, cellCentre(2, 1, QTime(14, 0)).toPoint());
    QCOMPARE(newEvents.count(), 1);
    QCOMPARE(newEvents.first().at(0).toDateTime(), at(2, 14));
    QCOMPARE(newEvents.first().at(1).toDateTime(), at(2, 14, 30));
    QCOMPARE(newEvents.first().at(2), QVariant(1));
}

void DayViewTest::dragMovesAcrossDaysAndRooms()
{
    // Grab the lunch at its first half hour and let go over Wednesday 15:00 in the blue room.
    const QPointF grip = cellCentre(1, 2, QTime(12, 0));
    // The whole gesture gives one drop signal, after which the storage holds the moved event.
    QSignalSpy drops(m_view, &DayView::eventDropped);
    drag(m_view, grip, cellCentre(2, 1, QTime(15, 0)));
    QCOMPARE(drops.count(), 1);
    // Grabbed at its start, the event moves as far as the grip does, from Tuesday 12:00 to
    // Wednesday 15:00, and keeps its hour, ending at 16:00.
    const SchedulerEvent moved = m_storage->event(m_lunch);
    QCOMPARE(moved.start, at(2, 15));
    QCOMPARE(moved.finish, at(2, 16));
    QCOMPARE(moved.resourceId, QVariant(1));
    QCOMPARE(moved.caption, QStringLiteral("Lunch"));
}

// Each row grabs the lunch (Tuesday 12:00 to 13:00, room 2) by one edge and drops it on the cell
// at `dropAt` in the same column.
void DayViewTest::resizeByEitherEdge_data()
{
    QTest::addColumn<bool>("topEdge");
    QTest::addColumn<QTime>("dropAt");
    QTest::addColumn<QDateTime>("start");
    QTest::addColumn<QDateTime>("finish");

    // Dropping the finish on the 14:00 cell gives the cell's end, 14:30; dropping the start on
    // 10:30 gives that cell's start.
    QTest::newRow("finish later") << false << QTime(14, 0) << at(1, 12) << at(1, 14, 30);
    QTest::newRow("start earlier") << true << QTime(10, 30) << at(1, 10, 30) << at(1, 13);
    // Never shorter than one row, however far the edge is pulled.
    QTest::newRow("finish above the start") << false << QTime(9, 0) << at(1, 12) << at(1, 12, 30);
}

void DayViewTest::resizeByEitherEdge()
{
    QFETCH(bool, topEdge);
    QFETCH(QTime, dropAt);
    QFETCH(QDateTime, start);
    QFETCH(QDateTime, finish);

    const DayLayout &layout = m_view->layout();
    QRectF rect;
    // The rectangle of the last piece that hit-tests to the lunch is kept.
    for (const DayLayout::Piece &piece : layout.pieces())
        if (m_view->occurrenceAt(piece.rect.center().toPoint()).eventId() == m_lunch)
            rect = piece.rect;
    // One pixel inside the top or bottom border, where the hit test reports an edge rather than
    // the body.
    const QPointF edge =
        topEdge ? QPointF(rect.center().x(), rect.top() + 1) : QPointF(rect.center().x(), rect.bottom() - 1);
    // Checks that the grip is on the wanted edge before dragging, so a layout change fails here
    // and not later as a wrong time.
    QCOMPARE(m_view->hitTest(edge.toPoint()).edge, topEdge ? ViewHitTest::Edge::Start : ViewHitTest::Edge::Finish);
    drag(m_view, edge, cellCentre(1, 2, dropAt));
    QCOMPARE(m_storage->event(m_lunch).start, start);
    QCOMPARE(m_storage->event(m_lunch).finish, finish);
}

void DayViewTest::hooksRefuseDrag()
{
    const QPointF grip = cellCentre(1, 2, QTime(12, 0));
    const QPointF target = cellCentre(1, 2, QTime(15, 0));
    int asked = 0;
    // The hook is asked once as the drag starts; returning false for the lunch leaves the storage
    // untouched.
    m_view->setBeforeDragEvent([&](const Occurrence &occurrence) {
        ++asked;
        return occurrence.eventId() != m_lunch;
    });
    drag(m_view, grip, target);
    QCOMPARE(asked, 1);
    QCOMPARE(m_storage->event(m_lunch).start, at(1, 12));

    // An empty function clears the first hook, so only the drag-over hook decides.
    m_view->setBeforeDragEvent({});
    // Refuses any target reached with Ctrl held; the same drag without Ctrl then moves the lunch
    // to 15:00.
    m_view->setDragOver(
        [](const DayView::DragTarget &where) { return !where.modifiers.testFlag(Qt::ControlModifier); });
    drag(m_view, grip, target, Qt::ControlModifier);
    QCOMPARE(m_storage->event(m_lunch).start, at(1, 12));
    drag(m_view, grip, target);
    QCOMPARE(m_storage->event(m_lunch).start, at(1, 15));
}

void DayViewTest::dragOfAnOccurrenceChangesOnlyIt()
{
    // A daily series from Monday 16:00 in room 2; the large count keeps it running through every
    // shown day.
    SchedulerEvent daily = makeEvent(QStringLiteral("Daily"), at(0, 16), at(0, 16, 30), 2);
    daily.eventType = SchedulerEvent::Pattern;
    daily.recurrenceInfo = QStringLiteral("RRULE:FREQ=DAILY;COUNT=1000000");
    const qint64 series = m_storage->createEvent(daily);
    QVERIFY(series != 0);
    // The three single events plus one occurrence of the series on each of the three days.
    QCOMPARE(m_view->visibleEvents().size(), 6);

    // Dragging Tuesday's occurrence from 16:00 to 17:00 stores a changed occurrence tied to the
    // series instead of editing the pattern.
    drag(m_view, cellCentre(1, 2, QTime(16, 0)), cellCentre(1, 2, QTime(17, 0)));
    // Tuesday 16:00 to 18:00 holds just one occurrence, so the moved one takes the place of the
    // one generated at 16:00.
    const QList<Occurrence> tuesday = m_storage->occurrencesInRange(at(1, 16), at(1, 18));
    QCOMPARE(tuesday.size(), 1);
    QVERIFY(tuesday.first().isChangedOccurrence());
    QCOMPARE(tuesday.first().start(), at(1, 17));
    QCOMPARE(tuesday.first().patternId(), series);
    QCOMPARE(m_storage->event(series).start, at(0, 16)); // the series itself is untouched
    // The selection follows the moved occurrence to its new time.
    QCOMPARE(m_view->selectedEvents().size(), 1);
    QCOMPARE(m_view->selectedEvents().first().start(), at(1, 17));
}

void DayViewTest::selectEventScrollsIntoView()
{
    // selectEvent must scroll so the centre of this late event's piece falls in the time area and
    // hit-tests back to it.
    const qint64 late = m_storage->createEvent(makeEvent(QStringLiteral("Late"), at(2, 22), at(2, 23), 1));
    const Occurrence occurrence = shown(late);
    QVERIFY(!occurrence.isNull());
    QVERIFY(m_view->selectEvent(occurrence));
    const QPointF centre = eventCentre(late);
    QVERIFY(m_view->layout().timeAreaRect().contains(centre));
    QCOMPARE(m_view->occurrenceAt(centre.toPoint()).eventId(), late);

    // An event of another week: the view goes to its date, keeping three days.
    const qint64 next = m_storage->createEvent(makeEvent(QStringLiteral("Next"), at(9, 10), at(9, 11), 2));
    SchedulerEvent stored = m_storage->event(next);
    // Offset 9 lies outside the shown days, so the occurrence is taken from the storage, not from
    // the view.
    const QList<Occurrence> found = m_storage->occurrencesInRange(at(9, 0), at(10, 0));
    QVERIFY(m_view->selectEvent(found.first()));
    // The view switches to three consecutive days starting on the event's date.
    QCOMPARE(m_view->days(), (QList<QDate>{Monday.addDays(9), Monday.addDays(10), Monday.addDays(11)}));
    QCOMPARE(m_view->selectedEvents().first().eventId(), stored.id);
}

void DayViewTest::followsStorageChanges()
{
    QCOMPARE(m_view->visibleEvents().size(), 3);
    // The storage change alone updates the view; nothing is called on the view.
    m_storage->createEvent(makeEvent(QStringLiteral("Unplaced"), at(2, 8), at(2, 9), QVariant()));
    // Without a room the event gets the column for events without a resource.
    QCOMPARE(m_view->visibleEvents().size(), 4);
    QVERIFY(m_view->layout().hasUnassignedColumn());
    m_storage->deleteEvent(m_review);
    QCOMPARE(m_view->visibleEvents().size(), 3);
}

void DayViewTest::scatteredDaysAreAskedForRunByRun()
{
    const QList<QDate> days{Monday, Monday.addDays(1), Monday.addDays(3), Monday.addDays(40)};
    // Consecutive dates form one run, given by its first and last date: Monday to Tuesday, then
    // Thursday alone, then the day forty days on.
    const QList<std::pair<QDate, QDate>> runs = DayViewRange::runsOf(days);
    QCOMPARE(runs.size(), 3);
    QCOMPARE(runs.at(0), std::pair(Monday, Monday.addDays(1)));
    QCOMPARE(runs.at(2), std::pair(Monday.addDays(40), Monday.addDays(40)));

    // A week-long event over two of the runs is shown once; Wednesday's lunch, not chosen, is not asked for.
    SchedulerEvent week = makeEvent(QStringLiteral("Fair"), at(0, 0), at(7, 0), 2);
    // All-day from Monday midnight to the midnight a week later, covering the first two runs.
    week.options = SchedulerEvent::AllDay;
    const qint64 fair = m_storage->createEvent(week);
    m_storage->createEvent(makeEvent(QStringLiteral("Wednesday"), at(2, 12), at(2, 13), 1));
    const qint64 later = m_storage->createEvent(makeEvent(QStringLiteral("Later"), at(40, 9), at(40, 10), 1));
    QList<qint64> ids;
    // The expected order puts the all-day fair first and then the timed events by start.
    for (const Occurrence &occurrence : DayViewRange::occurrencesOn(*m_storage, days))
        ids.append(occurrence.eventId());
    QCOMPARE(ids, (QList<qint64>{fair, m_standup, m_review, m_lunch, later}));

    // Showing the same four days in the view gives the same five occurrences.
    m_view->setDays(days);
    QCOMPARE(m_view->visibleEvents().size(), 5);
}

void DayViewTest::workTimeRuleShadesCells()
{
    // Work time only on Wednesday from 15:00 to 16:00.
    m_view->setWorkTimeRule([](const QDateTime &time) {
        return time.date() == Monday.addDays(2) && time.time() >= QTime(15, 0) && time.time() < QTime(16, 0);
    });
    // The view is painted to an image, and cells are compared by the colour at their centres in
    // room 1's column, which holds no event at these times.
    const QImage image = m_view->grab().toImage();
    auto colourAt = [&](int day, const QTime &time) { return image.pixelColor(cellCentre(day, 1, time).toPoint()); };
    const QColor work = colourAt(2, QTime(15, 0));
    QCOMPARE(colourAt(2, QTime(15, 30)), work);
    QVERIFY(colourAt(2, QTime(14, 30)) != work);
    QVERIFY(colourAt(2, QTime(16, 0)) != work);
    QVERIFY(colourAt(0, QTime(15, 0)) != work);

    // The default rule: Monday to Friday, 9:00 to 18:00.
    QVERIFY(DayView::isDefaultWorkTime(at(0, 9)));
    // The start is inclusive and the end exclusive, so 8:30 and 18:00 fall outside; offset 5 is a
    // Saturday.
    QVERIFY(!DayView::isDefaultWorkTime(at(0, 8, 30)));
    QVERIFY(!DayView::isDefaultWorkTime(at(0, 18)));
    QVERIFY(!DayView::isDefaultWorkTime(at(5, 12)));
}

void DayViewTest::nowLineFollowsTheClock()
{
    // Moves "now" onto Wednesday 15:10, one of the shown days.
    m_view->setClock([] { return at(2, 15, 10); });
    const DayLayout &layout = m_view->layout();
    // The test takes row 0 to begin at midnight with half-hour rows: 15:10 is 910 minutes, and 910
    // / 30 is about 30.33 rows below the top of row 0.
    const int y = int(layout.rowTop(0) + (15 * 60 + 10) / 30.0 * layout.geometry().rowHeight);
    const QImage image = m_view->grab().toImage();
    // A red-dominant pixel on the now line's row in the middle of room 1's column; only the
    // current day, Wednesday, should have one.
    auto isRed = [&](int dayOffset) {
        const QColor colour = image.pixelColor(QPoint(int(cellCentre(dayOffset, 1, QTime(15, 0)).x()), y));
        return colour.red() > 150 && colour.green() < 100 && colour.blue() < 100;
    };
    QVERIFY(isRed(2));
    QVERIFY(!isRed(1));
}

void DayViewTest::dayHeaderNamesHolidays()
{
    // A holiday with a fixed day and month in a single location.
    Holidays holidays;
    const int germany = holidays.addLocation(QStringLiteral("Deutschland"));
    holidays.addHoliday(germany, QStringLiteral("Tag der Deutschen Einheit"), HolidayRule::fixed(10, 3));
    const QDate unity(2027, 10, 3);
    const QLocale german(QLocale::German, QLocale::Germany);
    // With the location visible, the second header line carries the holiday's name.
    DayViewPainter::DayHeaderText header = DayViewPainter::dayHeaderText(unity, &holidays, german);
    QCOMPARE(header.dayNumber, QStringLiteral("3"));
    QCOMPARE(header.weekday, QStringLiteral("Sonntag"));
    QCOMPARE(header.secondLine, QStringLiteral("Tag der Deutschen Einheit"));
    // Hiding the location removes its holidays from the header, and the second line falls back to
    // month and year.
    holidays.setLocationVisible(germany, false);
    header = DayViewPainter::dayHeaderText(unity, &holidays, german);
    QVERIFY(header.holidays.isEmpty());
    QCOMPARE(header.secondLine, QStringLiteral("Oktober 2027"));
    // The names are drawn in the language given, whatever the system's.
    header = DayViewPainter::dayHeaderText(unity, &holidays, QLocale(QLocale::Russian, QLocale::Russia));
    QCOMPARE(header.weekday, QStringLiteral("воскресенье"));
}

QTEST_MAIN(DayViewTest)
#include "tst_dayview.moc"
