/*
 * Hosts a DayView and an AgendaView in a stack, one shown at a time, beside a side column for a
 * navigator and a control box, and re-emits the views' signals as its own. The day view holds the
 * chosen days. setDays, goToDate and selectEvent change it first and then give the agenda view the
 * day view's resulting days, so both views agree. A DateNavigator that is handed in gets the
 * storage, the holidays and the days, and its own selection comes back through setDays. View state
 * passes through SchedulerState, normalized before it is applied.
 */
#include "schedulercontrol.h"

#include "platform/scheduler/agendaview.h"
#include "platform/scheduler/datenavigator.h"
#include "platform/scheduler/dayview.h"
#include "platform/calendar/eventstorage.h"
#include "platform/calendar/holidays.h"
#include "platform/strings/stringsstore.h"

#include <QHBoxLayout>
#include <QStackedWidget>

namespace quorv::scheduler {

// The side column is hidden until setDateNavigatorVisible. The signal connections are made before
// the closing setState, so the designed days it sets already reach the agenda view through
// daysChanged.
SchedulerControl::SchedulerControl(QWidget *parent)
    : QWidget(parent), m_dayView(new DayView), m_agendaView(new AgendaView), m_stack(new QStackedWidget),
      m_side(new QWidget), m_sideLayout(new QVBoxLayout(m_side))
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_sideLayout->setContentsMargins(4, 4, 4, 4);
    // The stretch stays as the last item of the side column. placeSideWidget inserts before it, so
    // the navigator and the control box stack at the top.
    m_sideLayout->addStretch(1);
    m_side->hide();
    layout->addWidget(m_side);
    m_stack->addWidget(m_dayView);
    m_stack->addWidget(m_agendaView);
    layout->addWidget(m_stack, 1);

    // This fires for any change of the day view's days, including ones it makes itself.
    // qobject_cast gives null when no navigator is set, when it was deleted (QPointer) or when it
    // is a plain QWidget, and then only the agenda view follows.
    connect(m_dayView, &DayView::daysChanged, this, [this](const QList<QDate> &days) {
        m_agendaView->setDays(days);
        if (auto *navigator = qobject_cast<DateNavigator *>(m_navigator))
            navigator->setSelectedDates(days);
        Q_EMIT daysChanged(days);
    });
    // Only the day view forwards context menus, pointer movement and new-event requests.
    // Selection, keyboard selection, clicks, dialog requests and delete requests come from both
    // views.
    connect(m_dayView, &DayView::contextMenuRequested, this, &SchedulerControl::contextMenuRequested);
    connect(m_dayView, &DayView::selectionChanged, this, &SchedulerControl::selectionChanged);
    connect(m_agendaView, &AgendaView::selectionChanged, this, &SchedulerControl::selectionChanged);
    connect(m_dayView, &DayView::keyboardSelectionChanged, this, &SchedulerControl::keyboardSelectionChanged);
    connect(m_agendaView, &AgendaView::keyboardSelectionChanged, this, &SchedulerControl::keyboardSelectionChanged);
    connect(m_dayView, &DayView::clicked, this, &SchedulerControl::clicked);
    connect(m_agendaView, &AgendaView::clicked, this, &SchedulerControl::clicked);
    connect(m_dayView, &DayView::mouseMoved, this, &SchedulerControl::mouseMoved);
    connect(m_dayView, &DayView::mouseLeft, this, &SchedulerControl::mouseLeft);
    connect(m_dayView, &DayView::eventDialogRequested, this, &SchedulerControl::eventDialogRequested);
    connect(m_agendaView, &AgendaView::eventDialogRequested, this, &SchedulerControl::eventDialogRequested);
    connect(m_dayView, &DayView::newEventRequested, this, &SchedulerControl::newEventRequested);
    connect(m_dayView, &DayView::deleteRequested, this, &SchedulerControl::deleteRequested);
    connect(m_agendaView, &AgendaView::deleteRequested, this, &SchedulerControl::deleteRequested);
    setStringsStore(&strings::StringsStore::instance());
    setState(SchedulerState::designed());
}

// A navigator handed in later gets the storage in connectNavigator, so the order of setStorage and
// setDateNavigator does not matter.
void SchedulerControl::setStorage(EventStorage *storage)
{
    m_storage = storage;
    m_dayView->setStorage(storage);
    m_agendaView->setStorage(storage);
    if (auto *navigator = qobject_cast<DateNavigator *>(m_navigator))
        navigator->setEventStorage(storage);
}

EventStorage *SchedulerControl::storage() const
{
    return m_storage;
}

Holidays *SchedulerControl::holidays() const
{
    return m_holidays;
}

void SchedulerControl::setHolidays(Holidays *holidays)
{
    m_holidays = holidays;
    m_dayView->setHolidays(holidays);
    if (auto *navigator = qobject_cast<DateNavigator *>(m_navigator))
        navigator->setHolidays(holidays);
}

void SchedulerControl::setStringsStore(strings::StringsStore *store)
{
    m_strings = store;
    m_dayView->setStringsStore(store);
    m_agendaView->setStringsStore(store);
}

strings::StringsStore *SchedulerControl::stringsStore() const
{
    // Falls back to the process-wide store when none was set or when the set store was destroyed,
    // which turns the QPointer null.
    return m_strings ? m_strings.data() : &strings::StringsStore::instance();
}

void SchedulerControl::setActiveView(View view)
{
    // The cast gives both branches of the conditional one type. Showing the view that is already
    // current emits nothing.
    QWidget *widget = view == View::Agenda ? static_cast<QWidget *>(m_agendaView) : m_dayView;
    if (m_stack->currentWidget() == widget)
        return;
    m_stack->setCurrentWidget(widget);
    Q_EMIT activeViewChanged(view);
}

SchedulerControl::View SchedulerControl::activeView() const
{
    return m_stack->currentWidget() == m_agendaView ? View::Agenda : View::Day;
}

// The control owns the side widgets. A new widget deletes the old one in the slot, handing in the
// same widget again changes nothing, and null just clears the slot. The position is capped at
// count - 1 so the stretch stays last. For example, with only the stretch present (count 1),
// position 1 becomes 0.
void SchedulerControl::placeSideWidget(QPointer<QWidget> &slot, QWidget *widget, int position)
{
    if (slot == widget)
        return;
    delete slot;
    slot = widget;
    if (widget)
        m_sideLayout->insertWidget(std::min(position, m_sideLayout->count() - 1), widget);
}

void SchedulerControl::setDateNavigator(QWidget *navigator)
{
    placeSideWidget(m_navigator, navigator, 0);
    connectNavigator();
}

void SchedulerControl::connectNavigator()
{
    // Only a DateNavigator is wired. Any other widget is placed in the column but gets no storage
    // or days and drives nothing.
    auto *navigator = qobject_cast<DateNavigator *>(m_navigator);
    if (!navigator)
        return;
    navigator->setEventStorage(m_storage);
    navigator->setHolidays(m_holidays);
    navigator->setSelectedDates(days());
    connect(navigator, &DateNavigator::selectionChanged, this, &SchedulerControl::setDays);
}

void SchedulerControl::setControlBox(QWidget *controlBox)
{
    // Index 1 puts the control box below an existing navigator. Without a navigator it goes first.
    placeSideWidget(m_controlBox, controlBox, m_navigator ? 1 : 0);
}

void SchedulerControl::setDateNavigatorVisible(bool visible)
{
    m_navigatorShown = visible;
    // Hides or shows the whole column, so the navigator and the control box always go together.
    m_side->setVisible(visible);
}

void SchedulerControl::setDays(const QList<QDate> &days)
{
    m_dayView->setDays(days);
    // The agenda view takes the days the day view ended up with, not the argument, so the two
    // views never differ.
    m_agendaView->setDays(m_dayView->days());
}

QList<QDate> SchedulerControl::days() const
{
    return m_dayView->days();
}

void SchedulerControl::setDaysShown(int count)
{
    // Counts below 1 become 1 and counts above MaxDaysShown are capped. With first shown day D and
    // count 3 the days are D, D+1, D+2. When no day is shown, counting starts from today.
    const int shown = std::clamp(count, 1, SchedulerState::MaxDaysShown);
    const QDate first = days().isEmpty() ? QDate::currentDate() : days().first();
    QList<QDate> range;
    for (int i = 0; i < shown; ++i)
        range.append(first.addDays(i));
    setDays(range);
}

int SchedulerControl::daysShown() const
{
    return int(days().size());
}

void SchedulerControl::goToDate(const QDate &date)
{
    m_dayView->goToDate(date);
    m_agendaView->setDays(m_dayView->days());
}

void SchedulerControl::setTimeScale(int minutesPerRow)
{
    m_dayView->setTimeScale(minutesPerRow);
}

int SchedulerControl::timeScale() const
{
    return m_dayView->timeScale();
}

QList<Occurrence> SchedulerControl::visibleEvents() const
{
    // Only the active view answers. The hidden view's selection is not merged in.
    return activeView() == View::Agenda ? m_agendaView->visibleEvents() : m_dayView->visibleEvents();
}

QList<Occurrence> SchedulerControl::selectedEvents() const
{
    return activeView() == View::Agenda ? m_agendaView->selectedEvents() : m_dayView->selectedEvents();
}

bool SchedulerControl::selectEvent(const Occurrence &occurrence)
{
    // The agenda view receives the day view's new days before it selects, so the occurrence lies
    // within them. Its call stands left of || so it runs even when the day view already selected
    // the event.
    const bool selected = m_dayView->selectEvent(occurrence);
    m_agendaView->setDays(m_dayView->days());
    return m_agendaView->selectEvent(occurrence) || selected;
}

ViewHitTest SchedulerControl::hitTest(const QPoint &point) const
{
    // The point is in the control's coordinates and is mapped into the active view's own
    // coordinates.
    if (activeView() == View::Day)
        return m_dayView->hitTest(m_dayView->mapFrom(this, point));
    // The agenda view reports only events: the kind Event and the day of the occurrence's start.
    // Anywhere else the default hit is returned.
    ViewHitTest hit;
    const Occurrence occurrence = m_agendaView->occurrenceAt(m_agendaView->mapFrom(this, point));
    if (!occurrence.isNull()) {
        hit.kind = ViewHitTest::Kind::Event;
        hit.day = occurrence.start().date();
    }
    return hit;
}

SchedulerState SchedulerControl::state() const
{
    SchedulerState state;
    state.activeView = activeView();
    state.daysShown = daysShown();
    state.minutesPerRow = timeScale();
    state.dateNavigatorShown = m_navigatorShown;
    state.firstVisibleHour = m_dayView->firstVisibleHour();
    return state;
}

void SchedulerControl::setState(const SchedulerState &state)
{
    // The state goes through the public setters, so activeViewChanged and daysChanged fire as they
    // do for user changes.
    const SchedulerState valid = state.normalized();
    setActiveView(valid.activeView);
    setDaysShown(valid.daysShown);
    setTimeScale(valid.minutesPerRow);
    setDateNavigatorVisible(valid.dateNavigatorShown);
    m_dayView->setFirstVisibleHour(valid.firstVisibleHour);
}

QByteArray SchedulerControl::saveState() const
{
    return state().toBytes();
}

bool SchedulerControl::restoreState(const QByteArray &bytes)
{
    // Bytes that do not parse leave the control untouched.
    const std::optional<SchedulerState> restored = SchedulerState::fromBytes(bytes);
    if (!restored)
        return false;
    setState(*restored);
    return true;
}

void SchedulerControl::storeState(QSettings &settings) const
{
    state().save(settings);
}

void SchedulerControl::restoreState(const QSettings &settings)
{
    // Whatever the settings hold is loaded and then normalized in setState.
    setState(SchedulerState::load(settings));
}

void SchedulerControl::resetState()
{
    setState(SchedulerState::designed());
}

} // namespace quorv::scheduler
