#pragma once

#include "field.h"

#include <QBitArray>
#include <QByteArray>
#include <QVariantList>
#include <QVector>

#include <functional>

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

// The same, row by row without keeping them: fieldsRead is called once before the first row, then
// rowRead with each packed row (valid during the call), in the result's order. A callback that
// returns false stops the reading, and readResult returns false with error as it was left.
struct ResultReader
{
    std::function<void(const FieldDefs &fields)> fieldsRead;
    std::function<bool(const QByteArray &row)> rowRead;
};
bool readResult(Connection &connection, const QString &sql, const QVariantList &parameters,
                const ResultReader &reader, QString *error, const QBitArray &readOnDemand = {});

inline constexpr qsizetype readOnDemandThreshold = 256;

// A value in the form the engines store it: date/times as "YYYY-MM-DD HH:MM:SS" text.
QVariant toStorage(const QVariant &value);

} // namespace quorv::data
