#pragma once

#include <QString>

#include <functional>
#include <optional>

namespace quorv::data {
class Connection;
}

namespace quorv::meetings {

// Meetings done and meetings in all, for a progress display.
using ExchangeProgress = std::function<void(qint64 done, qint64 total)>;

struct ExportResult
{
    int events = 0;        // events written
    int withoutStart = 0;  // meetings left out because they have no start, which an event needs
    int beyondLastYear = 0; // meetings left out because a time of theirs lies after the year 3000
};

// Writes every meeting of the database to an iCalendar file, whatever a calendar view shows: one
// event per meeting and per recurrence pattern; a deleted occurrence becomes an exception date of
// its pattern, a plain occurrence is already its pattern's. A meeting that came with a UID is
// written with it again (see importCalendar). An existing file is replaced only once the new one
// is complete. nullopt with the error when the file cannot be written.
std::optional<ExportResult> exportCalendar(data::Connection &connection, const QString &path, const ExchangeProgress &progress,
                                  QString *error);

// The PRODID of the files Quorv writes.
QString calendarProductId();

} // namespace quorv::meetings
