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

class GroupRowsProxy;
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
    // The filter in words, as the grid shows its values: "Executor's name equals Boris and Note is blank".
    QString filterDescription() const;
    // A bar for below the grid that shows an active filter in words, with a button that clears
    // it; hidden while nothing is filtered. The caller places it.
    QWidget *createFilterBar(QWidget *parent);
    // The text a cell is filtered by (its stored value as text).
    QString filterText(int datasetRow, int column) const;
    // Rows grow to show the whole text of their cells. Only the rows in sight are measured (again
    // when the view scrolls, resizes or their text changes): measuring thousands of wrapped texts
    // whenever a meeting is clicked would take the better part of a second.
    void setRowsFitText(bool fit);
    void setAcceptsRowDrops(bool accepts) { setAcceptDrops(accepts); }

    // Grouping by columns' values, offered in the header's menu and by dragging a header onto the
    // grid's group-by box (createGroupByBox). Group rows are drawn across the grid, with the
    // column's caption, the value and the number of rows; a click or Left/Right opens and closes them.
    void setGroupable(bool groupable) { m_groupable = groupable; }
    bool isGroupable() const { return m_groupable; }
    // The grid columns grouped by, outermost first, by name; unknown names are left out.
    QStringList groupColumns() const;
    void setGroupColumns(const QStringList &names);
    bool isGroupRow(int viewRow) const;
    // The text a group row shows: "Subject: Budget (3)".
    QString groupRowText(int viewRow) const;
    // Every dataset row that passes the filter, in the order shown, those of closed groups included.
    QList<int> datasetRowsInOrder() const;
    // A bar for above the grid that shows the grouping and takes dragged headers; the caller
    // places it.
    QWidget *createGroupByBox(QWidget *parent);

    int datasetRow(int viewRow) const;
    int viewRow(int datasetRow) const;
    // The dataset rows of the selected rows, in the order shown.
    QList<int> selectedDatasetRows() const;
    // Moves to the first editable cell of the dataset's current row and opens its editor: a new row
    // starts at its first cell.
    void editCurrentRow();
    using QTableView::edit;
    // A cell's editor is open.
    bool isEditingCell() const { return state() == EditingState; }
    // Hands what is typed in an open cell to the dataset, as leaving the cell would, and closes
    // the cell's editor: true when nothing was open or the dataset took the value; false when it
    // refused it (the editor stays open, the refusal told).
    bool commitOpenEditor();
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
    // A cell's editor opened: something may be typed that is not in the dataset yet.
    void editorOpened();
    void filterChanged();
    void groupingChanged();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool edit(const QModelIndex &index, EditTrigger trigger, QEvent *event) override;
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
    void applyGrouping(const QStringList &names);
    void paintGroupRows(QPainter &painter, const QRect &area);
    void addFilterEntries(QMenu *menu, int column);
    void followViewRow(const QModelIndex &current);
    void followDatasetRow(int row);
    QModelIndex viewIndex(int datasetRow, int column) const;

    // The window may free its queries before its grids.
    QPointer<data::Dataset> m_dataset;
    data::DatasetModel *m_datasetModel;
    GridColumnsModel *m_columns;
    QSortFilterProxyModel *m_sorted;
    GroupRowsProxy *m_grouped;
    RowNumberProxy *m_numbered;
    bool m_groupable = false;
    QStringList m_groupNames;
    QPoint m_headerPress{-1, -1}; // where a header drag may begin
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
