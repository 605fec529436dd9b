#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <QPointer>
#include <QString>

namespace quorv::grid {

// A grid column: a field of the data source by name, or the row number.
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

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    void bindFields();
    // Rows below an inserted or removed row change their number.
    void renumberFrom(int row);
    QModelIndex sourceIndex(const QModelIndex &index) const;

    QPointer<QAbstractItemModel> m_source;
    QList<GridColumn> m_columns;
    QList<int> m_sourceColumns;
};

} // namespace quorv::grid
