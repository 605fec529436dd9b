#include "reportcontroller.h"

#include "documentarea.h"
#include "reportcolours.h"
#include "reportexport.h"

#include "db/meetingqueries.h"
#include "i18n/programtexts.h"
#include "meetings/meetingscontroller.h"
#include "platform/alerts/alertmanager.h"
#include "platform/data/dataset.h"
#include "platform/grid/datagrid.h"
#include "platform/grid/gridcolumnsmodel.h"
#include "platform/settings/settingskeys.h"
#include "platform/settings/settingsstore.h"
#include "platform/xls/workbookwriter.h"

#include <QApplication>
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QLocale>
#include <QMainWindow>
#include <QSaveFile>
#include <QTimer>

#include <memory>
#include <utility>

namespace quorv::content {

ReportController::ReportController(const ReportContext &context, QObject *parent)
    : QObject(parent), m_context(context)
{
    if (!m_context.today)
        m_context.today = [] { return QDate::currentDate(); };
    if (!m_context.open)
        m_context.open = shell::openWithDesktop;
    data::Dataset *report = m_context.queries->dsetRepAssignments;
    // Asked for every painted cell: the two fields' places are found once per opening.
    auto fields = std::make_shared<std::pair<int, int>>(-1, -1);
    const auto findFields = [report, fields] {
        *fields = {report->fieldIndex(QStringLiteral("TERM_DATE")), report->fieldIndex(QStringLiteral("DN"))};
    };
    findFields();
    connect(report, &data::Dataset::afterOpen, this, findFields);
    m_context.gRep->columnsModel()->setRowColouring([this, report, fields](int row) {
        const auto [term, done] = *fields;
        if (term < 0 || done < 0 || row < 0 || row >= report->recordCount())
            return QColor();
        return reportRowColour(report->value(row, term), report->value(row, done), m_context.today());
    });
    connect(m_context.gRep, &QAbstractItemView::doubleClicked, this, &ReportController::GotoAssignmentClick);
    m_context.gRep->setFilterable(true);
    // What the report is read from; a change of any of it makes the report stale.
    const db::MeetingQueries &queries = *m_context.queries;
    for (data::Dataset *source : {queries.dsetAssignments, queries.dsetParticipants, queries.DsetMeetings}) {
        connect(source, &data::Dataset::afterPost, this, &ReportController::markStale);
        connect(source, &data::Dataset::afterDelete, this, &ReportController::markStale);
        connect(source, &data::Dataset::rowRefreshed, this, &ReportController::markStale);
    }
    connect(report, &data::Dataset::afterOpen, this, [this] { m_stale = false; });
    // However the panel comes into view (its command, a restored layout, a tab of docked panels).
    connect(m_context.dpReportOnOrders, &QDockWidget::visibilityChanged, this, [this](bool visible) {
        if (visible)
            refreshIfStale();
    });
}

void ReportController::markStale()
{
    m_stale = true;
    // A report on screen follows at once, once the change that made it stale has ended.
    if (m_context.dpReportOnOrders->isVisible() && !std::exchange(m_refreshQueued, true)) {
        QTimer::singleShot(0, this, [this] {
            m_refreshQueued = false;
            refreshIfStale();
        });
    }
}

void ReportController::refreshIfStale()
{
    data::Dataset *report = m_context.queries->dsetRepAssignments;
    // Not read before it is first shown (start-up does not wait for it).
    if (!report->isOpen()) {
        report->open();
        return;
    }
    if (!m_stale)
        return;
    const QVariant current = report->isEmpty() ? QVariant() : report->value(QStringLiteral("K"));
    report->reopen();
    if (current.isValid())
        report->locate(QStringLiteral("K"), current);
}

void ReportController::acShowRepAssignmentsExecute()
{
    QDockWidget *panel = m_context.dpReportOnOrders;
    const bool wasHidden = panel->isHidden();
    panel->show();
    panel->raise();
    // Shown for the first time, it takes a third of the window rather than a line or two.
    auto *window = qobject_cast<QMainWindow *>(panel->parentWidget());
    if (wasHidden && window && !panel->isFloating() && panel->height() < window->height() / 4)
        window->resizeDocks({panel}, {window->height() / 3}, Qt::Vertical);
    // Opened, it shows what is stored now, from its top row (the newest meeting), not from where
    // the query's first row sorts.
    if (wasHidden) {
        refreshIfStale();
        showTopRow();
    }
}

void ReportController::showTopRow()
{
    grid::DataGrid *grid = m_context.gRep;
    if (grid->model()->rowCount() == 0)
        return;
    grid->setCurrentIndex(grid->model()->index(0, grid->horizontalHeader()->logicalIndex(0)));
    grid->scrollToTop();
}

void ReportController::acRepAssignmentRefreshExecute()
{
    m_stale = true;
    refreshIfStale();
}

void ReportController::GotoAssignmentClick()
{
    data::Dataset *report = m_context.queries->dsetRepAssignments;
    // An empty report goes to meeting 0: the details become empty.
    const QVariant meeting = report->isEmpty() ? QVariant(0) : report->value(QStringLiteral("MEETING_ID"));
    const QVariant assignment = report->isEmpty() ? QVariant() : report->value(QStringLiteral("AssignmentID"));
    // The meeting becomes the shown one, its minutes and attachments with it; what was typed for
    // the meeting shown so far is stored first.
    if (!m_context.meetings->showMeeting(meeting.toLongLong()))
        return;
    m_context.meetings->GotoEventByID(meeting.toLongLong());
    if (!assignment.isNull())
        m_context.queries->dsetAssignments->locate(QStringLiteral("ID"), assignment);
    m_context.gAssignments->setFocus();
}

namespace {

// A stored layout names itself and its columns, so that a layout of another version or of other
// columns is refused rather than applied wrongly.
// Version 2 adds the grouping; a layout of version 1 is read as one without groups.
const QByteArray layoutMagic = QByteArrayLiteral("QuorvReportLayout 2\n");
const QByteArray layoutMagicUngrouped = QByteArrayLiteral("QuorvReportLayout 1\n");

QByteArray columnNames(const grid::DataGrid &grid)
{
    QByteArray names;
    for (const grid::GridColumn &column : grid.columnsModel()->columns())
        names += column.name.toUtf8() + ' ';
    return names + '\n';
}

} // namespace

QByteArray ReportController::layout() const
{
    const grid::DataGrid &grid = *m_context.gRep;
    return layoutMagic + columnNames(grid) + grid.groupColumns().join(QLatin1Char(' ')).toUtf8() + '\n'
        + grid.horizontalHeader()->saveState();
}

bool ReportController::applyLayout(const QByteArray &layout)
{
    grid::DataGrid &grid = *m_context.gRep;
    const QByteArray names = columnNames(grid);
    QByteArray state;
    QStringList groups;
    if (layout.startsWith(QByteArray(layoutMagic + names))) {
        const qsizetype start = layoutMagic.size() + names.size();
        const qsizetype end = layout.indexOf('\n', start);
        if (end < 0)
            return false;
        for (const QByteArray &name : layout.mid(start, end - start).split(' '))
            if (!name.isEmpty())
                groups << QString::fromUtf8(name);
        // Only the grid's own columns group it: a damaged list is no layout.
        for (const QString &name : std::as_const(groups))
            if (grid.columnOf(name) < 0)
                return false;
        state = layout.mid(end + 1);
    } else if (layout.startsWith(QByteArray(layoutMagicUngrouped + names))) {
        state = layout.mid(layoutMagicUngrouped.size() + names.size());
    } else {
        return false;
    }
    QHeaderView *header = grid.horizontalHeader();
    const QByteArray before = header->saveState();
    if (!header->restoreState(state) || header->count() != int(grid.columnsModel()->columns().size())) {
        header->restoreState(before);
        return false;
    }
    grid.setGroupColumns(groups);
    return true;
}

void ReportController::acAssignmentsSaveSetExecute()
{
    m_context.settings->storeLayout(settings::AReportAssignmentsKey, settings::MainViewLayoutName, layout());
    m_context.dxAlert->show(m_context.text(QStringLiteral("msgRepAssignmentSaveGridCaption")),
                            m_context.text(QStringLiteral("msgRepAssignmentSaveGridText")), 8);
}

void ReportController::acAssignmentsResetSetsExecute()
{
    if (const std::optional<QByteArray> designed =
            m_context.settings->restoreLayout(settings::AReportAssignmentsKey, settings::DefaultViewLayoutName))
        applyLayout(*designed);
    m_context.dxAlert->show(m_context.text(QStringLiteral("msgRepAssignmentResetGridCaption")),
                            m_context.text(QStringLiteral("msgRepAssignmentResetGridText")), 9);
    m_context.settings->storeLayout(settings::AReportAssignmentsKey, settings::MainViewLayoutName, layout());
}

std::optional<QByteArray> ReportController::activeFilter() const
{
    const grid::GridFilter &filter = m_context.gRep->filter();
    return filter.isEmpty() ? std::nullopt : std::optional<QByteArray>(filter.toStream());
}

bool ReportController::applyFilter(const QByteArray &stream)
{
    const std::optional<grid::GridFilter> filter = grid::GridFilter::fromStream(stream);
    if (!filter)
        return false;
    m_context.gRep->setFilter(*filter);
    return true;
}

void ReportController::acSaveFilterSetExecute()
{
    const std::optional<QByteArray> filter = activeFilter();
    if (!filter)
        return;
    QSaveFile file(m_context.filterSetFile());
    if (!file.open(QIODevice::WriteOnly) || file.write(*filter) != filter->size() || !file.commit()) {
        m_context.dxAlert->show(m_context.text(QStringLiteral("msgSaveError")),
                                i18n::text(QStringLiteral("fileCannotWrite")).arg(file.fileName(), file.errorString()), 93);
        return;
    }
    m_context.dxAlert->show(m_context.text(QStringLiteral("msgInfo")),
                            m_context.text(QStringLiteral("msgRepAssignmentSaveFilterText")), 151);
}

void ReportController::acLoadFilterSetExecute()
{
    QFile file(m_context.filterSetFile());
    // A missing or unreadable set, or one that is no filter, leaves the filter as it is.
    if (!file.open(QIODevice::ReadOnly) || !applyFilter(file.read(1 << 20)))
        return;
    m_context.dxAlert->show(m_context.text(QStringLiteral("msgInfo")),
                            m_context.text(QStringLiteral("msgRepAssignmentApplyFilterText")), 152);
}

QString ReportController::proposedFileName(const QDate &today)
{
    return replaceRefusedCharacters(QStringLiteral("Отчет по поручениям от ") + QLocale().toString(today, QLocale::ShortFormat),
                                    QLatin1Char('-'));
}

QList<ReportColumn> ReportController::shownColumns() const
{
    const grid::DataGrid &grid = *m_context.gRep;
    const QHeaderView &header = *grid.horizontalHeader();
    QList<std::pair<int, ReportColumn>> shown;
    for (ReportColumn column : defaultReportColumns()) {
        const int section = grid.columnOf(column.name);
        if (section < 0 || grid.isColumnHidden(section))
            continue;
        column.caption = grid.model()->headerData(section, Qt::Horizontal).toString();
        shown.append({header.visualIndex(section), column});
    }
    std::sort(shown.begin(), shown.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    QList<ReportColumn> columns;
    for (const auto &[position, column] : shown)
        columns << column;
    return columns;
}

QList<int> ReportController::shownRows() const
{
    return m_context.gRep->datasetRowsInOrder();
}

void ReportController::acExcelSaveRepExecute()
{
    const QString folder = m_context.documentsFolder ? m_context.documentsFolder() : QString();
    const QString proposed = QDir(folder).filePath(proposedFileName(m_context.today()) + QStringLiteral(".xls"));
    const QString chosen = m_context.askSavePath(proposed);
    if (chosen.isEmpty())
        return;
    // The workbook is always written as .xls; a name the dialog did not ask about is asked for here.
    const QString path = ReportExport::xlsPath(chosen);
    if (path != chosen && QFileInfo::exists(path) && !m_context.confirmOverwrite(path))
        return;
    refreshIfStale();

    QString error;
    int cutCells = 0;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool written = ReportExport::write(*m_context.queries->dsetRepAssignments, shownColumns(), shownRows(), path,
                                             &error, {}, &cutCells);
    QApplication::restoreOverrideCursor();
    if (!written) {
        m_context.dxAlert->show(m_context.text(QStringLiteral("msgSaveError")), error, 93);
        return;
    }
    if (cutCells > 0)
        m_context.dxAlert->show(m_context.text(QStringLiteral("msgWarning")),
                                i18n::text(QStringLiteral("reportCellsCut")).arg(cutCells).arg(xls::WorkbookWriter::maxTextLength), 93);
    if (!m_context.open(QUrl::fromLocalFile(path)))
        m_context.dxAlert->show(m_context.text(QStringLiteral("msgInfo")),
                                i18n::text(QStringLiteral("shellNoProgram")).arg(QDir::toNativeSeparators(path)));
}

} // namespace quorv::content
