#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

namespace quorv::grid {

// What a grid's rows are filtered by: per column (by its name) the values a row may hold there, or
// only empty or only non-empty cells; a row is shown when every column's condition holds.
struct ColumnCondition
{
    enum class Kind
    {
        Values,    // the cell's text is one of values
        Blanks,    // the cell is empty
        NonBlanks, // the cell is not empty
    };
    QString column;
    Kind kind = Kind::Values;
    QList<QString> values;

    bool holds(const QString &cellText) const;
    friend bool operator==(const ColumnCondition &, const ColumnCondition &) = default;
};

class GridFilter
{
public:
    bool isEmpty() const { return m_conditions.isEmpty(); }
    const QList<ColumnCondition> &conditions() const { return m_conditions; }
    // The column's condition, if it has one.
    std::optional<ColumnCondition> condition(const QString &column) const;
    // Sets the column's condition, replacing its earlier one.
    void setCondition(const ColumnCondition &condition);
    void clearCondition(const QString &column);

    // The filter as it is stored (in a settings file or the document area) and read back. A stream
    // that is damaged, of another version or too large gives nothing.
    QByteArray toStream() const;
    static std::optional<GridFilter> fromStream(const QByteArray &stream);

    friend bool operator==(const GridFilter &, const GridFilter &) = default;

private:
    QList<ColumnCondition> m_conditions;
};

} // namespace quorv::grid
