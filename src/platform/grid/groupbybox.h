#pragma once

#include <QFrame>
#include <QPointer>

class QHBoxLayout;
class QMimeData;

namespace quorv::grid {

class DataGrid;

// The bar above a grid that shows by which columns its rows are grouped: one button per column,
// outermost first, which takes it out of the grouping; empty, it says that a header dragged onto
// it groups by that column, and takes the drop.
class GroupByBox : public QFrame
{
    Q_OBJECT

public:
    static const QString columnMimeType;

    GroupByBox(DataGrid *grid, QWidget *parent = nullptr);

    // A dragged column of the grid, and the column's name when data holds one of this grid's.
    static QMimeData *columnData(const DataGrid *grid, const QString &column);
    static QString droppedColumn(const DataGrid *grid, const QMimeData *data);

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void rebuild();

    QPointer<DataGrid> m_grid;
    QHBoxLayout *m_layout;
};

} // namespace quorv::grid
