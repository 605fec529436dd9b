#pragma once

#include <QDate>
#include <QObject>

#include <functional>

class QDockWidget;

namespace quorv::db {
class MeetingQueries;
}
namespace quorv::grid {
class DataGrid;
}
namespace quorv::meetings {
class MeetingsController;
}

namespace quorv::content {

// What the report of all assignments is shown with; the main window owns it all.
struct ReportContext
{
    db::MeetingQueries *queries = nullptr;
    meetings::MeetingsController *meetings = nullptr;
    grid::DataGrid *gRep = nullptr;
    grid::DataGrid *gAssignments = nullptr;
    QDockWidget *dpReportOnOrders = nullptr;
    // Today, for the colours of due dates (the system's date unless set).
    std::function<QDate()> today;
};

// The report of all assignments of all meetings: shown at the bottom, refreshed on demand, open
// overdue assignments in red and those due today in orange, and a row's assignment shown among the
// details of its meeting.
class ReportController : public QObject
{
    Q_OBJECT

public:
    explicit ReportController(const ReportContext &context, QObject *parent = nullptr);

public Q_SLOTS:
    void acShowRepAssignmentsExecute();
    void acRepAssignmentRefreshExecute();
    // The focused row's meeting is selected on the calendar when it is shown there; its
    // participants, assignments and attachments are shown, the assignment focused.
    void GotoAssignmentClick();

private:
    ReportContext m_context;
};

} // namespace quorv::content
