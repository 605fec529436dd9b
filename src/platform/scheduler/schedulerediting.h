#pragma once

#include "platform/calendar/occurrence.h"
#include "occurrencechoice.h"
#include "platform/calendar/reminder.h"
#include "viewhittest.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <optional>

class QDialog;

namespace quorv::scheduler {

class EventDialog;
class ReminderScheduler;
class ReminderWindow;
class SchedulerControl;
class SchedulerMenus;

// The calendar's own means of editing, on a SchedulerControl: the event dialog on a double-click or
// Enter, a new event for the chosen cells, deleting with confirmation, the context menus, the
// question "this occurrence or the series?" for recurring events, "Go to date" and the reminder
// window. Every change goes through the control's storage.
//
// The dialogs are modal. A test (or a host with its own way of asking) replaces the runners.
class SchedulerEditing : public QObject
{
    Q_OBJECT

public:
    // Runs a prepared dialog and returns its result (QDialog::Accepted or Rejected).
    using DialogRunner = std::function<int(QDialog &dialog)>;
    using ScopeQuestion = std::function<std::optional<OccurrenceChoice::Scope>(OccurrenceChoice::Action, const Occurrence &)>;
    using Confirmation = std::function<bool(const QString &question)>;

    explicit SchedulerEditing(SchedulerControl *control, QObject *parent = nullptr);
    ~SchedulerEditing() override;

    void setDialogRunner(DialogRunner runner) { m_runDialog = std::move(runner); }
    void setScopeQuestion(ScopeQuestion question) { m_askScope = std::move(question); }
    void setConfirmation(Confirmation confirmation) { m_confirm = std::move(confirmation); }
    // Asked when somebody else changed what the user changed in the event dialog meanwhile: true
    // keeps the user's values, false takes the stored ones.
    void setConflictQuestion(Confirmation question) { m_keepMine = std::move(question); }
    // Asked when somebody else changed the description (a meeting's agenda) the user changed in the
    // event dialog meanwhile, with the event's subject, their text and the user's: the text to
    // store (either, or the two merged), or none to go back to the dialog. Without it the
    // description is one more property of the question above.
    using TextChoice = std::function<std::optional<QString>(const QString &subject, const QString &theirs, const QString &yours)>;
    void setDescriptionConflict(TextChoice choice) { m_chooseDescription = std::move(choice); }

    SchedulerMenus *menus() const { return m_menus; }
    ReminderScheduler *reminders() const { return m_reminders; }
    ReminderWindow *reminderWindow() const;

    // Opens the event dialog on an occurrence (asking occurrence or series for a recurring one) and
    // stores what the user accepts. False when nothing was stored.
    bool openEvent(const Occurrence &occurrence);
    // Opens the dialog on a new event and stores it when accepted; returns its id, 0 when not stored.
    qint64 createEvent(const QDateTime &start, const QDateTime &finish, const QVariant &resourceId, bool allDay,
                       bool recurring = false);
    // Deletes after one confirmation; each recurring occurrence asks occurrence or series.
    bool deleteOccurrences(const QList<Occurrence> &occurrences);
    void showContextMenu(const ViewHitTest &hit, const QPoint &globalPosition);
    // Asks for a date and shows it.
    void goToDate();

Q_SIGNALS:
    // The context menu's "Resources layout editor...", for the host to open its own editor.
    void resourcesLayoutRequested();
    // An event was stored by the dialog (created or changed).
    void eventStored(qint64 id);

private:
    // Stores what the dialog changed of `shown` (the event it was opened with), over the event as
    // stored now.
    // Stores the dialog's event; none when the user went back to the dialog.
    std::optional<bool> storeFromDialog(EventDialog &dialog, const SchedulerEvent &shown, const Occurrence &occurrence,
                         std::optional<OccurrenceChoice::Scope> scope);
    void newEventForSelection(bool allDay, bool recurring);
    void changeStoredEvent(qint64 id, const std::function<void(SchedulerEvent &)> &change);
    void reportRefusal();
    void openReminder(const Reminder &reminder);
    int run(QDialog &dialog);

    QPointer<SchedulerControl> m_control;
    SchedulerMenus *m_menus = nullptr;
    ReminderScheduler *m_reminders = nullptr;
    QPointer<ReminderWindow> m_reminderWindow;
    // Where the context menu was opened, for its commands.
    ViewHitTest m_menuHit;
    DialogRunner m_runDialog;
    ScopeQuestion m_askScope;
    Confirmation m_confirm;
    Confirmation m_keepMine;
    TextChoice m_chooseDescription;
};

} // namespace quorv::scheduler
