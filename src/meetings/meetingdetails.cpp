#include "meetingdetails.h"

#include "db/meetingqueries.h"
#include "meetingscontroller.h"
#include "platform/data/dataset.h"
#include "platform/grid/datagrid.h"

#include <QCoreApplication>

#include <utility>

namespace quorv::meetings {

using data::Dataset;

namespace {

// Deletes the grid's selected rows at once, the grid not redrawn row by row meanwhile.
void deleteSelected(grid::DataGrid *grid)
{
    const QList<int> rows = grid->selectedDatasetRows();
    if (rows.isEmpty())
        return;
    grid->setUpdatesEnabled(false);
    grid->dataset()->deleteRows(rows);
    grid->setUpdatesEnabled(true);
}

} // namespace

// --- participants

ParticipantsController::ParticipantsController(const DetailsContext &context, QObject *parent)
    : QObject(parent), m_context(context)
{
    Dataset *participants = context.queries->dsetParticipants;
    connect(participants, &Dataset::afterInsert, this, &ParticipantsController::dsetParticipantsAfterInsert);
    connect(participants, &Dataset::beforePost, this, &ParticipantsController::dsetParticipantsBeforePost);
    connect(participants, &Dataset::afterPost, this, &ParticipantsController::dsetParticipantsAfterPost);
    connect(context.gParticipants, &grid::DataGrid::dragStarted, this, &ParticipantsController::vParticipantsStartDrag);
    // The drag source is forgotten when the drag ends: a later drop from elsewhere is not taken
    // for participants.
    connect(context.gParticipants, &grid::DataGrid::dragEnded, this, [this] { m_dragView = nullptr; });
}

void ParticipantsController::acAddParticipantExecute()
{
    db::MeetingQueries &queries = *m_context.queries;
    if (!m_context.meetings->canStartDetailRow())
        return;
    if (!queries.dsetParticipants->append())
        return;
    m_context.gParticipants->setFocus();
    m_context.gParticipants->editCurrentRow();
}

void ParticipantsController::acDeleteParticipantExecute()
{
    Dataset *participants = m_context.queries->dsetParticipants;
    if (participants->isEmpty())
        return;
    const bool yes = m_context.meetings->confirm(m_context.text(QStringLiteral("msgWarning")),
                                       m_context.text(QStringLiteral("textDeleteParticipantsConfirmation")));
    // A row being typed is stored first, not thrown away with the deletion.
    if (yes && participants->settlePendingRow())
        deleteSelected(m_context.gParticipants);
    m_context.gParticipants->setFocus();
    // The assignments show the names of the participants that are left; a row typed there stays.
    Dataset *assignments = m_context.queries->dsetAssignments;
    if (assignments->close())
        assignments->open();
}

void ParticipantsController::dsetParticipantsAfterInsert()
{
    Dataset *participants = m_context.queries->dsetParticipants;
    participants->setValue(QStringLiteral("MEETING_ID"), participants->parameter(0).toInt());
}

void ParticipantsController::dsetParticipantsBeforePost(data::PostGuard *guard)
{
    // A row without a name is dropped without a word; a name of blanks is a name.
    if (m_context.queries->dsetParticipants->value(QStringLiteral("FIO")).toString().isEmpty())
        guard->cancel();
}

void ParticipantsController::dsetParticipantsAfterPost()
{
    m_suggestionsStale = true;
}

void ParticipantsController::refreshSuggestions()
{
    if (!std::exchange(m_suggestionsStale, false))
        return;
    db::MeetingQueries &queries = *m_context.queries;
    for (Dataset *list : {queries.dsetParticipantList, queries.JobList, queries.dsetCompanyList})
        list->reopen();
}

void ParticipantsController::vParticipantsStartDrag()
{
    m_dragView = m_context.gParticipants;
}

QString ParticipantsController::GetParticipantFIO(int)
{
    db::MeetingQueries &queries = *m_context.queries;
    Dataset *name = queries.dsetParticipantFIO;
    name->close();
    name->setParameter(0, m_context.meetings->detailMeetingId());
    name->setParameter(1, queries.dsetAssignments->value(QStringLiteral("PARTICIPANT_ID")));
    if (!name->open() || name->isEmpty())
        return {};
    return name->value(QStringLiteral("FIO")).toString();
}

// --- assignments

AssignmentsController::AssignmentsController(const DetailsContext &context, const ParticipantsController *participants,
                                             QObject *parent)
    : QObject(parent), m_context(context), m_participants(participants)
{
    Dataset *assignments = context.queries->dsetAssignments;
    connect(assignments, &Dataset::afterInsert, this, &AssignmentsController::dsetAssignmentsAfterInsert);
    connect(assignments, &Dataset::beforePost, this, &AssignmentsController::dsetAssignmentsBeforePost);
    connect(context.gAssignments, &grid::DataGrid::rowsDropped, this, &AssignmentsController::vAssignmentsDragDrop);
}

void AssignmentsController::acAddAssignmentExecute()
{
    db::MeetingQueries &queries = *m_context.queries;
    if (queries.dsetParticipants->isEmpty()) {
        // The same words in every language.
        m_context.meetings->inform(QStringLiteral("Информация"), QStringLiteral("Не заполнены участники встречи"));
        return;
    }
    if (!m_context.meetings->canStartDetailRow())
        return;
    // The new row belongs to the meeting whose assignments are shown (set after insert), which is
    // also the meeting its executor can be chosen from.
    queries.dsetAssignments->append();
}

void AssignmentsController::acDeleteAssignmentExecute()
{
    Dataset *assignments = m_context.queries->dsetAssignments;
    if (assignments->isEmpty())
        return;
    // The same words in every language.
    if (m_context.meetings->confirm(QStringLiteral("Подтверждение"), QStringLiteral("Убрать выделенные поручения?"))
        && assignments->settlePendingRow())
        deleteSelected(m_context.gAssignments);
    m_context.gAssignments->setFocus();
}

void AssignmentsController::dsetAssignmentsAfterInsert()
{
    Dataset *assignments = m_context.queries->dsetAssignments;
    assignments->setValue(QStringLiteral("MEETING_ID"), assignments->parameter(0));
    assignments->setValue(QStringLiteral("DONE"), 0);
}

void AssignmentsController::dsetAssignmentsBeforePost(data::PostGuard *guard)
{
    db::MeetingQueries &queries = *m_context.queries;
    Dataset *assignments = queries.dsetAssignments;
    const QVariant executor = assignments->value(QStringLiteral("PARTICIPANT_ID"));
    // The executor is one of the participants of the assignment's own meeting, as the grid offers them.
    const bool shownMeeting = assignments->value(QStringLiteral("MEETING_ID")).toString()
                              == queries.dsetParticipants->parameter(0).toString();
    const bool known = !executor.isNull() && executor.toString() != QString()
                       && (!shownMeeting || queries.dsetParticipants->rowOfKey(executor) >= 0);
    if (known)
        return;
    m_context.meetings->alert(m_context.text(QStringLiteral("msgSaveError")),
                              m_context.text(QStringLiteral("msgNameIsNotExists")));
    guard->abandon();
}

bool AssignmentsController::settleBeforeDrop()
{
    Dataset *assignments = m_context.queries->dsetAssignments;
    if (!assignments->hasPendingRow())
        return true;
    if (assignments->state() == Dataset::State::Insert) {
        const bool untouched = assignments->value(QStringLiteral("PARTICIPANT_ID")).isNull()
                               && assignments->value(QStringLiteral("ASSIGNMENT")).toString().isEmpty()
                               && assignments->value(QStringLiteral("NOTE")).toString().isEmpty()
                               && assignments->value(QStringLiteral("TERM_DATE")).isNull()
                               && assignments->value(QStringLiteral("DONE")).toInt() == 0;
        if (untouched) {
            assignments->cancel();
            return true;
        }
    }
    return assignments->post();
}

void AssignmentsController::vAssignmentsDragDrop(const grid::DraggedRows &rows)
{
    // Only participants dragged out of this window's participants grid make assignments.
    const grid::DataGrid *source = m_context.gParticipants;
    if (!m_participants || m_participants->FDragView() != source || rows.grid != quintptr(source)
        || rows.process != QCoreApplication::applicationPid())
        return;
    if (!settleBeforeDrop())
        return;
    db::MeetingQueries &queries = *m_context.queries;
    Dataset *participants = queries.dsetParticipants;
    Dataset *assignments = queries.dsetAssignments;
    for (const QVariant &key : rows.keys) {
        const int participant = participants->rowOfKey(key);
        if (participant < 0)
            continue; // removed meanwhile
        const QVariant meeting = participants->value(participant, participants->fieldIndex(QStringLiteral("MEETING_ID")));
        if (!assignments->append() || !assignments->setValue(QStringLiteral("PARTICIPANT_ID"), key)
            || !assignments->setValue(QStringLiteral("MEETING_ID"), meeting)
            || !assignments->setValue(QStringLiteral("DONE"), 0) || !assignments->post())
            return; // the check's alert or the query's error has been shown
    }
}

} // namespace quorv::meetings
