#pragma once

#include "platform/data/connection.h"

#include <functional>

namespace quorv::db {

// Progress of a copy: the table being copied, rows copied of it so far and its row count.
using CopyProgress = std::function<void(const QString &table, qint64 done, qint64 total)>;

// Copies every row of the five tables and of the UID table from source into target with the same
// keys, in one transaction on the target, and carries each counter's high-water mark over so that
// keys of deleted rows are never handed out again. The target must hold no meeting data; an empty
// database gets the schema first. Either engine may be on either side.
bool copyDatabase(data::Connection &source, data::Connection &target, const CopyProgress &progress, QString *error);

} // namespace quorv::db
