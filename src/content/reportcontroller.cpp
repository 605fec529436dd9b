#include "reportcontroller.h"

#include "db/meetingqueries.h"
#include "meetings/meetingscontroller.h"
#include "platform/data/dataset.h"
#include "platform/grid/datagrid.h"
#include "reportcolours.h"

#include <QDockWidget>

namespace quorv::content {

ReportController::ReportController(const ReportContext &context, QObject *parent)
    : QObject(parent), m_context(context)
{
    if (!m_context.today)
        m_context.today = [] { return QDate::currentDate(); };
    data::Dataset *report = m_context.queries->dsetRepAssignments;
    m_context.gRep->columnsModel()->setRowColouring([this, report](int row) {
        const int term = report->fieldIndex(QStringLiteral("TERM_DATE"));
        const int done = report->fieldIndex(QStringLiteral("DN"));
        if (term < 0 || done < 0 || row < 0 || row >= report->recordCount())
            return QColor();
        return reportRowColour(report->value(row, term), report->value(row, done), m_context.today());
    });
    connect(m_context.gRep, &QAbstractItemView::doubleClicked, this, &ReportController::GotoAssignmentClick);
}

void ReportController::acShowRepAssignmentsExecute()
{
    m_context.dpReportOnOrders->show();
    m_context.dpReportOnOrders->raise();
}

void ReportController::acRepAssignmentRefreshExecute()
{
    m_context.queries->dsetRepAssignments->reopen();
}

void ReportController::GotoAssignmentClick()
{
    data::Dataset *report = m_context.queries->dsetRepAssignments;
    // An empty report goes to meeting 0: the details become empty.
    const QVariant meeting = report->isEmpty() ? QVariant(0) : report->value(QStringLiteral("MEETING_ID"));
    const QVariant assignment = report->isEmpty() ? QVariant() : report->value(QStringLiteral("AssignmentID"));
    // What was typed for the meeting shown so far is stored before its details go.
    if (!m_context.meetings->storePendingWork())
        return;
    m_context.meetings->GotoEventByID(meeting.toLongLong());
    db::MeetingQueries &queries = *m_context.queries;
    // The attachments follow too, so the page never shows another meeting's files.
    for (data::Dataset *details : {queries.dsetParticipants, queries.dsetAssignments, queries.dsetAttachment})
        if (!db::MeetingQueries::reopenForMeeting(details, meeting))
            return;
    if (!assignment.isNull())
        queries.dsetAssignments->locate(QStringLiteral("ID"), assignment);
    m_context.gAssignments->setFocus();
}

} // namespace quorv::content
