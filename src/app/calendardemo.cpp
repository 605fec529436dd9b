/*
 * Builds a main window around the scheduler control, fed from an in-memory store filled with the
 * current week from Monday, with a toolbar that switches between the day and agenda views and
 * shows or hides the date navigator. The storage, holidays and glyphs live on this function's
 * stack and the control reaches them through pointers or a reference, so they stay valid only
 * because the event loop runs and ends before the function returns. A selection signal keeps the
 * control box's subject in step with the first selected event.
 */
#include "calendardemo.h"

#include "demoweek.h"
#include "i18n/programtexts.h"
#include "i18n/windowslanguage.h"
#include "meetings/holidaylists.h"
#include "platform/glyphs/glyphlist.h"
#include "platform/scheduler/controlbox.h"
#include "platform/scheduler/datenavigator.h"
#include "platform/scheduler/dayview.h"
#include "platform/calendar/holidays.h"
#include "platform/calendar/memoryeventstorage.h"
#include "platform/calendar/reminderscheduler.h"
#include "platform/scheduler/schedulercontrol.h"
#include "platform/scheduler/schedulerediting.h"
#include "platform/scheduler/timeformat.h"

#include <QApplication>
#include <QActionGroup>
#include <QMainWindow>
#include <QToolBar>

namespace quorv::app {

int runCalendarDemo()
{
    QMainWindow window;
    window.setWindowTitle(i18n::text(QStringLiteral("demoTitle")));
    window.resize(1260, 760);

    scheduler::MemoryEventStorage storage;
    const QDate today = QDate::currentDate();
    // dayOfWeek runs from 1 (Monday) to 7, so a Wednesday (3) steps back two days to that week's
    // Monday.
    const QDate monday = today.addDays(1 - today.dayOfWeek());
    fillDemoWeek(storage, monday);

    scheduler::Holidays holidays;
    meetings::addHolidayLists(holidays);
    // The holidays of the desktop's country: German, Russian, else American.
    const int language = i18n::systemInterfaceLanguageId();
    // Exactly one location is left visible: index 0 for German, 2 for Russian, 1 for any other
    // language.
    const int shown = language == i18n::LanguageId::German ? 0 : language == i18n::LanguageId::Russian ? 2 : 1;
    for (int location = 0; location < holidays.locationCount(); ++location)
        holidays.setLocationVisible(location, location == shown);

    auto *control = new scheduler::SchedulerControl(&window);
    control->setStorage(&storage);
    control->setHolidays(&holidays);
    const glyphs::GlyphList glyphs(16);
    // The lambda holds glyphs by reference, which is sound only while this function is still
    // inside exec.
    control->dayView()->setGlyphProvider([&glyphs](int index) { return glyphs.icon(index); });
    auto *box = new scheduler::ControlBox;
    box->setCaption(QStringLiteral("Selected event:"));
    control->setDateNavigator(new scheduler::DateNavigator);
    control->setControlBox(box);
    control->setDateNavigatorVisible(true);
    // Five days, Monday to Friday of the filled week.
    control->setDays({monday, monday.addDays(1), monday.addDays(2), monday.addDays(3), monday.addDays(4)});
    control->dayView()->setFirstVisibleHour(8);
    // With box as the context object, the connection is dropped if box is destroyed before
    // control.
    QObject::connect(control, &scheduler::SchedulerControl::selectionChanged, box, [control, box] {
        const auto selected = control->selectedEvents();
        box->setSubject(selected.isEmpty() ? QString() : selected.first().caption());
    });
    window.setCentralWidget(control);

    // The views and the navigator, as the main window's ribbon offers them.
    QToolBar *bar = window.addToolBar(QStringLiteral("View"));
    bar->setMovable(false);
    // QActionGroup is exclusive by default, so checking one view unchecks the other.
    auto *views = new QActionGroup(bar);
    QAction *day = bar->addAction(i18n::text(QStringLiteral("demoDayView")));
    QAction *agenda = bar->addAction(i18n::text(QStringLiteral("demoAgenda")));
    for (QAction *view : {day, agenda}) {
        view->setCheckable(true);
        views->addAction(view);
    }
    day->setChecked(true);
    QObject::connect(day, &QAction::triggered, control, [control] { control->setActiveView(scheduler::SchedulerState::View::Day); });
    QObject::connect(agenda, &QAction::triggered, control, [control] {
        // The short format is set here and never reset, so the day view keeps HH-mm after the
        // agenda has been shown once.
        scheduler::TimeFormat::setShortFormat(QStringLiteral("HH-mm"));
        control->setActiveView(scheduler::SchedulerState::View::Agenda);
    });
    bar->addSeparator();
    QAction *navigator = bar->addAction(i18n::text(QStringLiteral("demoDateNavigator")));
    navigator->setCheckable(true);
    navigator->setChecked(true);
    navigator->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_D));
    // Both start visible, so the checked action and the navigator agree from the first toggle on.
    QObject::connect(navigator, &QAction::toggled, control, &scheduler::SchedulerControl::setDateNavigatorVisible);

    // Reminders start with the storage and holidays already set on the control and before the
    // window shows.
    scheduler::SchedulerEditing editing(control);
    editing.reminders()->start();

    window.show();
    return QApplication::exec();
}

} // namespace quorv::app
