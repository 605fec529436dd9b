/*
 * Turns a SchedulerControl's requests and context-menu commands into modal editing: the event
 * dialog for opening and creating events, deleting with confirmation, label and busy-state
 * changes, going to a date, and the reminder window. Every question to the user goes through a
 * replaceable function member. The constructor sets these to QDialog::exec and message boxes and
 * leaves the description chooser empty. Accepted edits of a stored event are merged three ways —
 * as opened, as edited and as stored now — before they are written. When the storage refuses a
 * change, its last error is shown.
 */
#include "schedulerediting.h"

#include "platform/calendar/eventmerge.h"

#include "dayview.h"
#include "eventdialog.h"
#include "platform/calendar/eventstorage.h"
#include "platform/calendar/recurrencepattern.h"
#include "platform/calendar/reminderscheduler.h"
#include "reminderwindow.h"
#include "schedulercontrol.h"
#include "schedulermenus.h"
#include "platform/strings/boundtext.h"
#include "platform/strings/stringsstore.h"

#include <QCalendarWidget>
#include <QDialog>
#include <QDialogButtonBox>
#include <QMenu>
#include <QMessageBox>
#include <QVBoxLayout>

namespace quorv::scheduler {

namespace {

// Looks identities up through strings::text, not through the control's strings store.
QString text(const char *identity)
{
    return strings::text(QString::fromLatin1(identity));
}

} // namespace

SchedulerEditing::SchedulerEditing(SchedulerControl *control, QObject *parent)
    : QObject(parent), m_control(control)
{
    // Replacing m_runDialog lets every dialog here, including Go to date, run without a modal
    // loop.
    m_runDialog = [](QDialog &dialog) { return dialog.exec(); };
    m_askScope = [this](OccurrenceChoice::Action action, const Occurrence &occurrence) {
        return OccurrenceChoice::ask(action, occurrence.caption(), m_control, m_control->stringsStore());
    };
    m_keepMine = [this](const QString &question) {
        // Defaulting to Yes keeps the user's own values when the question is just confirmed.
        return QMessageBox::question(m_control, QString(), question, QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes)
               == QMessageBox::Yes;
    };
    m_confirm = [this](const QString &question) {
        return QMessageBox::question(m_control, text("scxDeleteTypeDialogCaption"), question) == QMessageBox::Yes;
    };

    m_menus = new SchedulerMenus(control->stringsStore(), this);
    // The control asks first; the menu's own confirmation would ask twice.
    m_menus->setDeleteConfirmation([](const SchedulerEvent &, QWidget *) { return true; });
    connect(m_menus, &SchedulerMenus::newEventRequested, this, [this] { newEventForSelection(false, false); });
    connect(m_menus, &SchedulerMenus::newAllDayEventRequested, this, [this] { newEventForSelection(true, false); });
    connect(m_menus, &SchedulerMenus::newRecurringEventRequested, this, [this] { newEventForSelection(false, true); });
    connect(m_menus, &SchedulerMenus::todayRequested, this, [this] { m_control->goToDate(QDate::currentDate()); });
    // m_menuHit.day comes from the spot where the menu opened. An invalid day, for example from a
    // menu opened away from any day, makes this a no-op.
    connect(m_menus, &SchedulerMenus::goToThisDayRequested, this, [this] {
        if (m_menuHit.day.isValid())
            m_control->setDays({m_menuHit.day});
    });
    connect(m_menus, &SchedulerMenus::goToDateRequested, this, &SchedulerEditing::goToDate);
    connect(m_menus, &SchedulerMenus::resourcesLayoutRequested, this, &SchedulerEditing::resourcesLayoutRequested);
    // The occurrence is looked up again from the saved hit when the command runs, not when the
    // menu was built.
    auto underMenu = [this] { return m_control->dayView()->occurrenceAt(m_menuHit); };
    connect(m_menus, &SchedulerMenus::openRequested, this, [this, underMenu] { openEvent(underMenu()); });
    connect(m_menus, &SchedulerMenus::editSeriesRequested, this, [this](qint64 id) {
        const SchedulerEvent series = m_control->storage()->event(id);
        EventDialog dialog(m_control->stringsStore(), m_control);
        dialog.setResources(m_control->storage()->resources());
        dialog.setEvent(series);
        // storeFromDialog returns no value only when the user backed out of the description
        // choice, so the dialog opens again. The empty occurrence with Series scope makes it a
        // plain changeEvent of the series.
        while (run(dialog) == QDialog::Accepted && !storeFromDialog(dialog, series, {}, OccurrenceChoice::Scope::Series).has_value())
            ; // back to the dialog, with what the user typed

    });
    connect(m_menus, &SchedulerMenus::deleteRequested, this, [this, underMenu] { deleteOccurrences({underMenu()}); });
    // Label and busy-state commands write straight to the storage with no dialog or merge. An
    // event no longer stored is ignored.
    connect(m_menus, &SchedulerMenus::labelRequested, this,
            [this](qint64 id, int label) { changeStoredEvent(id, [label](SchedulerEvent &event) { event.labelColor = label; }); });
    connect(m_menus, &SchedulerMenus::stateRequested, this, [this](qint64 id, SchedulerEvent::BusyState state) {
        changeStoredEvent(id, [state](SchedulerEvent &event) { event.state = state; });
    });

    connect(control, &SchedulerControl::eventDialogRequested, this, [this](const Occurrence &occurrence) { openEvent(occurrence); });
    connect(control, &SchedulerControl::newEventRequested, this,
            [this](const QDateTime &start, const QDateTime &finish, const QVariant &resource, bool allDay) {
                createEvent(start, finish, resource, allDay);
            });
    connect(control, &SchedulerControl::deleteRequested, this, &SchedulerEditing::deleteOccurrences);
    connect(control, &SchedulerControl::contextMenuRequested, this, &SchedulerEditing::showContextMenu);

    // The reminder scheduler is built on whatever storage the control holds at this point.
    m_reminders = new ReminderScheduler(control->storage(), this);
    // The reminder window is made when the first reminder falls due; it follows the scheduler from then on.
    connect(m_reminders, &ReminderScheduler::remindersChanged, this, [this](const QList<Reminder> &due) {
        // The window is made only once, for the first non-empty list. An empty list or a destroyed
        // control makes none.
        if (m_reminderWindow || due.isEmpty() || !m_control)
            return;
        // Its parent is the control's top-level window, not this object, which is why the
        // destructor deletes it.
        m_reminderWindow = new ReminderWindow(m_reminders, m_control->stringsStore(), m_control->window());
        connect(m_reminderWindow, &ReminderWindow::openRequested, this, &SchedulerEditing::openReminder);
        m_reminderWindow->setReminders(due);
    });
}

SchedulerEditing::~SchedulerEditing()
{
    // The QPointer is null if the window has already gone with its parent, and deleting null does
    // nothing.
    delete m_reminderWindow;
}

ReminderWindow *SchedulerEditing::reminderWindow() const
{
    return m_reminderWindow;
}

void SchedulerEditing::openReminder(const Reminder &reminder)
{
    const SchedulerEvent event = m_control->storage()->event(reminder.eventId);
    // An id of 0 means the storage no longer has the event, so nothing opens.
    if (event.id == 0)
        return;
    const Occurrence shown(QSharedPointer<const SchedulerEvent>::create(event), reminder.start, reminder.finish,
                           reminder.recurrenceIndex);
    // Selecting first takes the views to the reminder's date before the modal dialog opens.
    m_control->selectEvent(shown);
    openEvent(shown);
}

int SchedulerEditing::run(QDialog &dialog)
{
    return m_runDialog(dialog);
}

bool SchedulerEditing::openEvent(const Occurrence &occurrence)
{
    EventStorage *storage = m_control ? m_control->storage() : nullptr;
    if (!storage || occurrence.isNull())
        return false;
    std::optional<OccurrenceChoice::Scope> scope;
    SchedulerEvent shown = storage->event(occurrence.eventId());
    // Only recurring occurrences ask the scope, and cancelling opens nothing. With Series the
    // pattern is edited. With Occurrence a generated occurrence is shown as its own event, with
    // type Occurrence, and is later stored through changeOccurrence. A changed occurrence keeps
    // the stored event read by its id.
    if (occurrence.isGenerated() || occurrence.isChangedOccurrence()) {
        scope = m_askScope(OccurrenceChoice::Action::Open, occurrence);
        if (!scope)
            return false;
        if (*scope == OccurrenceChoice::Scope::Series)
            shown = storage->event(occurrence.patternId());
        else if (occurrence.isGenerated()) {
            // One occurrence: its own times, and no recurrence of its own to edit.
            shown = occurrence.toEvent();
            shown.eventType = SchedulerEvent::Occurrence;
        }
    }
    // A generated occurrence may have no stored id. For any other occurrence, id 0 means the event
    // has vanished.
    if (shown.id == 0 && !occurrence.isGenerated())
        return false;

    EventDialog dialog(m_control->stringsStore(), m_control);
    dialog.setResources(storage->resources());
    dialog.setEvent(shown);
    // Rejecting ends with false. An accepted dialog whose storing was sent back reopens with the
    // user's input, until it is stored, refused or cancelled.
    for (;;) {
        if (run(dialog) != QDialog::Accepted)
            return false;
        if (const std::optional<bool> stored = storeFromDialog(dialog, shown, occurrence, scope))
            return *stored;
        // Back to the dialog, with what the user typed.
    }
}

std::optional<bool> SchedulerEditing::storeFromDialog(EventDialog &dialog, const SchedulerEvent &shown,
                                                      const Occurrence &occurrence, std::optional<OccurrenceChoice::Scope> scope)
{
    EventStorage *storage = m_control->storage();
    SchedulerEvent edited = dialog.event();
    SchedulerEvent read = shown;
    // A new occurrence has nothing stored yet, so there is nothing to merge against.
    const bool newOccurrence = scope == OccurrenceChoice::Scope::Occurrence && occurrence.isGenerated();
    // Only what the user changed is stored, over what somebody else may have stored meanwhile.
    if (const SchedulerEvent current = newOccurrence ? SchedulerEvent() : storage->event(edited.id);
        current.id != 0 && edited.id == read.id) {
        // The merge runs only while the event still exists and the dialog kept the id it was
        // opened with. conflicts lists identities of properties both sides changed.
        EventMerge merge = mergeEdit(read, edited, current);
        // A description both changed is a text to compare and merge, not a choice of sides.
        if (m_chooseDescription && merge.conflicts.contains(QLatin1String("calendarPropertyDescription"))) {
            const std::optional<QString> chosen = m_chooseDescription(current.caption, current.message, edited.message);
            if (!chosen)
                return std::nullopt;
            edited.message = *chosen;
            // Making the base equal the stored text turns the chosen text into the user's own
            // change, so the second merge no longer lists the description as a conflict.
            read.message = current.message; // settled: the chosen text is the user's change
            merge = mergeEdit(read, edited, current);
        }
        if (!merge.conflicts.isEmpty()) {
            QStringList properties;
            // Conflicting identities are turned into display names and joined into one question,
            // followed by the event's subject.
            for (const QString &identity : std::as_const(merge.conflicts))
                properties << strings::text(identity);
            const QString question = strings::text(QStringLiteral("calendarChangedMeanwhile"))
                                         .arg(properties.join(QStringLiteral(", ")), current.caption);
            if (!m_keepMine(question))
                merge = mergeEdit(read, edited, current, true);
        }
        edited = merge.merged;
    }
    bool stored = false;
    qint64 id = edited.id;
    if (newOccurrence) {
        // changeOccurrence returns the new event's id, 0 when refused, and that id is what
        // eventStored carries.
        id = storage->changeOccurrence(occurrence.patternId(), occurrence.recurrenceIndex(), edited);
        stored = id != 0;
    } else {
        stored = storage->changeEvent(edited);
    }
    if (!stored) {
        reportRefusal();
        // A refusal returns false, not no value, so the dialog loop ends instead of reopening.
        return false;
    }
    Q_EMIT eventStored(id);
    return true;
}

qint64 SchedulerEditing::createEvent(const QDateTime &start, const QDateTime &finish, const QVariant &resourceId,
                                     bool allDay, bool recurring)
{
    EventStorage *storage = m_control ? m_control->storage() : nullptr;
    if (!storage || !start.isValid())
        return 0;
    SchedulerEvent event;
    event.start = start;
    // A finish that is invalid or before the start becomes 30 minutes after it. Start 10:00 with
    // finish 09:00 gives 10:30, while finish equal to start is kept.
    event.finish = finish.isValid() && finish >= start ? finish : start.addSecs(30 * 60);
    event.resourceId = resourceId;
    if (allDay)
        event.options |= SchedulerEvent::AllDay;

    EventDialog dialog(m_control->stringsStore(), m_control);
    dialog.setResources(storage->resources());
    dialog.setEvent(event);
    if (recurring)
        dialog.setRecurrence(RecurrencePattern::defaultFor(start));
    if (run(dialog) != QDialog::Accepted)
        return 0;
    // The merge is not needed here, since a new event has no stored version another user could
    // have changed.
    const qint64 id = storage->createEvent(dialog.event());
    if (id == 0) {
        reportRefusal();
        return 0;
    }
    Q_EMIT eventStored(id);
    return id;
}

void SchedulerEditing::newEventForSelection(bool allDay, bool recurring)
{
    const DayView::CellSelection cells = m_control->dayView()->selectedCells();
    QDateTime start = cells.start;
    QDateTime finish = cells.finish;
    QVariant resource = cells.resourceId;
    // Without a cell selection, the cell under the context menu is used, and failing that today
    // from 09:00 to 09:30.
    if (!start.isValid()) {
        start = m_menuHit.cellStart.isValid() ? m_menuHit.cellStart : QDateTime(QDate::currentDate(), QTime(9, 0));
        finish = m_menuHit.cellFinish.isValid() ? m_menuHit.cellFinish : start.addSecs(30 * 60);
        resource = m_menuHit.resourceId;
    }
    if (allDay) {
        // An all-day event spans midnight to midnight of the start's date. A start of 14:30 gives
        // 00:00 that day to 00:00 the next.
        start = QDateTime(start.date(), QTime(0, 0));
        finish = QDateTime(start.date().addDays(1), QTime(0, 0));
    }
    createEvent(start, finish, resource, allDay, recurring);
}

bool SchedulerEditing::deleteOccurrences(const QList<Occurrence> &occurrences)
{
    EventStorage *storage = m_control ? m_control->storage() : nullptr;
    if (!storage || occurrences.isEmpty())
        return false;
    // A recurring event asks occurrence or series, which is its confirmation; the rest ask once.
    const bool anySingle = std::any_of(occurrences.cbegin(), occurrences.cend(),
                                       [](const Occurrence &o) { return !o.isGenerated() && !o.isChangedOccurrence(); });
    // One confirmation covers every plain event. Declining it cancels the whole batch, recurring
    // ones too.
    if (anySingle && !m_confirm(text("scxDeleteConfirmation")))
        return false;
    bool deleted = false;
    for (const Occurrence &occurrence : occurrences) {
        if (occurrence.isNull())
            continue;
        if (occurrence.isGenerated() || occurrence.isChangedOccurrence()) {
            // Recurring items ask the scope each time, and that answer is their confirmation.
            // Cancelling skips only that item.
            const auto scope = m_askScope(OccurrenceChoice::Action::Delete, occurrence);
            if (!scope)
                continue;
            if (*scope == OccurrenceChoice::Scope::Series)
                deleted |= storage->deleteEvent(occurrence.patternId());
            else
                deleted |= storage->deleteOccurrence(occurrence.patternId(), occurrence.recurrenceIndex());
        } else {
            deleted |= storage->deleteEvent(occurrence.eventId());
        }
    }
    // True when at least one deletion succeeded.
    return deleted;
}

void SchedulerEditing::showContextMenu(const ViewHitTest &hit, const QPoint &globalPosition)
{
    // Saved before the menu is built, so its later commands act on the spot where it opened.
    m_menuHit = hit;
    QMenu *menu = nullptr;
    if (hit.isEvent()) {
        const Occurrence occurrence = m_control->dayView()->occurrenceAt(hit);
        // An event hit the day view cannot resolve shows no menu.
        if (occurrence.isNull())
            return;
        menu = m_menus->createEventMenu(occurrence.event(), occurrence.isRecurring(), m_control);
    } else {
        menu = m_menus->createFreeTimeMenu(m_control);
    }
    // popup does not block, and the menu deletes itself once closed.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(globalPosition);
}

void SchedulerEditing::goToDate()
{
    QDialog dialog(m_control);
    dialog.setWindowTitle(text("scxGoToDateDialogCaption"));
    auto *layout = new QVBoxLayout(&dialog);
    auto *calendar = new QCalendarWidget(&dialog);
    calendar->setFirstDayOfWeek(Qt::Monday);
    // Starts on the first shown day, or today when none is shown. Activating a date (double-click
    // or Enter) accepts at once.
    calendar->setSelectedDate(m_control->days().value(0, QDate::currentDate()));
    calendar->setLocale(strings::StringsStore::instance().locale());
    layout->addWidget(calendar);
    auto *buttons = new QDialogButtonBox(&dialog);
    strings::addBoundButton(buttons, QDialogButtonBox::AcceptRole, QStringLiteral("scxOk"), strings::StringsStore::instance());
    strings::addBoundButton(buttons, QDialogButtonBox::RejectRole, QStringLiteral("scxCancel"), strings::StringsStore::instance());
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    connect(calendar, &QCalendarWidget::activated, &dialog, &QDialog::accept);
    if (run(dialog) == QDialog::Accepted)
        m_control->goToDate(calendar->selectedDate());
}

void SchedulerEditing::changeStoredEvent(qint64 id, const std::function<void(SchedulerEvent &)> &change)
{
    EventStorage *storage = m_control->storage();
    SchedulerEvent event = storage->event(id);
    if (event.id == 0)
        return;
    change(event);
    if (!storage->changeEvent(event))
        reportRefusal();
}

void SchedulerEditing::reportRefusal()
{
    // An empty error shows no message box, so a silent refusal stays silent.
    const QString reason = m_control->storage()->lastError();
    if (!reason.isEmpty())
        QMessageBox::warning(m_control, QStringLiteral("Quorv"), reason);
}

} // namespace quorv::scheduler
