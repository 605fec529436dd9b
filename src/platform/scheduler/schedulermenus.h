#pragma once

#include "platform/calendar/schedulerevent.h"
#include "platform/strings/stringsstore.h"

#include <QObject>
#include <QPointer>

#include <functional>

class QMenu;
class QWidget;

namespace quorv::scheduler {

// The calendar's context menus, built on demand with texts from the strings store. Free time:
// new event, new all-day event, new recurring event, today, go to this day, go to date, resources
// layout. An event: open (and edit series for an occurrence of a series), delete (after a
// confirmation), label as (the 11 labels), show time as (free, tentative, busy, out of office).
// The menus only tell what was chosen; the owner acts on it. Each action's object name is its
// text identity ("scxpmNewEvent").
class SchedulerMenus : public QObject
{
    Q_OBJECT

public:
    // Asked before deleteRequested(); true goes ahead.
    using DeleteConfirmation = std::function<bool(const SchedulerEvent &event, QWidget *parent)>;

    explicit SchedulerMenus(strings::StringsStore *strings = nullptr, QObject *parent = nullptr);

    // The default asks with a message box (scxDeleteConfirmation).
    void setDeleteConfirmation(DeleteConfirmation confirmation);

    // New menus owned by `parent`; show them with exec() or popup().
    QMenu *createFreeTimeMenu(QWidget *parent);
    // `isOccurrenceOfSeries` adds "Edit series".
    QMenu *createEventMenu(const SchedulerEvent &event, bool isOccurrenceOfSeries, QWidget *parent);

Q_SIGNALS:
    void newEventRequested();
    void newAllDayEventRequested();
    void newRecurringEventRequested();
    void todayRequested();
    void goToThisDayRequested();
    void goToDateRequested();
    void resourcesLayoutRequested();

    void openRequested(qint64 eventId);
    void editSeriesRequested(qint64 eventId);
    void deleteRequested(qint64 eventId);
    void labelRequested(qint64 eventId, int label);
    void stateRequested(qint64 eventId, quorv::scheduler::SchedulerEvent::BusyState state);

private:
    QString text(const char *identity) const;

    QPointer<strings::StringsStore> m_strings;
    DeleteConfirmation m_confirmDelete;
};

} // namespace quorv::scheduler
