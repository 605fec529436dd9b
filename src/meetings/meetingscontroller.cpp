#include "meetingscontroller.h"

#include "meetingtexts.h"
#include "worktime.h"

#include "db/meetingqueries.h"
#include "db/meetingstorage.h"
#include "platform/alerts/alertmanager.h"
#include "platform/data/dataset.h"
#include "platform/scheduler/schedulercontrol.h"
#include "platform/scheduler/timeformat.h"
#include "platform/scheduler/timehint.h"

#include <QAction>
#include <QLocale>
#include <QMessageBox>

namespace quorv::meetings {

namespace {

// The warning glyph of the 32-pixel list.
constexpr int warningImage = 93;
constexpr qint64 meetingTimeSpanSecs = 30 * 60;

// The time under the pointer in the user's formats: the short date, then the long time without
// its zone, which a calendar of wall-clock times does not have; no time at midnight.
QString timeBlockText(const QDateTime &when)
{
    const QLocale locale;
    QString text = locale.toString(when.date(), QLocale::ShortFormat);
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
        m_context.confirm = [window = context.window](const QString &caption, const QString &question) {
            return QMessageBox::question(window, caption, question, QMessageBox::Yes | QMessageBox::No,
                                         QMessageBox::No) == QMessageBox::Yes;
        };
    }
    db::MeetingQueries &queries = *context.queries;
    using data::Dataset;
    connect(queries.DsetMeetings, &Dataset::afterDelete, this, &MeetingsController::DsetMeetingsAfterDelete);
    for (Dataset *query : {queries.DsetMeetings, queries.dsetParticipants, queries.dsetAssignments})
        connect(query, &Dataset::afterEdit, this, &MeetingsController::DsetMeetingsAfterEdit);
    connect(context.texts, &MeetingTexts::editingStarted, this, &MeetingsController::DsetMeetingsAfterEdit);
    connect(context.texts, &MeetingTexts::storeFailed, this, &MeetingsController::alertError);
    connect(queries.DsetMeetings, &Dataset::fieldChanged, this, &MeetingsController::DsetMeetingsMEET_TIME_FROMChange);

    scheduler::SchedulerControl *sched = context.sched;
    connect(sched, &scheduler::SchedulerControl::clicked, this, &MeetingsController::schedClick);
    connect(sched, &scheduler::SchedulerControl::mouseMoved, this, &MeetingsController::schedMouseMove);
    connect(sched, &scheduler::SchedulerControl::mouseLeft, this, &MeetingsController::schedMouseLeave);
    scheduler::DayView *day = sched->dayView();
    day->setWorkTimeRule(&MeetingsController::schedIsWorkTime);
    day->setBeforeDragEvent(
        [this](const scheduler::Occurrence &occurrence) { return schedBeforeDragEvent(occurrence); });
    day->setDragOver([this](const scheduler::DayView::DragTarget &target) { return schedDragOver(target); });
}

MeetingsController::~MeetingsController()
{
    delete m_hint;
}

qint64 MeetingsController::detailMeetingId() const
{
    return m_context.queries->dsetParticipants->parameter(0).toLongLong();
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

bool MeetingsController::postDetails()
{
    for (data::Dataset *query : {m_context.queries->dsetAssignments, m_context.queries->dsetParticipants}) {
        // A refusing check shows its own message, a failed write the query's alert; a row its check
        // drops (a participant without a name) is gone, and the work goes on.
        if (!query->settlePendingRow())
            return false;
    }
    return true;
}

bool MeetingsController::storeTexts()
{
    QString error;
    if (m_context.texts->store(&error))
        return true;
    alertError(error);
    return false;
}

bool MeetingsController::storePendingWork()
{
    return postDetails() && storeTexts();
}

bool MeetingsController::hasSelectedEvent() const
{
    return !m_context.sched->selectedEvents().isEmpty();
}

bool MeetingsController::canStartDetailRow()
{
    if (m_context.evStorage->contains(detailMeetingId()))
        return true;
    warnNoEvent();
    return false;
}

void MeetingsController::warnNoEvent()
{
    alert(m_context.text(QStringLiteral("msgWarning")), m_context.text(QStringLiteral("textEventNotSelected")));
}

bool MeetingsController::reopenDetails(const QVariant &meetingId)
{
    db::MeetingQueries &queries = *m_context.queries;
    const QList<data::Dataset *> details = {queries.dsetParticipants, queries.dsetAssignments, queries.dsetAttachment};
    // A pending row that cannot be stored keeps all three with the meeting they show.
    for (data::Dataset *query : details) {
        if (!query->close()) {
            for (data::Dataset *closed : details)
                closed->open();
            return false;
        }
    }
    for (data::Dataset *query : details)
        query->setParameter(0, meetingId);
    for (data::Dataset *query : details) {
        if (!query->open())
            return false;
    }
    return true;
}

void MeetingsController::schedClick(const scheduler::ViewHitTest &hit)
{
    if (!hit.isEvent())
        return;
    const QList<scheduler::Occurrence> selected = m_context.sched->selectedEvents();
    if (selected.isEmpty())
        return;
    const qint64 id = selected.first().eventId();
    if (!storePendingWork() || !m_context.evStorage->makeFocused(id))
        return;
    reopenDetails(int(id));
}

void MeetingsController::acSaveMeetingExecute()
{
    if (!postDetails())
        return;
    const QList<scheduler::Occurrence> selected = m_context.sched->selectedEvents();
    if (selected.size() != 1)
        return;
    // The minutes go into the meeting they were typed for, whichever event is selected now.
    if (!storeTexts())
        return;
    if (!m_context.evStorage->makeFocused(selected.first().eventId()))
        return;
    m_context.acSaveMeeting->setEnabled(false);
}

void MeetingsController::acDeleteMeetingExecute()
{
    const QList<scheduler::Occurrence> selected = m_context.sched->selectedEvents();
    if (selected.isEmpty()) {
        warnNoEvent();
        return;
    }
    if (!m_context.confirm(QStringLiteral("Подтверждение"), QStringLiteral("Удалить встречу?")) || !storePendingWork())
        return;
    if (!m_context.evStorage->deleteEvent(selected.first().eventId()))
        alertError(m_context.evStorage->lastError());
}

void MeetingsController::DsetMeetingsAfterDelete()
{
    db::MeetingQueries &queries = *m_context.queries;
    for (data::Dataset *query : {queries.dsetAttachment, queries.dsetParticipants, queries.dsetAssignments})
        query->reopen();
}

void MeetingsController::DsetMeetingsAfterEdit()
{
    m_context.acSaveMeeting->setEnabled(true);
}

void MeetingsController::DsetMeetingsMEET_TIME_FROMChange(const QString &fieldName)
{
    if (fieldName.compare(QLatin1String("MEET_TIME_FROM"), Qt::CaseInsensitive) != 0)
        return;
    data::Dataset *meetings = m_context.queries->DsetMeetings;
    const QVariant from = meetings->value(fieldName);
    meetings->setValue(QStringLiteral("MEET_TIME_TO"), from.typeId() == QMetaType::QDateTime
                                                           ? QVariant(from.toDateTime().addSecs(meetingTimeSpanSecs))
                                                           : QVariant());
}

bool MeetingsController::schedIsWorkTime(const QDateTime &time)
{
    return isWorkTime(time);
}

bool MeetingsController::schedBeforeDragEvent(const scheduler::Occurrence &) const
{
    return m_context.sched->selectedEvents().size() == 1;
}

bool MeetingsController::schedDragOver(const scheduler::DayView::DragTarget &target) const
{
    return !target.modifiers.testFlag(Qt::ControlModifier);
}

void MeetingsController::schedMouseMove(const QPoint &position)
{
    scheduler::DayView *day = m_context.sched->dayView();
    const scheduler::ViewHitTest hit = day->hitTest(position);
    if (m_context.sched->activeView() != scheduler::SchedulerControl::View::Day || !hit.hasTime()) {
        schedMouseLeave();
        return;
    }

    if (!m_hint)
        m_hint = new scheduler::TimeHint;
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
    scheduler::TimeFormat::setShortFormat(QStringLiteral("HH-mm"));
    m_context.sched->setActiveView(scheduler::SchedulerControl::View::Agenda);
    m_context.acAgenda->setChecked(true);
    m_context.acScheduler->setChecked(false);
}

bool MeetingsController::GotoEventByID(qint64 id)
{
    const QList<scheduler::Occurrence> shown = m_context.sched->visibleEvents();
    for (const scheduler::Occurrence &occurrence : shown) {
        if (occurrence.eventId() == id)
            return m_context.sched->selectEvent(occurrence);
    }
    return false;
}

} // namespace quorv::meetings
