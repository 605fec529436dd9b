/*
 * Connects the calendar, the shown meeting and the window's actions. Every move of the details (a
 * click, a keyboard selection, Save all, a delete, a reconnect) first passes through
 * storePendingWork or showMeeting. Those first settle an orphaned meeting through askOrphan.
 * confirm and askOrphan fall back to message boxes when the context leaves them unset. The time
 * hint is made on first use and deleted with the controller.
 */
#include "meetingscontroller.h"

#include "shownmeeting.h"
#include "worktime.h"

#include "db/meetingqueries.h"
#include "db/meetingstorage.h"
#include "i18n/programtexts.h"
#include "platform/alerts/alertmanager.h"
#include "platform/data/dataset.h"
#include "platform/scheduler/schedulercontrol.h"
#include "platform/scheduler/timeformat.h"
#include "platform/scheduler/timehint.h"

#include <QAbstractButton>
#include <QAction>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>

namespace quorv::meetings {

namespace {

// The warning glyph of the 32-pixel list.
constexpr int warningImage = 93;

// The time under the pointer in the user's formats: the short date, then the long time without
// its zone, which a calendar of wall-clock times does not have; no time at midnight.
QString timeBlockText(const QDateTime &when)
{
    // Qt time formats mark the zone with 't', so removing it leaves the time alone: "HH:mm:ss t"
    // becomes "HH:mm:ss".
    const QLocale locale;
    QString text = locale.toString(when.date(), QLocale::ShortFormat);
    // At midnight only the date is shown.
    if (when.time() != QTime(0, 0)) {
        const QString format = locale.timeFormat(QLocale::LongFormat).remove(QLatin1Char('t')).trimmed();
        text += QLatin1Char(' ') + locale.toString(when.time(), format);
    }
    return text;
}

} // namespace

MeetingsController::MeetingsController(const MeetingsContext &context, QObject *parent)
    : QObject(parent), m_context(context)
{
    if (!m_context.confirm) {
        // No is the default button, so Enter answers No.
        m_context.confirm = [window = context.window](const QString &caption, const QString &question) {
            return QMessageBox::question(window, caption, question, QMessageBox::Yes | QMessageBox::No,
                                         QMessageBox::No) == QMessageBox::Yes;
        };
    }
    if (!m_context.askOrphan) {
        // The save button gives SaveAsNewMeeting and Discard gives Discard. Cancel, or closing the
        // box, keeps the typing.
        m_context.askOrphan = [window = context.window](const QString &subject) {
            QMessageBox box(QMessageBox::Question, QStringLiteral("Quorv"),
                            i18n::text(QStringLiteral("shownMeetingDeletedTyped")).arg(subject), QMessageBox::NoButton,
                            window);
            QAbstractButton *save = box.addButton(i18n::text(QStringLiteral("shownMeetingSaveAsNew")), QMessageBox::AcceptRole);
            QAbstractButton *discard = box.addButton(QMessageBox::Discard);
            box.addButton(QMessageBox::Cancel);
            box.exec();
            if (box.clickedButton() == save)
                return OrphanChoice::SaveAsNewMeeting;
            return box.clickedButton() == discard ? OrphanChoice::Discard : OrphanChoice::KeepTyping;
        };
    }
    db::MeetingQueries &queries = *context.queries;
    using data::Dataset;
    // Anything begun anywhere in the meeting's details, or an edit of a meeting on the calendar.
    connect(queries.DsetMeetings, &Dataset::afterEdit, this, &MeetingsController::DsetMeetingsAfterEdit);
    // Starting pending work enables Save all, just as an edit of a meeting row does.
    connect(context.shown, &ShownMeeting::pendingWorkStarted, this, &MeetingsController::DsetMeetingsAfterEdit);
    connect(context.shown, &ShownMeeting::deletedElsewhere, this, [this](const QString &subject) {
        alert(m_context.text(QStringLiteral("msgWarning")), i18n::text(QStringLiteral("shownMeetingDeletedTyped")).arg(subject));
    });
    // The shown meeting deleted here: nothing of it is left to show.
    connect(context.evStorage, &scheduler::EventStorage::eventRemoved, this, [this](const scheduler::SchedulerEvent &event) {
        // A removed event with the shown meeting's id clears the details. This is how a deletion
        // done here reaches the shown meeting.
        if (event.id == m_context.shown->id())
            m_context.shown->forget();
    });

    scheduler::SchedulerControl *sched = context.sched;
    connect(sched, &scheduler::SchedulerControl::clicked, this, &MeetingsController::schedClick);
    connect(sched, &scheduler::SchedulerControl::keyboardSelectionChanged, this,
            &MeetingsController::schedKeyboardSelection);
    connect(sched, &scheduler::SchedulerControl::mouseMoved, this, &MeetingsController::schedMouseMove);
    connect(sched, &scheduler::SchedulerControl::mouseLeft, this, &MeetingsController::schedMouseLeave);
    scheduler::DayView *day = sched->dayView();
    // The work-time rule is the static schedIsWorkTime, so it needs no controller.
    day->setWorkTimeRule(&MeetingsController::schedIsWorkTime);
    day->setBeforeDragEvent(
        [this](const scheduler::Occurrence &occurrence) { return schedBeforeDragEvent(occurrence); });
    day->setDragOver([this](const scheduler::DayView::DragTarget &target) { return schedDragOver(target); });
}

MeetingsController::~MeetingsController()
{
    // The hint has no parent and is owned here. The QPointer is null if it was never made.
    delete m_hint;
}

qint64 MeetingsController::detailMeetingId() const
{
    return m_context.shown->id();
}

void MeetingsController::alertError(const QString &message)
{
    alert(m_context.text(QStringLiteral("msgSaveError")), message);
}

bool MeetingsController::confirm(const QString &caption, const QString &question)
{
    return m_context.confirm(caption, question);
}

void MeetingsController::inform(const QString &caption, const QString &message)
{
    QMessageBox::information(m_context.window, caption, message);
}

void MeetingsController::alert(const QString &caption, const QString &text)
{
    if (m_context.dxAlert)
        m_context.dxAlert->show(caption, text, warningImage);
}

// Returns true when the caller may go on: after Discard, or once the work sits in a new meeting.
// KeepTyping returns false and leaves everything as it was.
bool MeetingsController::settleOrphan()
{
    ShownMeeting &shown = *m_context.shown;
    switch (m_context.askOrphan(shown.lastRead().caption)) {
    case OrphanChoice::KeepTyping:
        return false;
    case OrphanChoice::Discard:
        shown.forget();
        return true;
    case OrphanChoice::SaveAsNewMeeting:
        break;
    }
    // The meeting as it was, made anew on its own: the series it belonged to may be gone too.
    scheduler::SchedulerEvent meeting = shown.lastRead();
    // An id of 0 makes a new row. The parent and recurrence index are cut so that it stands alone.
    // A pattern stays a pattern, and every other type becomes a single event.
    meeting.id = 0;
    meeting.parentId = 0;
    meeting.recurrenceIndex = -1;
    if (meeting.eventType != scheduler::SchedulerEvent::Pattern)
        meeting.eventType = scheduler::SchedulerEvent::Single;
    const qint64 id = m_context.evStorage->createEvent(meeting);
    // An id of 0 from createEvent means the creation failed.
    if (id == 0) {
        alertError(m_context.evStorage->lastError());
        return false;
    }
    // adoptInto moves the typed work into the new meeting. A failure with an empty error text has
    // already told the user.
    if (!shown.adoptInto(id)) {
        if (!shown.lastError().isEmpty())
            alertError(shown.lastError());
        return false;
    }
    return true;
}

bool MeetingsController::storePendingWork()
{
    ShownMeeting &shown = *m_context.shown;
    if (shown.isOrphaned() && !settleOrphan())
        return false;
    // A KeepTyping answer stops the storing before anything is written.
    const bool stored = shown.storePending();
    // A row's check and a failed write of a row have told the user already.
    if (!stored && !shown.lastError().isEmpty())
        alertError(shown.lastError());
    return stored;
}

void MeetingsController::afterReconnect()
{
    m_context.shown->reread();
    // What was typed while the server was away is saved now, as the user was told it would be.
    if (m_context.shown->hasPendingWork() && storePendingWork())
        m_context.acSaveMeeting->setEnabled(false);
}

bool MeetingsController::showMeeting(qint64 id)
{
    ShownMeeting &shown = *m_context.shown;
    // Declining to settle an orphan keeps the current details and does not show the new meeting.
    if (shown.isOrphaned() && !settleOrphan())
        return false;
    if (shown.show(id))
        return true;
    if (!shown.lastError().isEmpty())
        alertError(shown.lastError());
    return false;
}

bool MeetingsController::hasShownMeeting() const
{
    return m_context.shown->exists();
}

bool MeetingsController::canStartDetailRow()
{
    if (m_context.shown->exists())
        return true;
    warnNoEvent();
    return false;
}

void MeetingsController::warnNoEvent()
{
    alert(m_context.text(QStringLiteral("msgWarning")), m_context.text(QStringLiteral("textEventNotSelected")));
}

void MeetingsController::schedClick(const scheduler::ViewHitTest &hit)
{
    // Only a click on an event changes the details. The first selected occurrence is the one
    // shown.
    if (!hit.isEvent())
        return;
    const QList<scheduler::Occurrence> selected = m_context.sched->selectedEvents();
    if (selected.isEmpty())
        return;
    showMeeting(selected.first().eventId());
}

void MeetingsController::schedKeyboardSelection()
{
    const QList<scheduler::Occurrence> selected = m_context.sched->selectedEvents();
    // Only a single selection of a different meeting changes the details, so moving within the
    // same meeting does not reread it.
    if (selected.size() == 1 && selected.first().eventId() != detailMeetingId())
        showMeeting(selected.first().eventId());
}

void MeetingsController::acSaveMeetingExecute()
{
    // Everything typed goes into the meeting it was typed for, whatever the calendar has selected.
    if (storePendingWork())
        m_context.acSaveMeeting->setEnabled(false);
}

void MeetingsController::acDeleteMeetingExecute()
{
    const QList<scheduler::Occurrence> selected = m_context.sched->selectedEvents();
    if (selected.isEmpty()) {
        warnNoEvent();
        return;
    }
    // The user confirms first, then the pending work is stored. A No, or a failed store, deletes
    // nothing.
    if (!m_context.confirm(QStringLiteral("Подтверждение"), QStringLiteral("Удалить встречу?")) || !storePendingWork())
        return;
    // Only the first selected occurrence's meeting is deleted. The eventRemoved connection clears
    // the details if it was the shown one.
    if (!m_context.evStorage->deleteEvent(selected.first().eventId()))
        alertError(m_context.evStorage->lastError());
}

void MeetingsController::DsetMeetingsAfterEdit()
{
    m_context.acSaveMeeting->setEnabled(true);
}

bool MeetingsController::schedIsWorkTime(const QDateTime &time)
{
    return isWorkTime(time);
}

bool MeetingsController::schedBeforeDragEvent(const scheduler::Occurrence &) const
{
    // A meeting is dragged only when writing is allowed and exactly one is selected.
    return !m_readOnly && m_context.sched->selectedEvents().size() == 1;
}

bool MeetingsController::schedDragOver(const scheduler::DayView::DragTarget &target) const
{
    // With Ctrl held, no target accepts the drop.
    return !target.modifiers.testFlag(Qt::ControlModifier);
}

void MeetingsController::schedMouseMove(const QPoint &position)
{
    scheduler::DayView *day = m_context.sched->dayView();
    const scheduler::ViewHitTest hit = day->hitTest(position);
    // Outside the day view, or over no time cell, the hint is hidden instead.
    if (m_context.sched->activeView() != scheduler::SchedulerControl::View::Day || !hit.hasTime()) {
        schedMouseLeave();
        return;
    }

    if (!m_hint)
        m_hint = new scheduler::TimeHint;
    // The hint sits 25 pixels below the pointer.
    m_hint->showAt(day->mapToGlobal(position) + QPoint(0, 25), m_context.text(QStringLiteral("textCurrentTimeBlock")),
                   timeBlockText(hit.cellStart));
}

void MeetingsController::schedMouseLeave()
{
    if (m_hint)
        m_hint->hide();
}

void MeetingsController::acSchedulerExecute()
{
    m_context.sched->setActiveView(scheduler::SchedulerControl::View::Day);
    m_context.acScheduler->setChecked(true);
    m_context.acAgenda->setChecked(false);
}

void MeetingsController::acAgendaExecute()
{
    // The agenda sets the scheduler's global short time format before switching. The day view does
    // not set it back.
    scheduler::TimeFormat::setShortFormat(QStringLiteral("HH-mm"));
    m_context.sched->setActiveView(scheduler::SchedulerControl::View::Agenda);
    m_context.acAgenda->setChecked(true);
    m_context.acScheduler->setChecked(false);
}

bool MeetingsController::GotoEventByID(qint64 id)
{
    // Only occurrences the calendar currently shows are searched. The result is whatever
    // selectEvent reports for the first match.
    const QList<scheduler::Occurrence> shown = m_context.sched->visibleEvents();
    for (const scheduler::Occurrence &occurrence : shown) {
        if (occurrence.eventId() == id)
            return m_context.sched->selectEvent(occurrence);
    }
    return false;
}

} // namespace quorv::meetings
