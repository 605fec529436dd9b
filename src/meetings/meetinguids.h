#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace quorv::data {
class Connection;
}

// The UIDs that imported events came with, kept beside their meetings (MEETING_UID): an export
// writes them again, an import that updates finds its meetings by them.
namespace quorv::meetings::meetinguids {

// Whether a UID is kept with its meeting and can be matched: not empty and within the column's bound.
bool isKept(const QString &uid);

// The UID of every meeting that has one, by meeting ID; nullopt with the error when it cannot be read.
std::optional<QHash<qint64, QString>> byMeeting(data::Connection &connection, QString *error);

// Keeps uids[i] for meetings[i]; an empty UID is skipped. False with the error when it cannot be stored.
bool record(data::Connection &connection, const QList<qint64> &meetings, const QStringList &uids, QString *error);

} // namespace quorv::meetings::meetinguids
