#pragma once

#include "field.h"

#include <QBitArray>
#include <QByteArray>
#include <QVariantList>
#include <QVector>

namespace quorv::data {

class Connection;

struct LoadedResult
{
    FieldDefs fields; // names as the engine reports them, types as far as it tells
    QVector<QByteArray> rows;
};

// Runs a SELECT and keeps every row packed. On SQLite it reads through the C interface so that a
// large result costs little more than the engine's own work. Texts longer than
// readOnDemandThreshold bytes in the columns set in readOnDemand are left in the database
// (PackedRowWriter::addReadOnDemand).
bool loadResult(Connection &connection, const QString &sql, const QVariantList &parameters,
                LoadedResult &result, QString *error, const QBitArray &readOnDemand = {});

inline constexpr qsizetype readOnDemandThreshold = 256;

// A value in the form the engines store it: date/times as "YYYY-MM-DD HH:MM:SS" text.
QVariant toStorage(const QVariant &value);

} // namespace quorv::data
