/*
 * Keeps a grid filter as a list of column conditions, one per column name, and writes it to and
 * reads it from a byte stream. toStream writes a fixed header line followed by compact JSON: an
 * array of objects, each with a column, a kind and values. fromStream checks the size and the
 * header before parsing. It rejects the whole stream on any bad entry rather than keeping part of
 * it.
 */
#include "gridfilter.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace quorv::grid {

namespace {

const QByteArray streamMagic = QByteArrayLiteral("QuorvGridFilter 1\n");
// A filter is a few conditions; a file far larger than that is not one of ours.
constexpr qsizetype largestStream = 1 << 20;

// kindOf reads back exactly these names, so the two must change together or stored filters stop
// loading.
QString kindName(ColumnCondition::Kind kind)
{
    switch (kind) {
    case ColumnCondition::Kind::Blanks:
        return QStringLiteral("blanks");
    case ColumnCondition::Kind::NonBlanks:
        return QStringLiteral("nonblanks");
    case ColumnCondition::Kind::Values:
        break;
    }
    return QStringLiteral("values");
}

std::optional<ColumnCondition::Kind> kindOf(const QString &name)
{
    if (name == QLatin1String("values"))
        return ColumnCondition::Kind::Values;
    if (name == QLatin1String("blanks"))
        return ColumnCondition::Kind::Blanks;
    if (name == QLatin1String("nonblanks"))
        return ColumnCondition::Kind::NonBlanks;
    return std::nullopt;
}

} // namespace

// For Values the match is exact and case-sensitive: an empty list matches no cell, and an empty
// string in the list matches blank cells.
bool ColumnCondition::holds(const QString &cellText) const
{
    switch (kind) {
    case Kind::Blanks:
        return cellText.isEmpty();
    case Kind::NonBlanks:
        return !cellText.isEmpty();
    case Kind::Values:
        break;
    }
    return values.contains(cellText);
}

std::optional<ColumnCondition> GridFilter::condition(const QString &column) const
{
    for (const ColumnCondition &condition : m_conditions)
        if (condition.column == column)
            return condition;
    return std::nullopt;
}

// Clearing first keeps one condition per column; the new one goes to the end, so the order of
// conditions() follows when each column was last set.
void GridFilter::setCondition(const ColumnCondition &condition)
{
    clearCondition(condition.column);
    m_conditions.append(condition);
}

void GridFilter::clearCondition(const QString &column)
{
    m_conditions.removeIf([&column](const ColumnCondition &condition) { return condition.column == column; });
}

QByteArray GridFilter::toStream() const
{
    QJsonArray conditions;
    for (const ColumnCondition &condition : m_conditions) {
        QJsonObject object;
        object[QStringLiteral("column")] = condition.column;
        object[QStringLiteral("kind")] = kindName(condition.kind);
        object[QStringLiteral("values")] = QJsonArray::fromStringList(condition.values);
        conditions.append(object);
    }
    return streamMagic + QJsonDocument(conditions).toJson(QJsonDocument::Compact);
}

std::optional<GridFilter> GridFilter::fromStream(const QByteArray &stream)
{
    if (stream.size() > largestStream || !stream.startsWith(streamMagic))
        return std::nullopt;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(stream.mid(streamMagic.size()), &error);
    if (error.error != QJsonParseError::NoError || !document.isArray())
        return std::nullopt;
    GridFilter filter;
    for (const QJsonValue &value : document.array()) {
        // An element that is not an object reads as an empty object, and its empty column rejects
        // the stream below.
        const QJsonObject object = value.toObject();
        const std::optional<ColumnCondition::Kind> kind = kindOf(object.value(QStringLiteral("kind")).toString());
        const QString column = object.value(QStringLiteral("column")).toString();
        // values must be an array even for Blanks and NonBlanks, because toStream always writes
        // one.
        if (!kind || column.isEmpty() || !object.value(QStringLiteral("values")).isArray())
            return std::nullopt;
        ColumnCondition condition{column, *kind, {}};
        for (const QJsonValue &text : object.value(QStringLiteral("values")).toArray()) {
            if (!text.isString())
                return std::nullopt;
            condition.values << text.toString();
        }
        // Because this goes through setCondition, a column listed twice keeps only its last entry.
        filter.setCondition(condition);
    }
    return filter;
}

} // namespace quorv::grid
