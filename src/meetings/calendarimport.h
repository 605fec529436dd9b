#pragma once

#include "calendarexport.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace quorv::data {
class Connection;
}

namespace quorv::meetings {

// What an import does with an event whose UID a meeting imported before came with.
enum class ImportMode {
    Add,    // every event becomes a new meeting: importing a file twice gives its meetings twice
    Update, // the meetings with the event's UID are updated from it; the other events are added
};

struct ImportResult
{
    int meetings = 0;   // new MEETING rows
    int updated = 0;    // meetings updated from an event with their UID
    int roomsAdded = 0; // rooms the file names that the database did not have
    // What of the file's events could not be kept as it was, each with its line: a second alarm,
    // an unknown time zone, a rule that names no day (kept as a single meeting at its start).
    QStringList notices;
};

// Adds the events of an iCalendar file as meetings, or with ImportMode::Update updates the meetings
// imported before with the same UID (see MeetingUpdater) and adds the rest. A new meeting keeps its
// event's UID, which its export writes again; a UID that a file repeats is kept by its first
// event, and an update refuses it, as it refuses a UID too long to keep. A room the file names is
// found by RESOURCE_NAME and added when missing. The import is one transaction: if any event
// cannot be read or stored, nothing of the file stays in the database. progress reports bytes of
// the file read.
std::optional<ImportResult> importCalendar(data::Connection &connection, const QString &path, ImportMode mode,
                                           const ExchangeProgress &progress, QString *error);

} // namespace quorv::meetings
