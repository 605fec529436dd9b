#pragma once

#include "reportcolumns.h"

#include <QList>
#include <QString>

#include <functional>

namespace quorv::data {
class Connection;
class Dataset;
} // namespace quorv::data

namespace quorv::content {

// The assignments report saved as an Excel 97-2003 workbook: the given columns under their
// captions, one line per report row in the given order, values in the spreadsheet's own types
// (dates as dates, the done flag as a boolean).
class ReportExport
{
public:
    // Called now and then while rows are written.
    using Progress = std::function<void(int written, int total)>;

    // The file name the report is written under: always with the extension .xls, which replaces
    // any other extension ("report.xlsx" → "report.xls") and is added when there is none. A date
    // at the end of the name is not an extension: "Report 14.12.2026" becomes "Report 14.12.2026.xls".
    static QString xlsPath(const QString &chosen);

    // The rows of the report as the grid lists them at first: newest meeting first; rows of the
    // same start by their assignment's key, so that every engine gives the same order.
    static QList<int> newestMeetingFirst(const data::Dataset &report);

    // Writes the rows of report (row indexes, in this order) to path. A column whose field the
    // report lacks is an error, as is a file that cannot be written; then nothing is written.
    // cutCells, when given, counts the cells whose text was longer than a cell holds and was cut.
    static bool write(const data::Dataset &report, const QList<ReportColumn> &columns, const QList<int> &rows,
                      const QString &path, QString *error, const Progress &progress = {}, int *cutCells = nullptr);

    // The whole report read straight from the database, newest meeting first, each row written as
    // it is read and none kept: what quorv report-xls writes. rowCount tells how many were written.
    static bool writeFromDatabase(data::Connection &connection, const QList<ReportColumn> &columns, const QString &path,
                                  QString *error, const Progress &progress = {}, int *cutCells = nullptr,
                                  int *rowCount = nullptr);

    static QString sheetName();
};

} // namespace quorv::content
