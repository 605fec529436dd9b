#pragma once

#include "reportcolumns.h"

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
std::unique_ptr<data::Dataset> openReportColumns(data::Connection &connection, const QList<ReportColumn> &columns,
                                                 QString *error);

} // namespace quorv::content
