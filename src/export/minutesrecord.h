#pragma once

#include <QList>
#include <QVariant>
#include <QVariantHash>

namespace quorv::data {
class Connection;
}

namespace quorv::exporting {

// One meeting as its minutes document needs it: its row and its own participants and assignments,
// all read by the same meeting ID, lists in the order they were entered.
struct MinutesRecord
{
    QVariantHash meeting;             // MEETING columns by name; dates as QDateTime, nulls as null
    QList<QVariantHash> participants; // PARTICIPANT rows
    QList<QVariantHash> assignments;  // ASSIGNMENT rows

    // False with a message when the meeting does not exist or a query fails.
    static bool read(data::Connection &connection, const QVariant &meetingId, MinutesRecord *record, QString *error);

    // The name of a participant of this meeting; empty when the meeting has no such participant.
    QString participantName(const QVariant &participantId) const;
};

} // namespace quorv::exporting
