#pragma once

#include <QAbstractTableModel>
#include <QColor>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>

#include <functional>

namespace quorv::grid {

// A grid column: a field of the data source by name, or the row number (no field; the number
// itself is drawn by RowNumberProxy, which knows the display order).
struct GridColumn
{
    QString name;    // the column's own name ("vParticipantsName")
    QString field;   // the source field; empty for the row number
    QString caption; // the header text
    bool visible = true;
};

// The columns of a grid view over a table model whose header names its fields (a DatasetModel):
// a column per GridColumn in the given order, each bound to its field by name, so the view does
// not depend on the order or case of the query's columns. Rows are the source's rows one to one;
// edits go to the source.
class GridColumnsModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    GridColumnsModel(QAbstractItemModel *source, const QList<GridColumn> &columns, QObject *parent = nullptr);

    QAbstractItemModel *sourceModel() const { return m_source; }
    const QList<GridColumn> &columns() const { return m_columns; }
    int columnOf(const QString &name) const;
    void setCaption(const QString &name, const QString &caption);
    // The source column behind a grid column, -1 for the row number or a field the source lacks.
    int sourceColumn(int column) const;
    bool isRowNumber(int column) const { return column >= 0 && column < m_columns.size() && m_columns.at(column).field.isEmpty(); }

    // A column shown as a check box: 1 (or the text "Y") is ticked, 0 or empty cleared; with grayed,
    // -1 shows grayed.
    // A click stores 1 or 0.
    void setCheckColumn(const QString &name, bool grayed);
    bool isCheckColumn(int column) const { return m_checkColumns.contains(column); }
    // The text colour of a row (by the source's row), or an invalid colour for the normal one.
    using RowColouring = std::function<QColor(int row)>;
    // How rows are coloured (selected rows keep the selection's colours).
    void setRowColouring(RowColouring colouring) { m_rowColouring = std::move(colouring); }
    // Rows whose column holds the value are drawn in the colour.
    void setRowColour(const QString &column, const QVariant &value, const QColor &colour);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    // The source's pending row is stored or dropped: a view's Enter and Esc reach the data.
    bool submit() override;
    void revert() override;

private:
    void bindFields();
    QModelIndex sourceIndex(const QModelIndex &index) const;

    QPointer<QAbstractItemModel> m_source;
    QList<GridColumn> m_columns;
    QList<int> m_sourceColumns;
    QHash<int, bool> m_checkColumns; // column -> shows the grayed state
    RowColouring m_rowColouring;
};

} // namespace quorv::grid
