#pragma once

#include "calendarexport.h"

#include <QString>

#include <optional>

namespace quorv::data {
class Connection;
}

namespace quorv::meetings {

struct ImportResult
{
    int meetings = 0;   // new MEETING rows
    int roomsAdded = 0; // rooms the file names that the database did not have
};

// Adds every event of an iCalendar file as a new meeting; existing meetings are neither matched nor
// replaced. A room the file names is found by RESOURCE_NAME and added when missing. The import is
// one transaction: if any event cannot be read or stored, nothing of the file stays in the database.
// progress reports bytes of the file read.
std::optional<ImportResult> importCalendar(data::Connection &connection, const QString &path,
                                           const ExchangeProgress &progress, QString *error);

} // namespace quorv::meetings
