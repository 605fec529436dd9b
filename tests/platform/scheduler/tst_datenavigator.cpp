/*
 * Tests DateNavigator, a month-calendar widget, and DateNavigatorLayout, the geometry the widget
 * draws and hit-tests with. Layout tests build a layout directly from a first month, a size and
 * default metrics. They check the dates in the cells, which neighbouring-month days are shown, how
 * months fill the width in rows, and dateAt. Widget tests size a navigator to its size hint,
 * usually starting at December 2026, and find cells through pointOf on the navigator's current
 * layout. With those points they drive the mouse and check selection, the scroll arrows, the
 * signals, when the event-day provider is asked, and repainting after storage or holiday changes.
 */
#include "platform/scheduler/datenavigator.h"
#include "platform/scheduler/datenavigatorlayout.h"
#include "platform/calendar/holidays.h"
#include "platform/calendar/memoryeventstorage.h"

#include <QSignalSpy>
#include <QTest>

using quorv::scheduler::DateNavigator;
using quorv::scheduler::DateNavigatorLayout;
using quorv::scheduler::DateNavigatorMetrics;

namespace {

// The centre of the cell that shows `date`, searched in the layout the navigator draws with.
QPoint pointOf(const DateNavigator &navigator, QDate date)
{
    // Walks every month, week and column and skips cells hidden as a neighbouring-month duplicate,
    // so the point returned lies in the one cell where that date is drawn.
    const DateNavigatorLayout layout = navigator.currentLayout();
    for (int index = 0; index < layout.monthCount(); ++index)
        for (int week = 0; week < DateNavigatorLayout::weeksPerMonth; ++week)
            for (int column = 0; column < DateNavigatorLayout::daysPerWeek; ++column)
                if (layout.isCellShown(index, week, column) && layout.cellDate(index, week, column) == date)
                    return layout.cellRect(index, week, column).center();
    // qFatal ends the test run when the date is not in the current layout, for example after it
    // has scrolled out of view.
    qFatal("the date is not shown");
}

// Consecutive dates starting at `first`: days(dec(10), 4) is 10 to 13 December.
QList<QDate> days(QDate first, int count)
{
    QList<QDate> result;
    for (int day = 0; day < count; ++day)
        result << first.addDays(day);
    return result;
}

} // namespace

class DateNavigatorTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void weeksBeginOnMonday_data();
    void weeksBeginOnMonday();
    void neighbouringDaysAppearOnce();
    void monthsFillTheWidthInTwoRows();
    void hitTestFindsTheDrawnDay();

    void mouseChoosesDays_data();
    void mouseChoosesDays();
    void dragAcrossMonthsChoosesTheRun();
    void arrowsScrollByAMonth();
    void chosenDaysScrollIntoView();
    void eventDaysAreAskedForTheShownRange();
    void redrawsWhenEventsOrHolidaysChange();
};

void DateNavigatorTest::weeksBeginOnMonday_data()
{
    QTest::addColumn<QDate>("month");
    QTest::addColumn<QDate>("firstCell");
    // 1 June 2026 is a Monday, so its grid starts on the 1st itself.
    QTest::newRow("month beginning on a Monday") << QDate(2026, 6, 1) << QDate(2026, 6, 1);
    // 1 March 2026 is a Sunday, so its grid starts on the Monday six days earlier.
    QTest::newRow("month beginning on a Sunday") << QDate(2026, 3, 1) << QDate(2026, 2, 23);
    QTest::newRow("month beginning on a Tuesday") << QDate(2026, 12, 1) << QDate(2026, 11, 30);
    QTest::newRow("leap February") << QDate(2024, 2, 1) << QDate(2024, 1, 29);
    // Only the month of the given date counts: 1 January 2027 is a Friday, so the grid starts on
    // Monday 28 December.
    QTest::newRow("mid-month date given") << QDate(2027, 1, 19) << QDate(2026, 12, 28);
}

void DateNavigatorTest::weeksBeginOnMonday()
{
    QFETCH(QDate, month);
    QFETCH(QDate, firstCell);
    QCOMPARE(DateNavigatorLayout::firstCellDate(month), firstCell);
    // A 1×1 size still yields full grids, so the cell dates do not depend on the widget size.
    const DateNavigatorLayout layout(month, QSize(1, 1), DateNavigatorMetrics());
    for (int week = 0; week < DateNavigatorLayout::weeksPerMonth; ++week) {
        for (int column = 0; column < DateNavigatorLayout::daysPerWeek; ++column) {
            const QDate date = layout.cellDate(0, week, column);
            // The grid runs day by day with no gaps, and column 0 is always Monday, because
            // dayOfWeek gives 1 for Monday.
            QCOMPARE(date, firstCell.addDays(week * 7 + column));
            QCOMPARE(date.dayOfWeek(), column + 1);
        }
    }
}

void DateNavigatorTest::neighbouringDaysAppearOnce()
{
    // December 2026 over January 2027: 30 November leads the first month, 28 December to 3 January
    // would appear in both months and are shown only in their own, 4 to 7 February trail the last.
    const DateNavigatorLayout layout(QDate(2026, 12, 1), QSize(1, 1), DateNavigatorMetrics());
    // Even a size that fits no month gives one column of two rows.
    QCOMPARE(layout.monthCount(), 2);
    QVERIFY(layout.isCellShown(0, 0, 0));  // 30 November
    // Week 4, column 4 of December's grid is 30 November plus 32 days, which is 1 January.
    QVERIFY(!layout.isCellShown(0, 4, 4)); // 1 January inside December's grid
    // 28 December plus 3 days is Thursday 31 December, which belongs to December's grid.
    QVERIFY(!layout.isCellShown(1, 0, 3)); // 31 December inside January's grid
    QCOMPARE(layout.cellDate(1, 0, 4), QDate(2027, 1, 1));
    QVERIFY(layout.isCellShown(1, 0, 4));
    // January's grid starts on 28 December, and week 5, column 6 is 41 days later, so the last
    // month keeps its trailing days.
    QVERIFY(layout.isCellShown(1, 5, 6)); // 7 February trails the last month
    QCOMPARE(layout.cellDate(1, 5, 6), QDate(2027, 2, 7));
    QCOMPARE(layout.firstShownDate(), QDate(2026, 11, 30));
    // The shown range runs from the first cell of the first month to the last cell of the last
    // month, hidden duplicates included.
    QCOMPARE(layout.lastShownDate(), QDate(2027, 2, 7));
}

void DateNavigatorTest::monthsFillTheWidthInTwoRows()
{
    const DateNavigatorMetrics metrics;
    const int monthWidth = DateNavigatorLayout::monthSize(metrics).width();
    // Narrower than one month still gives one column rather than none.
    const DateNavigatorLayout narrow(QDate(2026, 1, 1), QSize(monthWidth - 10, 400), metrics);
    QCOMPARE(narrow.columns(), 1);
    // The extra 5 pixels are not enough for a fourth column; three columns of two rows give six
    // months.
    const DateNavigatorLayout wide(QDate(2026, 1, 1), QSize(3 * monthWidth + 5, 400), metrics);
    QCOMPARE(wide.columns(), 3);
    QCOMPARE(wide.monthCount(), 6);
    // Row by row: the second row begins with the fourth month.
    QCOMPARE(wide.month(3), QDate(2026, 4, 1));
    // Months fill row by row: the fourth month starts at x = 0, directly under the first.
    QCOMPARE(wide.monthRect(3).topLeft(), QPoint(0, wide.monthRect(0).bottom() + 1));
    // June 2026 is the last month; its grid starts on Monday 1 June, and 41 days later is 12 July.
    QCOMPARE(wide.lastShownDate(), QDate(2026, 7, 12));
}

void DateNavigatorTest::hitTestFindsTheDrawnDay()
{
    const DateNavigatorLayout layout(QDate(2026, 12, 1), QSize(1, 1), DateNavigatorMetrics());
    // December's week 1, column 2 is 30 November plus 9 days, which is 9 December.
    QCOMPARE(layout.dateAt(layout.cellRect(0, 1, 2).center()), QDate(2026, 12, 9));
    // The top-left corner counts as inside the cell: 28 December plus 14 days is 11 January.
    QCOMPARE(layout.dateAt(layout.cellRect(1, 2, 0).topLeft()), QDate(2027, 1, 11));
    QCOMPARE(layout.dateAt(layout.titleRect(0).center()), QDate());
    // January's first cell is 28 December, which is hidden there, so the point maps to no date.
    QCOMPARE(layout.dateAt(layout.cellRect(1, 0, 0).center()), QDate()); // a blank neighbouring day
    QCOMPARE(layout.dateAt(QPoint(-5, 3)), QDate());
}

void DateNavigatorTest::mouseChoosesDays_data()
{
    // Each step: a day of December 2026, whether Ctrl is held, and a day to drag to (null: a click).
    QTest::addColumn<QList<QDate>>("presses");
    QTest::addColumn<QList<bool>>("withCtrl");
    QTest::addColumn<QList<QDate>>("dragsTo");
    QTest::addColumn<QList<QDate>>("chosen");
    const auto dec = [](int day) { return QDate(2026, 12, day); };
    // The four lists of a row run step by step in parallel, so they must have equal lengths.
    QTest::newRow("click") << QList<QDate>{dec(10)} << QList<bool>{false} << QList<QDate>{QDate()}
                           << QList<QDate>{dec(10)};
    QTest::newRow("second click replaces") << QList<QDate>{dec(10), dec(3)} << QList<bool>{false, false}
                                           << QList<QDate>{QDate(), QDate()} << QList<QDate>{dec(3)};
    QTest::newRow("drag forward") << QList<QDate>{dec(10)} << QList<bool>{false} << QList<QDate>{dec(13)}
                                  << days(dec(10), 4);
    // Dragging backward from the 10th to the 8th still yields the run in ascending order.
    QTest::newRow("drag backward") << QList<QDate>{dec(10)} << QList<bool>{false} << QList<QDate>{dec(8)}
                                   << days(dec(8), 3);
    QTest::newRow("ctrl+click adds") << QList<QDate>{dec(10), dec(15)} << QList<bool>{false, true}
                                     << QList<QDate>{QDate(), QDate()} << QList<QDate>{dec(10), dec(15)};
    QTest::newRow("ctrl+click removes") << QList<QDate>{dec(10), dec(15), dec(10)} << QList<bool>{false, true, true}
                                        << QList<QDate>{QDate(), QDate(), QDate()} << QList<QDate>{dec(15)};
    // Ctrl+click on the only chosen day does not remove it, so Ctrl+click never empties the
    // selection.
    QTest::newRow("last day stays chosen") << QList<QDate>{dec(10), dec(10)} << QList<bool>{false, true}
                                           << QList<QDate>{QDate(), QDate()} << QList<QDate>{dec(10)};
    // A Ctrl+drag keeps the earlier choice and adds the dragged run; the result is in date order.
    QTest::newRow("ctrl+drag adds a run")
        << QList<QDate>{dec(1), dec(20)} << QList<bool>{false, true} << QList<QDate>{QDate(), dec(22)}
        << (QList<QDate>{dec(1)} + days(dec(20), 3));
}

void DateNavigatorTest::mouseChoosesDays()
{
    QFETCH(QList<QDate>, presses);
    QFETCH(QList<bool>, withCtrl);
    QFETCH(QList<QDate>, dragsTo);
    QFETCH(QList<QDate>, chosen);

    DateNavigator navigator;
    // The size hint shows December 2026 and January 2027, so every December day pressed in the
    // rows has a cell.
    navigator.resize(navigator.sizeHint());
    navigator.setFirstMonth(QDate(2026, 12, 1));
    navigator.show();
    QSignalSpy spy(&navigator, &DateNavigator::selectionChanged);
    for (qsizetype step = 0; step < presses.size(); ++step) {
        const Qt::KeyboardModifiers modifiers = withCtrl.at(step) ? Qt::ControlModifier : Qt::NoModifier;
        const QPoint from = pointOf(navigator, presses.at(step));
        QTest::mousePress(&navigator, Qt::LeftButton, modifiers, from);
        QPoint to = from;
        if (dragsTo.at(step).isValid()) {
            to = pointOf(navigator, dragsTo.at(step));
            // Moves halfway and then to the target with the button held, so the navigator sees a
            // drag rather than a jump straight to the release point.
            QTest::mouseMove(&navigator, (from + to) / 2);
            QTest::mouseMove(&navigator, to);
        }
        // For a click, `to` is still the press point, so the release lands on the pressed day.
        QTest::mouseRelease(&navigator, Qt::LeftButton, modifiers, to);
    }
    QCOMPARE(navigator.selectedDates(), chosen);
    QVERIFY(!spy.isEmpty());
    // Mouse choices emit selectionChanged, and the last emission carries the final list.
    QCOMPARE(spy.last().at(0).value<QList<QDate>>(), chosen);
}

void DateNavigatorTest::dragAcrossMonthsChoosesTheRun()
{
    DateNavigator navigator;
    navigator.resize(navigator.sizeHint());
    navigator.setFirstMonth(QDate(2026, 12, 1));
    navigator.show();
    // 30 December is taken from December's grid and 2 January from January's, because each date is
    // drawn only in its own month; the run covers four days across the boundary.
    const QPoint from = pointOf(navigator, QDate(2026, 12, 30));
    const QPoint to = pointOf(navigator, QDate(2027, 1, 2));
    QTest::mousePress(&navigator, Qt::LeftButton, {}, from);
    QTest::mouseMove(&navigator, to);
    QTest::mouseRelease(&navigator, Qt::LeftButton, {}, to);
    QCOMPARE(navigator.selectedDates(), days(QDate(2026, 12, 30), 4));
}

void DateNavigatorTest::arrowsScrollByAMonth()
{
    DateNavigator navigator;
    navigator.resize(navigator.sizeHint());
    // A mid-month date is taken as its month, as the expected 1 November after one step back
    // shows.
    navigator.setFirstMonth(QDate(2026, 12, 5));
    navigator.show();
    QSignalSpy spy(&navigator, &DateNavigator::firstMonthChanged);
    QTest::mouseClick(&navigator, Qt::LeftButton, {}, navigator.currentLayout().previousArrowRect().center());
    QCOMPARE(navigator.firstMonth(), QDate(2026, 11, 1));
    QTest::mouseClick(&navigator, Qt::LeftButton, {}, navigator.currentLayout().nextArrowRect().center());
    QTest::mouseClick(&navigator, Qt::LeftButton, {}, navigator.currentLayout().nextArrowRect().center());
    QCOMPARE(navigator.firstMonth(), QDate(2027, 1, 1));
    // One emission for each of the three arrow clicks; the setFirstMonth call before the spy
    // existed is not counted.
    QCOMPARE(spy.count(), 3);
    QVERIFY(navigator.selectedDates().isEmpty()); // scrolling chooses nothing
}

void DateNavigatorTest::chosenDaysScrollIntoView()
{
    DateNavigator navigator;
    navigator.resize(navigator.sizeHint());
    navigator.setFirstMonth(QDate(2026, 1, 1));
    QSignalSpy chosen(&navigator, &DateNavigator::selectionChanged);
    // The duplicate 20 May and the invalid date are dropped, and the rest is sorted.
    navigator.setSelectedDates({QDate(2026, 5, 20), QDate(2026, 5, 19), QDate(2026, 5, 20), QDate()});
    QCOMPARE(navigator.selectedDates(), (QList<QDate>{QDate(2026, 5, 19), QDate(2026, 5, 20)}));
    QCOMPARE(navigator.firstMonth(), QDate(2026, 4, 1)); // May is the last month shown
    navigator.setSelectedDates({QDate(2025, 8, 2)});
    // A chosen day before the shown months moves the first month back to that day's month.
    QCOMPARE(navigator.firstMonth(), QDate(2025, 8, 1));
    // Setting the dates in code emits no selectionChanged, even though the first month moves
    // twice.
    QCOMPARE(chosen.count(), 0); // set by the program, not chosen by the user
}

void DateNavigatorTest::eventDaysAreAskedForTheShownRange()
{
    DateNavigator navigator;
    navigator.resize(navigator.sizeHint());
    navigator.setFirstMonth(QDate(2026, 12, 1));
    QList<std::pair<QDate, QDate>> asked;
    navigator.setEventDaysProvider([&](QDate from, QDate to) {
        asked.append({from, to});
        return QSet<QDate>();
    });
    // Setting the provider asks at once, while the navigator is still hidden, for the whole shown
    // range from the first to the last cell.
    QCOMPARE(asked.last(), std::make_pair(QDate(2026, 11, 30), QDate(2027, 2, 7)));

    // Hidden, the navigator asks only when it is shown again.
    navigator.scrollMonths(1);
    // Hidden, neither the scroll nor the change notice asks the provider; processEvents lets any
    // queued question run before counting.
    navigator.eventDaysChanged();
    QCoreApplication::processEvents();
    QCOMPARE(asked.size(), 1);
    navigator.show();
    QCOMPARE(asked.size(), 2);
    // The new range starts on 28 December, and February 2027 starts on a Monday, so its grid ends
    // 41 days after 1 February, on 14 March.
    QCOMPARE(asked.last(), std::make_pair(QDate(2026, 12, 28), QDate(2027, 3, 14))); // February 2027 begins on a Monday

    // Shown, a burst of changes is one question.
    for (int change = 0; change < 5; ++change)
        navigator.eventDaysChanged();
    QTRY_COMPARE(asked.size(), 3);
    QCoreApplication::processEvents();
    QCOMPARE(asked.size(), 3);
}

void DateNavigatorTest::redrawsWhenEventsOrHolidaysChange()
{
    quorv::scheduler::MemoryEventStorage storage;
    quorv::scheduler::Holidays holidays;
    const int germany = holidays.addLocation(QStringLiteral("Deutschland"));
    // The rule puts the holiday on 3 October of each year, which lies in the first shown month.
    holidays.addHoliday(germany, QStringLiteral("Tag der Deutschen Einheit"),
                        quorv::scheduler::HolidayRule::fixed(10, 3));
    DateNavigator navigator;
    navigator.setEventStorage(&storage);
    navigator.setHolidays(&holidays);
    // Today is pinned to January, outside the grabbed October and November, so how today is marked
    // cannot change the images from run to run.
    navigator.setToday(QDate(2026, 1, 1));
    navigator.resize(navigator.sizeHint());
    navigator.setFirstMonth(QDate(2026, 10, 1));
    navigator.show();

    // 3 October loses its colour when its location is hidden.
    const QImage withHoliday = navigator.grab().toImage();
    holidays.setLocationVisible(germany, false);
    // Hiding the location changes the image right away, without waiting for events.
    const QImage withoutHoliday = navigator.grab().toImage();
    QVERIFY(withoutHoliday != withHoliday);

    // 5 November turns bold when an event is stored on it.
    quorv::scheduler::SchedulerEvent event;
    event.start = QDateTime(QDate(2026, 11, 5), QTime(9, 0));
    event.finish = event.start.addSecs(3600);
    // A zero id would mean the event was not stored, and the redraw below would have nothing to
    // show.
    QVERIFY(storage.createEvent(event) != 0);
    // QTRY_VERIFY waits, because the redraw after a storage change may arrive later.
    QTRY_VERIFY(navigator.grab().toImage() != withoutHoliday);
}

QTEST_MAIN(DateNavigatorTest)
#include "tst_datenavigator.moc"
