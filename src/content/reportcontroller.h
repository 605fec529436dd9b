#pragma once

#include "platform/shell/desktopopener.h"

#include "reportcolumns.h"

#include <QDate>
#include <QObject>
#include <QUrl>

#include <functional>
#include <optional>

class QDockWidget;

namespace quorv::alerts {
class AlertManager;
}
namespace quorv::db {
class MeetingQueries;
}
namespace quorv::settings {
class SettingsStore;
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
    alerts::AlertManager *dxAlert = nullptr;
    // Today, for the colours of due dates and the proposed file name (the system's date unless set).
    std::function<QDate()> today;
    // The user's documents folder, where the save dialog starts.
    std::function<QString()> documentsFolder;
    // The save dialog, starting at the proposed path; an empty path when the user cancels.
    std::function<QString(const QString &proposed)> askSavePath;
    // Whether an existing file may be replaced (asked for the .xls name when it is not the one chosen).
    std::function<bool(const QString &path)> confirmOverwrite;
    // Opens the written file with the desktop's default program (QDesktopServices unless set).
    shell::DesktopOpener open;
    // A text of the message catalogue by its entry name, in the interface language.
    std::function<QString(const QString &entry)> text;
    // Where the saved and the designed column layouts are kept.
    const settings::SettingsStore *settings = nullptr;
    // The file of the filter set: the window's caption and ".txt" in the current folder.
    std::function<QString()> filterSetFile;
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
    // Saves the report as the grid shows it (its rows in their order, its visible columns under
    // their captions) to an .xls workbook and opens it.
    void acExcelSaveRepExecute();
    // The column layout (order, widths, hidden columns, sorting) kept for the next run, and the
    // designed one brought back and kept.
    void acAssignmentsSaveSetExecute();
    void acAssignmentsResetSetsExecute();
    // The report's filter written to, and read from, the filter-set file.
    void acSaveFilterSetExecute();
    void acLoadFilterSetExecute();

public:
    // The report's first row, the newest meeting's, made current and scrolled to.
    void showTopRow();
    // Reads the report again when an assignment, a participant or a meeting changed since it was
    // read (here or by a teammate), keeping the row the user stands on.
    void refreshIfStale();
    // The grid's column layout as stored, and applying one; a layout that is damaged or was made
    // for other columns is refused (false) and the grid keeps its own.
    QByteArray layout() const;
    bool applyLayout(const QByteArray &layout);
    // The report's filter as stored, when one is active; applying a stream that is not a filter
    // changes nothing (false).
    std::optional<QByteArray> activeFilter() const;
    bool applyFilter(const QByteArray &stream);

    // "Отчет по поручениям от " and the date in the regional short format, with the characters a
    // file name must not hold ("12/31/24" in en_US) made "-".
    static QString proposedFileName(const QDate &today);
    // The report's columns as the grid shows them: the visible ones in display order, with the
    // captions of their headers.
    QList<ReportColumn> shownColumns() const;
    // The report's rows in the grid's order.
    QList<int> shownRows() const;

private:
    void markStale();

    ReportContext m_context;
    bool m_stale = false;
    bool m_refreshQueued = false;
};

} // namespace quorv::content
