#pragma once

#include "platform/calendar/occurrence.h"
#include "platform/scheduler/schedulerstate.h"
#include "platform/scheduler/viewhittest.h"

#include <QPointer>
#include <QWidget>

class QSettings;
class QStackedWidget;
class QVBoxLayout;

namespace quorv::strings {
class StringsStore;
}

namespace quorv::scheduler {

class AgendaView;
class DayView;
class EventStorage;
class Holidays;

// The calendar control: the day view and the agenda view stacked (one shown at a time), with a place on
// the left for the date navigator and the control box beneath it. It holds the storage, the holidays and
// the strings store the views draw from, the days shown and the time scale, and stores and restores its
// view state. The navigator and the control box are handed in, so the control needs nothing of theirs.
class SchedulerControl : public QWidget
{
    Q_OBJECT

public:
    using View = SchedulerState::View;

    explicit SchedulerControl(QWidget *parent = nullptr);

    DayView *dayView() const { return m_dayView; }
    AgendaView *agendaView() const { return m_agendaView; }

    void setStorage(EventStorage *storage);
    EventStorage *storage() const;
    void setHolidays(Holidays *holidays);
    Holidays *holidays() const;
    // The store of the texts the views and dialogs show; the process's store unless set.
    void setStringsStore(strings::StringsStore *store);
    strings::StringsStore *stringsStore() const;

    void setActiveView(View view);
    View activeView() const;

    // The date navigator and the control box below it; the control takes ownership. Shown and hidden together.
    // A DateNavigator is wired up: its chosen days are the views' days and it follows theirs, and it reads
    // the control's storage and holidays.
    void setDateNavigator(QWidget *navigator);
    void setControlBox(QWidget *controlBox);
    QWidget *dateNavigator() const { return m_navigator; }
    QWidget *controlBox() const { return m_controlBox; }
    void setDateNavigatorVisible(bool visible);
    bool isDateNavigatorVisible() const { return m_navigatorShown; }

    // The chosen days, shown by both views.
    void setDays(const QList<QDate> &days);
    QList<QDate> days() const;
    // As many days as given from the first shown day on.
    void setDaysShown(int count);
    int daysShown() const;
    void goToDate(const QDate &date);
    void setTimeScale(int minutesPerRow);
    int timeScale() const;

    // The active view's shown and selected events; selecting goes to the event's date and scrolls to it.
    QList<Occurrence> visibleEvents() const;
    QList<Occurrence> selectedEvents() const;
    bool selectEvent(const Occurrence &occurrence);
    // What lies under a point of the control in the active view (the agenda knows only events).
    ViewHitTest hitTest(const QPoint &point) const;

    SchedulerState state() const;
    void setState(const SchedulerState &state);
    QByteArray saveState() const;
    // False (and nothing changed) when the bytes are not a stored state.
    bool restoreState(const QByteArray &bytes);
    // The state as text values in the settings' current group, and back.
    void storeState(QSettings &settings) const;
    void restoreState(const QSettings &settings);
    // Back to the designed state: day view, one day, half-hour rows, navigator hidden.
    void resetState();

Q_SIGNALS:
    void activeViewChanged(quorv::scheduler::SchedulerState::View view);
    void daysChanged(const QList<QDate> &days);
    void selectionChanged();
    // The arrow keys moved the selection onto an event in the active view.
    void keyboardSelectionChanged();
    // A click on the active view, with what was under the pointer.
    void clicked(const quorv::scheduler::ViewHitTest &hit);
    void contextMenuRequested(const quorv::scheduler::ViewHitTest &hit, const QPoint &globalPosition);
    void mouseMoved(const QPoint &position);
    void mouseLeft();
    void eventDialogRequested(const Occurrence &occurrence);
    void newEventRequested(const QDateTime &start, const QDateTime &finish, const QVariant &resourceId, bool allDay);
    void deleteRequested(const QList<Occurrence> &occurrences);

private:
    void placeSideWidget(QPointer<QWidget> &slot, QWidget *widget, int position);
    void connectNavigator();

    QPointer<EventStorage> m_storage;
    QPointer<Holidays> m_holidays;
    QPointer<strings::StringsStore> m_strings;
    DayView *m_dayView = nullptr;
    AgendaView *m_agendaView = nullptr;
    QStackedWidget *m_stack = nullptr;
    QWidget *m_side = nullptr;
    QVBoxLayout *m_sideLayout = nullptr;
    QPointer<QWidget> m_navigator;
    QPointer<QWidget> m_controlBox;
    bool m_navigatorShown = false;
};

} // namespace quorv::scheduler
