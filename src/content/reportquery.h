#pragma once

#include "reportcolumns.h"

#include "platform/data/field.h"

#include <QString>

#include <memory>

namespace quorv::data {
class Connection;
class Dataset;
} // namespace quorv::data

namespace quorv::content {

// The report query's rows with only the fields that the given columns show, the meeting's START
// and the assignment's key K: the rows to export without a window. The full query also carries
// every meeting's agenda and minutes, which for years of meetings take more memory than the
// export needs. Null with a message when the query fails.
// That query's text, newest meeting first (rows of one start by their key), and its fields, for
// reading its rows one by one. False with a message when a column names no field of the report.
struct ReportColumnsQuery
{
    QString sql;
    data::FieldDefs fields;
};
bool reportColumnsQuery(const QList<ReportColumn> &columns, ReportColumnsQuery *query, QString *error);

std::unique_ptr<data::Dataset> openReportColumns(data::Connection &connection, const QList<ReportColumn> &columns,
                                                 QString *error);

} // namespace quorv::content
