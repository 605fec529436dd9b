/*
 * Tests SchedulerControl, the widget that shows events from a storage in a day view or an agenda
 * view. init creates a new storage and control for each test, shows them on Monday 7 December 2026
 * and waits until the window is exposed. The tests check the SchedulerState: its default, its
 * round trip through bytes and through QSettings, and the refusal of unreadable bytes. They also
 * check that the date navigator, control box, both views and the selection follow the same days
 * and events.
 */
#include "platform/scheduler/agendaview.h"
#include "platform/scheduler/datenavigator.h"
#include "platform/scheduler/datenavigatorlayout.h"
#include "platform/scheduler/dayview.h"
#include "platform/calendar/memoryeventstorage.h"
#include "platform/scheduler/schedulercontrol.h"

#include <QLabel>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace quorv::scheduler;

namespace {

// 7 December 2026 falls on a Monday.
const QDate Monday(2026, 12, 7);

// Its effects can be seen after a restore: five days shown, a time scale of 15, the Agenda view
// active, the navigator shown and hour 14 at the top.
SchedulerState userState()
{
    SchedulerState state;
    state.activeView = SchedulerState::View::Agenda;
    state.daysShown = 5;
    state.minutesPerRow = 15;
    state.dateNavigatorShown = true;
    state.firstVisibleHour = 14;
    return state;
}

} // namespace

class SchedulerControlTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void startsInTheDesignedState();
    void stateRoundTripThroughBytes();
    void stateRoundTripThroughSettings();
    void foreignBytesChangeNothing();
    void navigatorAndControlBoxShowTogether();
    void switchesViewsOverTheSameDays();
    void selectsAnEventInEitherView();
    void dateNavigatorChoosesTheDays();

private:
    MemoryEventStorage *m_storage = nullptr;
    SchedulerControl *m_control = nullptr;
};

void SchedulerControlTest::init()
{
    m_storage = new MemoryEventStorage;
    m_control = new SchedulerControl;
    m_control->setStorage(m_storage);
    m_control->setDays({Monday});
    m_control->resize(900, 600);
    m_control->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_control));
}

void SchedulerControlTest::cleanup()
{
    delete m_control;
    // The control is deleted before the storage it points to.
    delete m_storage;
}

void SchedulerControlTest::startsInTheDesignedState()
{
    QCOMPARE(m_control->state(), SchedulerState::designed());
    QCOMPARE(m_control->activeView(), SchedulerState::View::Day);
    QVERIFY(!m_control->isDateNavigatorVisible());
}

void SchedulerControlTest::stateRoundTripThroughBytes()
{
    m_control->setState(userState());
    QCOMPARE(m_control->state(), userState());
    const QByteArray stored = m_control->saveState();

    m_control->resetState();
    QCOMPARE(m_control->state(), SchedulerState::designed());
    // The designed state shows a single day.
    QCOMPARE(m_control->daysShown(), 1);

    QVERIFY(m_control->restoreState(stored));
    QCOMPARE(m_control->state(), userState());
    QCOMPARE(m_control->days().size(), 5);
    QCOMPARE(m_control->dayView()->timeScale(), 15);
}

void SchedulerControlTest::stateRoundTripThroughSettings()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("quorv.conf"));
    m_control->setState(userState());
    {
        QSettings settings(file, QSettings::IniFormat);
        settings.beginGroup(QStringLiteral("Scheduler/Current"));
        m_control->storeState(settings);
    }
    // A second control, with no storage and no days set, gets its whole state only from the
    // settings group.
    SchedulerControl restored;
    QSettings settings(file, QSettings::IniFormat);
    settings.beginGroup(QStringLiteral("Scheduler/Current"));
    restored.restoreState(settings);
    QCOMPARE(restored.state(), userState());
}

void SchedulerControlTest::foreignBytesChangeNothing()
{
    m_control->setState(userState());
    // Bytes it cannot read make restoreState return false and leave the current state as it was.
    QVERIFY(!m_control->restoreState(QByteArrayLiteral("not a state")));
    QCOMPARE(m_control->state(), userState());
}

void SchedulerControlTest::navigatorAndControlBoxShowTogether()
{
    auto *navigator = new QLabel(QStringLiteral("navigator"));
    auto *box = new QLabel(QStringLiteral("Selected event:"));
    m_control->setDateNavigator(navigator);
    m_control->setControlBox(box);
    QVERIFY(!navigator->isVisible());
    // One switch shows both widgets, with the navigator placed above the box; hiding the navigator
    // hides the box too.
    m_control->setDateNavigatorVisible(true);
    QVERIFY(navigator->isVisible());
    QVERIFY(box->isVisible());
    QVERIFY(navigator->geometry().bottom() <= box->geometry().top());
    m_control->setDateNavigatorVisible(false);
    QVERIFY(!navigator->isVisible() && !box->isVisible());
}

void SchedulerControlTest::switchesViewsOverTheSameDays()
{
    QSignalSpy switched(m_control, &SchedulerControl::activeViewChanged);
    // The days shown are set before the switch, so the agenda has to pick up the same three days.
    m_control->setDaysShown(3);
    m_control->setActiveView(SchedulerState::View::Agenda);
    QCOMPARE(switched.count(), 1);
    QVERIFY(m_control->agendaView()->isVisible());
    QVERIFY(!m_control->dayView()->isVisible());
    QCOMPARE(m_control->agendaView()->days(), m_control->dayView()->days());
    // goToDate moves the first shown day and keeps the count at three.
    m_control->goToDate(Monday.addDays(10));
    QCOMPARE(m_control->agendaView()->days().first(), Monday.addDays(10));
    QCOMPARE(m_control->agendaView()->days().size(), 3);
}

void SchedulerControlTest::selectsAnEventInEitherView()
{
    SchedulerEvent event;
    event.caption = QStringLiteral("Board");
    event.start = QDateTime(Monday.addDays(20), QTime(15, 0));
    event.finish = QDateTime(Monday.addDays(20), QTime(16, 0));
    const qint64 id = m_storage->createEvent(event);
    const QList<Occurrence> found = m_storage->occurrencesInRange(event.start, event.finish);
    // Selecting an occurrence 20 days ahead moves the views so that its date is the first day
    // shown.
    QVERIFY(m_control->selectEvent(found.first()));
    QCOMPARE(m_control->days().first(), Monday.addDays(20));
    QCOMPARE(m_control->selectedEvents().first().eventId(), id);
    DayView *day = m_control->dayView();
    // The centre of the first laid-out piece is mapped from day-view coordinates into the
    // control's, because hitTest takes points in the control.
    const QPoint onEvent = day->mapTo(m_control, day->layout().pieces().first().rect.center().toPoint());
    QVERIFY(m_control->hitTest(onEvent).isEvent());

    m_control->setActiveView(SchedulerState::View::Agenda);
    QCOMPARE(m_control->visibleEvents().size(), 1);
    QCOMPARE(m_control->selectedEvents().first().eventId(), id);
    AgendaView *agenda = m_control->agendaView();
    QVERIFY(m_control->hitTest(agenda->mapTo(m_control, agenda->lines().first().rect.center().toPoint())).isEvent());
    // A point 5 pixels above the control's bottom edge, in the middle, is expected to hit no
    // event.
    QVERIFY(!m_control->hitTest(QPoint(m_control->width() / 2, m_control->height() - 5)).isEvent());
}

void SchedulerControlTest::dateNavigatorChoosesTheDays()
{
    auto *navigator = new DateNavigator;
    m_control->setDateNavigator(navigator);
    m_control->setDateNavigatorVisible(true);
    // A navigator set on the control starts out with the control's current days.
    QCOMPARE(navigator->selectedDates(), QList<QDate>{Monday});

    // A click on Thursday in the navigator shows Thursday in the views.
    const QDate thursday = Monday.addDays(3);
    const DateNavigatorLayout layout = navigator->currentLayout();
    QPoint where;
    // A date can also appear as a spill-over cell in a neighbouring month's grid, so only the cell
    // in December's own month is used. Each month has 6 weeks of 7 columns. break leaves the
    // column loop, and the outer loops stop once where is set.
    for (int month = 0; month < layout.monthCount() && where.isNull(); ++month)
        for (int week = 0; week < 6 && where.isNull(); ++week)
            for (int column = 0; column < 7; ++column)
                if (layout.cellDate(month, week, column) == thursday &&
                    layout.month(month).month() == thursday.month()) {
                    where = layout.cellRect(month, week, column).center();
                    break;
                }
    QVERIFY(!where.isNull());
    QTest::mouseClick(navigator, Qt::LeftButton, {}, where);
    QCOMPARE(m_control->days(), QList<QDate>{thursday});
    QCOMPARE(m_control->agendaView()->days(), QList<QDate>{thursday});

    // Going to a date in the views moves the navigator's choice along.
    m_control->goToDate(Monday.addDays(14));
    // goToDate works the other way round too, moving the navigator's selection to the new date.
    QCOMPARE(navigator->selectedDates(), QList<QDate>{Monday.addDays(14)});
}

QTEST_MAIN(SchedulerControlTest)
#include "tst_schedulercontrol.moc"
