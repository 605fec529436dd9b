#include "reportcommands.h"

#include "commanddatabase.h"
#include "commandline.h"
#include "content/reportexport.h"
#include "content/reportquery.h"
#include "platform/data/connection.h"
#include "platform/data/dataset.h"

#include <QDir>
#include <QTextStream>

#include <cstdio>
#include <unistd.h>

namespace quorv::app {

namespace {

int writeReport(const SubcommandCall &call)
{
    data::Connection connection;
    if (!openCommandDatabase(call, connection))
        return 1;
    QString error;
    const QString path = content::ReportExport::xlsPath(call.arguments.at(0));
    const QList<content::ReportColumn> columns = content::visibleColumns(content::defaultReportColumns());

    const bool terminal = isatty(fileno(stderr));
    if (terminal)
        call.err << QStringLiteral("Reading the assignments report…") << Qt::flush;
    const std::unique_ptr<data::Dataset> report = content::openReportColumns(connection, columns, &error);
    if (!report) {
        call.err << (terminal ? QStringLiteral("\r\033[K") : QString()) << error << Qt::endl;
        return 1;
    }
    // On a terminal the line is rewritten in place; a log gets no progress lines.
    auto progress = [&](int written, int total) {
        if (terminal)
            call.err << QStringLiteral("\r\033[KWriting row %1 of %2").arg(written).arg(total) << Qt::flush;
    };
    const bool written = content::ReportExport::write(*report, columns, content::ReportExport::newestMeetingFirst(*report),
                                                      path, &error, progress);
    if (terminal)
        call.err << QStringLiteral("\r\033[K") << Qt::flush;
    if (!written) {
        call.err << error << Qt::endl;
        return 1;
    }
    call.out << QStringLiteral("Wrote %1 assignments to %2.").arg(report->recordCount()).arg(QDir::toNativeSeparators(path))
             << Qt::endl;
    return 0;
}

} // namespace

void addReportCommands(SubcommandRegistry &registry)
{
    registry.add({{QStringLiteral("report-xls")},
                  QStringLiteral("report-xls FILE"),
                  QStringLiteral("save the assignments report as an Excel 97-2003 workbook (.xls)"),
                  {}, 1, 1, writeReport});
}

} // namespace quorv::app
