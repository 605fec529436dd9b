#pragma once

#include "gridcolumnsmodel.h"
#include "gridfilter.h"
#include "platform/data/dataset.h"

#include <QPointer>
#include <QTableView>
#include <QVariantList>

#include <optional>

class QMenu;
class QMimeData;
class QSortFilterProxyModel;
class QTimer;

namespace quorv::data {
class DatasetModel;
} // namespace quorv::data

namespace quorv::grid {

class RowNumberProxy;

// Rows dragged out of a grid: which grid of which process, and the (whole-number) keys of its rows.
struct DraggedRows
{
    qint64 process = 0;
    quintptr grid = 0;
    QString gridName;
    QVariantList keys;

    // Read from a drop's data; nothing when it holds no grid rows.
    static std::optional<DraggedRows> from(const QMimeData *data);
};

// A table view over a dataset that behaves as a data-aware grid: a cell edited and closed with
// Enter or Tab stores its row, Esc drops what was typed in it; the view's current row and the
// dataset's current row follow each other (leaving a row stores it, and a row that cannot be
// stored keeps the grid on it); a click on a header sorts when sorting is on, and the row-number
// columns count 1..n from the top whatever the order. Rows can be dragged out (their keys travel
// with the grid's identity) and dropped rows of other grids offered to the window.
class DataGrid : public QTableView
{
    Q_OBJECT

public:
    static const QString rowsMimeType;

    DataGrid(data::Dataset *dataset, const QList<GridColumn> &columns, QWidget *parent = nullptr);

    data::Dataset *dataset() const { return m_dataset; }
    GridColumnsModel *columnsModel() const { return m_columns; }
    // The model of the dataset's own columns, for look-ups and suggestions over this grid's rows.
    data::DatasetModel *datasetModel() const { return m_datasetModel; }

    void setSortable(bool sortable);
    // The header's menu also offers filtering by a column's values (all, blanks, non-blanks, or one
    // of the values the column holds).
    void setFilterable(bool filterable) { m_filterable = filterable; }
    const GridFilter &filter() const { return m_filter; }
    // Shows only the rows that pass; conditions on columns the grid lacks pass every row.
    void setFilter(const GridFilter &filter);
    // The text a cell is filtered by (its stored value as text).
    QString filterText(int datasetRow, int column) const;
    // Rows grow to show the whole text of their cells. Only the rows in sight are measured (again
    // when the view scrolls, resizes or their text changes): measuring thousands of wrapped texts
    // whenever a meeting is clicked would take the better part of a second.
    void setRowsFitText(bool fit);
    void setAcceptsRowDrops(bool accepts) { setAcceptDrops(accepts); }

    int datasetRow(int viewRow) const;
    int viewRow(int datasetRow) const;
    // The dataset rows of the selected rows, in the order shown.
    QList<int> selectedDatasetRows() const;
    // Moves to the first editable cell of the dataset's current row and opens its editor: a new row
    // starts at its first cell.
    void editCurrentRow();
    // The view's column of a grid column by its name.
    int columnOf(const QString &name) const { return m_columns->columnOf(name); }
    // The header's menu for a column: sorting (when the grid sorts) and fitting widths, in the
    // strings store's wording. The caller owns it.
    QMenu *createHeaderMenu(int column);

Q_SIGNALS:
    void dragStarted();
    void dragEnded();
    void rowsDropped(const quorv::grid::DraggedRows &rows);
    // Insert pressed in the grid: the window starts a new row through its command.
    void insertRequested();
    void filterChanged();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void commitData(QWidget *editor) override;
    void closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint) override;
    void startDrag(Qt::DropActions supportedActions) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    // An empty grid says so in its first row's place.
    void paintEvent(QPaintEvent *event) override;

private:
    void fitVisibleRows();
    void addFilterEntries(QMenu *menu, int column);
    void followViewRow(const QModelIndex &current);
    void followDatasetRow(int row);
    QModelIndex viewIndex(int datasetRow, int column) const;

    // The window may free its queries before its grids.
    QPointer<data::Dataset> m_dataset;
    data::DatasetModel *m_datasetModel;
    GridColumnsModel *m_columns;
    QSortFilterProxyModel *m_sorted;
    RowNumberProxy *m_numbered;
    GridFilter m_filter;
    bool m_filterable = false;
    bool m_following = false;
    bool m_reshaping = false;
    QTimer *m_fitTimer = nullptr; // set while rows fit their text
    bool m_commitRefused = false; // the dataset refused the value of the editor being closed
    QPointer<QWidget> m_refusedEditor;
    QVariant m_refusedValue;
};

} // namespace quorv::grid

Q_DECLARE_METATYPE(quorv::grid::DraggedRows)
