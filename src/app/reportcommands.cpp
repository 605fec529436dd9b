/*
 * Registers report-xls, which reads the assignments from the database using the default visible
 * columns and writes them to a workbook. Row progress is shown on one rewritable stderr line. On
 * success it prints the row count and the path, and it warns on stderr when some cell texts were
 * cut to the workbook's maximum text length.
 */
#include "reportcommands.h"

#include "commanddatabase.h"
#include "commandline.h"
#include "content/reportexport.h"
#include "i18n/programtexts.h"
#include "platform/data/connection.h"
#include "platform/xls/workbookwriter.h"
#include "progressline.h"

#include <QDir>
#include <QTextStream>


namespace quorv::app {

namespace {

int writeReport(const SubcommandCall &call)
{
    data::Connection connection;
    if (!openCommandDatabase(call, connection, DatabaseAccess::Reads))
        return 1;
    QString error;
    // The path used for writing and for the final message is the one xlsPath returns, not the raw
    // argument.
    const QString path = content::ReportExport::xlsPath(call.arguments.at(0));
    const QList<content::ReportColumn> columns = content::visibleColumns(content::defaultReportColumns());

    ProgressLine line(call.err);
    line.show(i18n::text(QStringLiteral("reportReading")));
    auto progress = [&](int done, int total) {
        line.show(i18n::text(QStringLiteral("reportWritingRow")).arg(done).arg(total));
    };
    int cutCells = 0;
    int rows = 0;
    const bool written = content::ReportExport::writeFromDatabase(connection, columns, path, &error, progress, &cutCells, &rows);
    // The progress line is cleared before any message, so the error or result line does not share
    // a line with the progress text.
    line.clear();
    if (!written) {
        call.err << error << Qt::endl;
        return 1;
    }
    call.out << i18n::text(QStringLiteral("reportWrote")).arg(rows).arg(QDir::toNativeSeparators(path))
             << Qt::endl;
    if (cutCells > 0)
        call.err << i18n::text(QStringLiteral("reportCellsCut")).arg(cutCells).arg(xls::WorkbookWriter::maxTextLength)
                 << Qt::endl;
    return 0;
}

} // namespace

void addReportCommands(SubcommandRegistry &registry)
{
    registry.add({{QStringLiteral("report-xls")},
                  QStringLiteral("report-xls FILE"),
                  i18n::text(QStringLiteral("reportXlsSummary")),
                  {},
                  1,
                  1,
                  writeReport});
}

} // namespace quorv::app
