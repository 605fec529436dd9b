/*
 * A table view over a dataset, fed through a chain of models: DatasetModel, then GridColumnsModel
 * for the grid's columns, then SortFilterProxy for filtering and sorting, then GroupRowsProxy for
 * group rows, then RowNumberProxy for row numbers. The view sees only the last model; datasetRow
 * and viewIndex map between view rows and dataset rows across the whole chain. The view's current
 * row and the dataset's current row are kept in step, with m_following stopping echoes and
 * m_reshaping ignoring moves the view makes by itself. The grid also builds header menus for
 * sorting, column fitting, grouping and filtering, and lets a header be dragged out to the
 * group-by box. Editing keeps a value the dataset refused in its open editor. Rows are dragged and
 * dropped under the grid's own MIME type.
 */
#include "datagrid.h"

#include "griddelegates.h"
#include "filterbar.h"
#include "groupbybox.h"
#include "grouprowsproxy.h"
#include "rownumberproxy.h"
#include "platform/data/dataset.h"
#include "platform/data/datasetmodel.h"
#include "platform/strings/boundtext.h"
#include "platform/strings/stringsstore.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDataStream>
#include <QDrag>
#include <QDragEnterEvent>
#include <QHash>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMap>
#include <QMenu>
#include <QMetaProperty>
#include <QMouseEvent>
#include <QMimeData>
#include <QPainter>
#include <QScrollBar>
#include <QScopedValueRollback>
#include <QStyleOption>
#include <QSortFilterProxyModel>
#include <QStyledItemDelegate>
#include <QTimer>

#include <utility>

namespace quorv::grid {

// startDrag writes this format and DraggedRows::from reads it back.
const QString DataGrid::rowsMimeType = QStringLiteral("application/x-quorv-grid-rows");

// Fields are read in the order startDrag writes them: process id, grid address, grid name, key
// count, then the keys. Data without the format gives nullopt.
std::optional<DraggedRows> DraggedRows::from(const QMimeData *data)
{
    if (!data || !data->hasFormat(DataGrid::rowsMimeType))
        return std::nullopt;
    // Another program may put anything under this type: the keys are whole numbers, and their count
    // must fit the bytes that hold them before anything is allocated for them.
    const QByteArray payload = data->data(DataGrid::rowsMimeType);
    QDataStream in(payload);
    DraggedRows rows;
    quint64 grid = 0;
    quint32 count = 0;
    in >> rows.process >> grid >> rows.gridName >> count;
    // Each key takes 8 bytes, so a 100-byte payload allows at most 12 keys. A larger count is
    // refused before any key is read.
    if (in.status() != QDataStream::Ok || count > quint64(payload.size()) / sizeof(qint64))
        return std::nullopt;
    for (quint32 i = 0; i < count; ++i) {
        qint64 key = 0;
        in >> key;
        rows.keys << key;
    }
    // A payload that ends before count keys leaves the stream not Ok, and the whole drop is
    // refused.
    if (in.status() != QDataStream::Ok)
        return std::nullopt;
    // The grid address travels as 64 bits and is narrowed to quintptr here.
    rows.grid = quintptr(grid);
    return rows;
}

namespace {

// Sorting, and the rows the grid's filter lets through. A sort reads each row's value of the sorted
// column once, rather than twice per comparison: a report of 100,000 rows sorts in a fraction of
// the time, and the values compare as QSortFilterProxyModel compares them.
class SortFilterProxy : public QSortFilterProxyModel
{
public:
    using Acceptor = std::function<bool(int sourceRow)>;
    // The acceptor receives a source row and decides whether the filter lets it through.
    SortFilterProxy(Acceptor acceptor, QObject *parent) : QSortFilterProxyModel(parent), m_accepts(std::move(acceptor)) {}
    // Exposes the protected invalidateFilter, so the grid can refilter after its filter changes.
    void refilter() { invalidateFilter(); }

    void setSourceModel(QAbstractItemModel *source) override
    {
        // Connected before the proxy's own handlers run: the keys are dropped before it sorts again.
        if (sourceModel())
            disconnect(sourceModel(), nullptr, this, nullptr);
        if (source) {
            const auto forget = [this] { m_keysColumn = -1; };
            connect(source, &QAbstractItemModel::modelAboutToBeReset, this, forget);
            connect(source, &QAbstractItemModel::rowsAboutToBeInserted, this, forget);
            connect(source, &QAbstractItemModel::rowsAboutToBeRemoved, this, forget);
            connect(source, &QAbstractItemModel::rowsAboutToBeMoved, this, forget);
            connect(source, &QAbstractItemModel::columnsAboutToBeInserted, this, forget);
            connect(source, &QAbstractItemModel::columnsAboutToBeRemoved, this, forget);
            connect(source, &QAbstractItemModel::columnsAboutToBeMoved, this, forget);
            connect(source, &QAbstractItemModel::layoutAboutToBeChanged, this, forget);
            connect(source, &QAbstractItemModel::dataChanged, this, forget);
        }
        // A new source never inherits keys read from the old one.
        m_keysColumn = -1;
        QSortFilterProxyModel::setSourceModel(source);
    }

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &) const override { return m_accepts(sourceRow); }

    // The first comparison in a column and role reads that column once for every source row. Later
    // comparisons only index the cache by source row. With 100,000 rows that is 100,000 data()
    // calls in total, instead of two per comparison.
    bool lessThan(const QModelIndex &left, const QModelIndex &right) const override
    {
        // Child rows, and pairs from different columns, use the base comparison.
        if (left.parent().isValid() || left.column() != right.column())
            return QSortFilterProxyModel::lessThan(left, right);
        if (m_keysColumn != left.column() || m_keysRole != sortRole()) {
            const int rows = sourceModel()->rowCount();
            m_keys.resize(rows);
            for (int row = 0; row < rows; ++row)
                m_keys[row] = sourceModel()->index(row, left.column()).data(sortRole());
            m_keysColumn = left.column();
            m_keysRole = sortRole();
        }
        // A row past the cached range uses the base comparison rather than reading out of bounds.
        if (left.row() >= m_keys.size() || right.row() >= m_keys.size())
            return QSortFilterProxyModel::lessThan(left, right);
        const QVariant &a = m_keys.at(left.row());
        const QVariant &b = m_keys.at(right.row());
        // The comparison QSortFilterProxyModel makes of two values.
        if (a.metaType().id() == QMetaType::UnknownType)
            return false;
        if (b.metaType().id() == QMetaType::UnknownType)
            return true;
        // Strings honour the proxy's locale-aware and case-sensitivity settings. Other types use
        // QVariant::compare.
        if (a.metaType().id() == QMetaType::QString) {
            const QString x = a.toString();
            return isSortLocaleAware() ? x.localeAwareCompare(b.toString()) < 0
                                       : x.compare(b.toString(), sortCaseSensitivity()) < 0;
        }
        return QVariant::compare(a, b) == QPartialOrdering::Less;
    }

private:
    Acceptor m_accepts;
    // An entry holds the sortRole value of source row i in column m_keysColumn.
    mutable QList<QVariant> m_keys; // by source row, of m_keysColumn in m_keysRole
    // -1 means no cache. The forget connections reset it on any source change so stale keys are
    // never compared.
    mutable int m_keysColumn = -1;
    mutable int m_keysRole = -1;
};

} // namespace

DataGrid::DataGrid(data::Dataset *dataset, const QList<GridColumn> &columns, QWidget *parent)
    : QTableView(parent), m_dataset(dataset), m_datasetModel(new data::DatasetModel(dataset, this)),
      m_columns(new GridColumnsModel(m_datasetModel, columns, this)),
      m_sorted(new SortFilterProxy(
          [this](int row) {
              // A row passes only if every condition holds. Conditions naming a column the grid
              // lacks are ignored, and an empty filter passes every row.
              for (const ColumnCondition &condition : m_filter.conditions())
                  if (const int column = m_columns->columnOf(condition.column);
                      column >= 0 && !condition.holds(filterText(row, column)))
                      return false;
              return true;
          },
          this)),
      m_grouped(new GroupRowsProxy(this)), m_numbered(new RowNumberProxy(this))
{
    // Registered so DraggedRows can travel in a QVariant or a queued signal.
    qRegisterMetaType<DraggedRows>();
    m_sorted->setSourceModel(m_columns);
    // Sorting uses stored values, not displayed text, so numbers and dates order by value.
    m_sorted->setSortRole(Qt::EditRole);
    // Rows stay where they are while being typed into; a click on a header sorts again.
    m_sorted->setDynamicSortFilter(false);
    // The row-number columns are handed to RowNumberProxy, which fills them in.
    QList<int> numbers;
    for (int i = 0; i < columns.size(); ++i)
        if (m_columns->isRowNumber(i))
            numbers << i;
    m_numbered->setNumberColumns(numbers);
    // Rows fall into one group when the grid shows their values alike.
    m_grouped->setDisplayText([this](int column, const QVariant &value) {
        QAbstractItemDelegate *delegate = itemDelegateForColumn(column);
        // A column's own delegate wins; otherwise the grid's delegate is used, and a non-styled
        // delegate falls back to the value's plain text.
        auto *styled = qobject_cast<QStyledItemDelegate *>(delegate ? delegate : itemDelegate());
        return styled ? styled->displayText(value, locale()) : value.toString();
    });
    // The models are chained bottom-up; the view is set only once the whole chain exists.
    m_grouped->setSourceModel(m_sorted);
    m_numbered->setSourceModel(m_grouped);
    setModel(m_numbered);

    setShowGrid(false);
    verticalHeader()->hide();
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                    | QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    QHeaderView *header = horizontalHeader();
    // Every section stretches to share the width until a column is fitted from the menu.
    header->setSectionResizeMode(QHeaderView::Stretch);
    header->setContextMenuPolicy(Qt::CustomContextMenu);
    // Groups follow the order of a sorted column they group by.
    connect(header, &QHeaderView::sortIndicatorChanged, this, [this] { applyGrouping(m_groupNames); });
    // The header viewport's mouse events pass through eventFilter, which turns a vertical header
    // drag into a group-by drag.
    header->viewport()->installEventFilter(this);
    connect(header, &QHeaderView::customContextMenuRequested, this, [this, header](const QPoint &at) {
        QMenu *menu = createHeaderMenu(header->logicalIndexAt(at));
        // Each request builds a fresh menu that deletes itself when closed.
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(header->mapToGlobal(at));
    });
    // The empty grid's text is drawn in the store's wording, dates in its language's form.
    setLocale(strings::StringsStore::instance().locale());
    connect(&strings::StringsStore::instance(), &strings::StringsStore::changed, this, [this] {
        setLocale(strings::StringsStore::instance().locale());
        viewport()->update();
    });
    // Row-number columns are fixed at 30 px, so they do not stretch with the others.
    for (int i = 0; i < columns.size(); ++i) {
        setColumnHidden(i, !columns.at(i).visible);
        if (m_columns->isRowNumber(i)) {
            header->setSectionResizeMode(i, QHeaderView::Fixed);
            header->resizeSection(i, 30);
        }
    }

    // A view submits its model whenever its current row changes, also when it only follows the
    // dataset to a new row; the dataset itself stores a row when the user leaves it.
    disconnect(selectionModel(), SIGNAL(currentRowChanged(QModelIndex,QModelIndex)), model(), SLOT(submit()));
    // The view's current row is pushed to the dataset through followViewRow.
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) { followViewRow(current); });
    // The dataset's current row is pulled back into the view through followDatasetRow.
    connect(dataset, &data::Dataset::currentRowChanged, this, &DataGrid::followDatasetRow);
    // While rows come, go or move, the view moves its current row by itself; that is not the user
    // choosing a row, and the dataset's row is shown again afterwards.
    const auto reshaping = [this] { m_reshaping = true; };
    // Once the shape change is done, the dataset's row is made current again and visible row
    // heights are refitted.
    const auto reshaped = [this] {
        m_reshaping = false;
        followDatasetRow(m_dataset ? m_dataset->currentRow() : -1);
        fitVisibleRows();
    };
    connect(m_numbered, &QAbstractItemModel::rowsAboutToBeInserted, this, reshaping);
    connect(m_numbered, &QAbstractItemModel::rowsAboutToBeRemoved, this, reshaping);
    connect(m_numbered, &QAbstractItemModel::modelAboutToBeReset, this, reshaping);
    connect(m_numbered, &QAbstractItemModel::layoutAboutToBeChanged, this, reshaping);
    connect(m_numbered, &QAbstractItemModel::rowsInserted, this, reshaped);
    connect(m_numbered, &QAbstractItemModel::rowsRemoved, this, reshaped);
    connect(m_numbered, &QAbstractItemModel::modelReset, this, reshaped);
    connect(m_numbered, &QAbstractItemModel::layoutChanged, this, reshaped);
}

QMenu *DataGrid::createHeaderMenu(int column)
{
    // Each action's object name is its string identity, and its text comes from the strings store.
    auto *menu = new QMenu(this);
    const auto action = [menu](const char *identity) {
        QAction *entry = menu->addAction(strings::text(QString::fromLatin1(identity)));
        entry->setObjectName(QString::fromLatin1(identity));
        return entry;
    };
    QHeaderView *header = horizontalHeader();
    // Sort entries appear only when sorting is on and the click was on a data column, not a
    // row-number column or outside the sections.
    if (isSortingEnabled() && column >= 0 && !m_columns->isRowNumber(column)) {
        connect(action("cxSGridSortColumnAsc"), &QAction::triggered, this,
                [this, column] { sortByColumn(column, Qt::AscendingOrder); });
        connect(action("cxSGridSortColumnDesc"), &QAction::triggered, this,
                [this, column] { sortByColumn(column, Qt::DescendingOrder); });
        QAction *clear = action("cxSGridClearSorting");
        // Clear sorting is disabled when no section shows a sort indicator.
        clear->setEnabled(header->sortIndicatorSection() >= 0);
        connect(clear, &QAction::triggered, this, [this, header] {
            // An indicator of -1 and sort(-1) return the rows to the source order.
            header->setSortIndicator(-1, Qt::AscendingOrder);
            m_sorted->sort(-1);
        });
        menu->addSeparator();
    }
    // A stretched header fits its widths by itself; fitting then means giving each column the
    // width its texts need, as an interactive header does.
    const auto fit = [this, header](int section) {
        header->setSectionResizeMode(section, QHeaderView::Interactive);
        resizeColumnToContents(section);
    };
    if (column >= 0 && !m_columns->isRowNumber(column))
        connect(action("cxSGridBestFit"), &QAction::triggered, this, [fit, column] { fit(column); });
    // Fitting all columns skips hidden and row-number columns.
    connect(action("cxSGridBestFitAllColumns"), &QAction::triggered, this, [this, fit] {
        for (int section = 0; section < model()->columnCount(); ++section)
            if (!isColumnHidden(section) && !m_columns->isRowNumber(section))
                fit(section);
    });
    if (m_groupable && column >= 0 && !m_columns->isRowNumber(column)) {
        menu->addSeparator();
        const QString name = m_columns->columns().at(column).name;
        // The entry toggles: a column already grouped by offers removal, any other column offers
        // grouping.
        if (m_groupNames.contains(name))
            connect(action("cxSGridRemoveThisGroupItem"), &QAction::triggered, this, [this, name] {
                QStringList names = m_groupNames;
                names.removeAll(name);
                setGroupColumns(names);
            });
        else
            connect(action("cxSGridGroupByThisField"), &QAction::triggered, this,
                    [this, name] { setGroupColumns(m_groupNames + QStringList{name}); });
        QAction *clear = action("cxSGridClearGrouping");
        clear->setEnabled(!m_groupNames.isEmpty());
        connect(clear, &QAction::triggered, this, [this] { setGroupColumns({}); });
    }
    if (m_filterable && column >= 0 && !m_columns->isRowNumber(column)) {
        menu->addSeparator();
        addFilterEntries(menu, column);
    }
    strings::followStore(menu, strings::StringsStore::instance());
    return menu;
}

QString DataGrid::filterText(int datasetRow, int column) const
{
    // The dataset row indexes GridColumnsModel directly, since it is the sorted proxy's source.
    // The stored value is compared as text.
    return m_columns->index(datasetRow, column).data(Qt::EditRole).toString();
}

void DataGrid::setFilter(const GridFilter &filter)
{
    // An equal filter neither refilters nor emits filterChanged.
    if (filter == m_filter)
        return;
    m_filter = filter;
    static_cast<SortFilterProxy *>(m_sorted)->refilter();
    Q_EMIT filterChanged();
}

QString DataGrid::filterDescription() const
{
    QStringList parts;
    // Each condition becomes a phrase such as "City = Paris" or "Age in list (1, 2)", using the
    // store's words for the operators. Conditions on columns the grid lacks are skipped.
    for (const ColumnCondition &condition : m_filter.conditions()) {
        const int column = columnOf(condition.column);
        if (column < 0)
            continue;
        const QString caption = m_columns->headerData(column, Qt::Horizontal).toString();
        switch (condition.kind) {
        case ColumnCondition::Kind::Blanks:
            parts << caption + u' ' + strings::text(QStringLiteral("cxSFilterOperatorIsNull"));
            continue;
        case ColumnCondition::Kind::NonBlanks:
            parts << caption + u' ' + strings::text(QStringLiteral("cxSFilterOperatorIsNotNull"));
            continue;
        case ColumnCondition::Kind::Values:
            break;
        }
        // The values as the column shows them: the first row holding each gives its value.
        QAbstractItemDelegate *delegate = itemDelegateForColumn(column);
        auto *styled = qobject_cast<QStyledItemDelegate *>(delegate ? delegate : itemDelegate());
        QHash<QString, QString> shown;
        // The scan stops once every wanted value has been found. A value that no row holds is
        // shown as its stored text.
        for (int row = 0; row < m_columns->rowCount() && shown.size() < condition.values.size(); ++row) {
            const QVariant value = m_columns->index(row, column).data(Qt::EditRole);
            const QString text = value.toString();
            if (condition.values.contains(text) && !shown.contains(text))
                shown.insert(text, styled ? styled->displayText(value, locale()) : text);
        }
        QStringList values;
        for (const QString &value : condition.values)
            values << shown.value(value, value);
        if (values.size() == 1)
            parts << caption + u' ' + strings::text(QStringLiteral("cxSFilterOperatorEqual")) + u' ' + values.first();
        else
            parts << caption + u' ' + strings::text(QStringLiteral("cxSFilterOperatorInList")) + QStringLiteral(" (")
                    + values.join(QStringLiteral(", ")) + u')';
    }
    // The phrases are joined with the store's word for "and"; an empty filter gives an empty
    // string.
    return parts.join(u' ' + strings::text(QStringLiteral("cxSFilterAndCaption")) + u' ');
}

QWidget *DataGrid::createFilterBar(QWidget *parent)
{
    return new FilterBar(this, parent);
}

void DataGrid::addFilterEntries(QMenu *menu, int column)
{
    // The menu starts with All, Blanks and Non-blanks, followed by each distinct non-empty value.
    // Only the entry matching the current condition is checked.
    const QString name = m_columns->columns().at(column).name;
    const std::optional<ColumnCondition> current = m_filter.condition(name);
    // Each action edits a copy of the filter: it sets that column's condition, or clears it for
    // All, then applies the copy through setFilter.
    auto entry = [this, menu, name](const QString &text, const std::optional<ColumnCondition> &condition, bool checked) {
        QAction *action = menu->addAction(text);
        action->setCheckable(true);
        action->setChecked(checked);
        connect(action, &QAction::triggered, this, [this, name, condition] {
            GridFilter changed = m_filter;
            if (condition)
                changed.setCondition(*condition);
            else
                changed.clearCondition(name);
            setFilter(changed);
        });
        return action;
    };
    using Kind = ColumnCondition::Kind;
    entry(strings::text(QStringLiteral("cxSFilterBoxAllCaption")), std::nullopt, !current)
        ->setObjectName(QStringLiteral("cxSFilterBoxAllCaption"));
    entry(strings::text(QStringLiteral("cxSFilterBoxBlanksCaption")), ColumnCondition{name, Kind::Blanks, {}},
          current && current->kind == Kind::Blanks)
        ->setObjectName(QStringLiteral("cxSFilterBoxBlanksCaption"));
    entry(strings::text(QStringLiteral("cxSFilterBoxNonBlanksCaption")), ColumnCondition{name, Kind::NonBlanks, {}},
          current && current->kind == Kind::NonBlanks)
        ->setObjectName(QStringLiteral("cxSFilterBoxNonBlanksCaption"));
    // Every value the column holds, in order, as the grid shows it. A menu scrolls, but past a few
    // hundred entries it is no way to choose: the first ones are offered.
    constexpr qsizetype mostValues = 500;
    // Keys are the stored texts, so repeated values collapse into one entry and are offered in
    // QMap's string order. When several rows share a text, the last row's value is the one kept.
    QMap<QString, QVariant> values; // stored text -> value, sorted
    for (int row = 0; row < m_columns->rowCount(); ++row) {
        const QVariant value = m_columns->index(row, column).data(Qt::EditRole);
        // Empty texts are left out; the Blanks entry covers them.
        if (const QString text = value.toString(); !text.isEmpty())
            values.insert(text, value);
    }
    if (!values.isEmpty())
        menu->addSeparator();
    QAbstractItemDelegate *delegate = itemDelegateForColumn(column);
    auto *styled = qobject_cast<QStyledItemDelegate *>(delegate ? delegate : itemDelegate());
    qsizetype offered = 0;
    // At most 500 values are offered, taken from the start of the sorted keys.
    for (auto value = values.cbegin(); value != values.cend() && offered < mostValues; ++value, ++offered)
        entry(styled ? styled->displayText(value.value(), locale()) : value.key(),
              ColumnCondition{name, Kind::Values, {value.key()}},
              current && current->kind == Kind::Values && current->values.contains(value.key()));
}

void DataGrid::paintEvent(QPaintEvent *event)
{
    QTableView::paintEvent(event);
    // Group bands are painted over the cells the base class has already drawn.
    if (m_grouped->isGrouped() && model()->rowCount() > 0) {
        QPainter painter(viewport());
        paintGroupRows(painter, event->rect());
    }
    if (model()->rowCount() > 0)
        return;
    QPainter painter(viewport());
    painter.setPen(palette().color(QPalette::Disabled, QPalette::Text));
    // With no rows, the message is centred in a band two text lines tall at the top.
    const QRect line(0, 0, viewport()->width(), fontMetrics().height() * 2);
    painter.drawText(line, Qt::AlignCenter, strings::text(QStringLiteral("scxGridNoDataInfoText")));
}

void DataGrid::setSortable(bool sortable)
{
    // Unsorted until the user clicks a header: the rows keep the order they were added in.
    horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    setSortingEnabled(sortable);
    // Turning sorting off also undoes any sort already applied.
    if (!sortable)
        m_sorted->sort(-1);
}

void DataGrid::setRowsFitText(bool fit)
{
    // m_fitTimer also serves as the "rows fit their text" flag: fitVisibleRows does nothing while
    // it is null.
    setWordWrap(fit);
    if (!fit) {
        // Deleting the timer also removes the connections it is the context of.
        delete std::exchange(m_fitTimer, nullptr);
        return;
    }
    if (m_fitTimer)
        return;
    m_fitTimer = new QTimer(this);
    m_fitTimer->setSingleShot(true);
    // A zero-interval single shot merges a burst of scroll, resize and data signals into one fit
    // once the event loop runs.
    m_fitTimer->setInterval(0);
    connect(m_fitTimer, &QTimer::timeout, this, &DataGrid::fitVisibleRows);
    const auto later = [this] {
        if (m_fitTimer)
            m_fitTimer->start();
    };
    connect(verticalScrollBar(), &QScrollBar::valueChanged, m_fitTimer, later);
    connect(horizontalHeader(), &QHeaderView::sectionResized, m_fitTimer, later);
    connect(m_numbered, &QAbstractItemModel::dataChanged, m_fitTimer, later);
    fitVisibleRows();
}

void DataGrid::fitVisibleRows()
{
    if (!m_fitTimer)
        return;
    // Grown rows push others out of sight, shrunk ones bring more in: a few rounds settle it.
    for (int round = 0; round < 3; ++round) {
        const int rows = model()->rowCount();
        // Only rows within the viewport are measured. Each round refits them and stops early when
        // no height changes.
        const int first = std::max(0, rowAt(0));
        int last = rowAt(viewport()->height() - 1);
        // rowAt gives -1 when the rows end above the viewport's bottom; every row up to the last
        // is then fitted.
        if (last < 0)
            last = rows - 1;
        bool changed = false;
        for (int row = first; row <= last && row < rows; ++row) {
            // A row never gets smaller than the vertical header's minimum section size, even with
            // empty text.
            const int height = std::max(sizeHintForRow(row), verticalHeader()->minimumSectionSize());
            if (height != rowHeight(row)) {
                setRowHeight(row, height);
                changed = true;
            }
        }
        if (!changed)
            break;
    }
}

void DataGrid::resizeEvent(QResizeEvent *event)
{
    QTableView::resizeEvent(event);
    // A new width changes the wrapped heights, so a fit is scheduled.
    if (m_fitTimer)
        m_fitTimer->start();
}

int DataGrid::datasetRow(int viewRow) const
{
    // The view row is mapped back through the number proxy, then the group proxy, then the sort
    // proxy. The result is -1 when the view row has no row in the sorted model.
    const QModelIndex sorted = m_grouped->mapToSource(m_numbered->mapToSource(m_numbered->index(viewRow, 0)));
    return sorted.isValid() ? m_sorted->mapToSource(sorted).row() : -1;
}

QList<int> DataGrid::datasetRowsInOrder() const
{
    QList<int> rows;
    // The rows follow the order the group proxy lays out the sorted rows, each converted to its
    // dataset row.
    for (int sortedRow : m_grouped->sourceRowsInOrder())
        rows << m_sorted->mapToSource(m_sorted->index(sortedRow, 0)).row();
    return rows;
}

QStringList DataGrid::groupColumns() const
{
    return m_groupNames;
}

void DataGrid::setGroupColumns(const QStringList &names)
{
    applyGrouping(names);
}

void DataGrid::applyGrouping(const QStringList &names)
{
    // Unknown names, row-number columns and repeated names are dropped. For example, ["City",
    // "City", "Nope"] keeps only ["City"].
    QStringList kept;
    QList<GroupRowsProxy::GroupColumn> columns;
    const QHeaderView *header = horizontalHeader();
    for (const QString &name : names) {
        const int column = columnOf(name);
        if (column < 0 || m_columns->isRowNumber(column) || kept.contains(name))
            continue;
        kept << name;
        const bool sorted = header->sortIndicatorSection() == column;
        // The sorted column groups in the header's sort order; any other column groups ascending.
        columns << GroupRowsProxy::GroupColumn{column, sorted ? header->sortIndicatorOrder() : Qt::AscendingOrder};
    }
    // The proxy is updated every time, so a new sort order takes effect. groupingChanged is
    // emitted only when the list of names changes.
    const bool changed = kept != m_groupNames;
    m_groupNames = kept;
    m_grouped->setGroupColumns(columns);
    if (changed)
        Q_EMIT groupingChanged();
}

bool DataGrid::isGroupRow(int viewRow) const
{
    return m_grouped->isGroupRow(viewRow);
}

QString DataGrid::groupRowText(int viewRow) const
{
    if (!m_grouped->isGroupRow(viewRow))
        return {};
    const int column = m_grouped->groupColumn(viewRow);
    const QVariant value = m_grouped->groupValue(viewRow);
    QAbstractItemDelegate *delegate = itemDelegateForColumn(column);
    auto *styled = qobject_cast<QStyledItemDelegate *>(delegate ? delegate : itemDelegate());
    // The value is shown the way the column's delegate shows it; an empty result uses the Blanks
    // caption. The text reads like "City: Paris (12)".
    QString shown = styled ? styled->displayText(value, locale()) : value.toString();
    if (shown.isEmpty())
        shown = strings::text(QStringLiteral("cxSFilterBoxBlanksCaption"));
    return QStringLiteral("%1: %2 (%3)")
        .arg(m_columns->headerData(column, Qt::Horizontal).toString(), shown)
        .arg(m_grouped->groupRowCount(viewRow));
}

void DataGrid::paintGroupRows(QPainter &painter, const QRect &area)
{
    const int rows = model()->rowCount();
    // Only rows inside the repaint area are drawn. rowAt gives -1 past the last row, which then
    // ends the range.
    const int first = std::max(0, rowAt(area.top()));
    int last = rowAt(area.bottom());
    if (last < 0)
        last = rows - 1;
    const int indent = fontMetrics().height();
    for (int row = first; row <= last && row < rows; ++row) {
        if (!m_grouped->isGroupRow(row))
            continue;
        const QRect band(0, rowViewportPosition(row), viewport()->width(), rowHeight(row));
        const bool selected = selectionModel()->isRowSelected(row, {});
        painter.fillRect(band, selected ? palette().color(QPalette::Highlight) : palette().color(QPalette::AlternateBase).darker(104));
        painter.setPen(palette().color(QPalette::Mid));
        painter.drawLine(band.bottomLeft(), band.bottomRight());
        QStyleOption arrow;
        arrow.initFrom(this);
        // The arrow is indented by the group's level times the font height.
        arrow.rect = QRect(band.left() + 4 + m_grouped->groupLevel(row) * indent, band.top(), indent, band.height());
        arrow.palette.setColor(QPalette::ButtonText, palette().color(selected ? QPalette::HighlightedText : QPalette::Text));
        style()->drawPrimitive(m_grouped->isExpanded(row) ? QStyle::PE_IndicatorArrowDown : QStyle::PE_IndicatorArrowRight,
                               &arrow, &painter, this);
        QFont bold = font();
        bold.setBold(true);
        painter.setFont(bold);
        painter.setPen(palette().color(selected ? QPalette::HighlightedText : QPalette::Text));
        // The caption starts 6 px right of the arrow and is elided to fit the band.
        const QRect text = band.adjusted(arrow.rect.right() + 6, 0, -4, 0);
        painter.drawText(text, Qt::AlignVCenter | Qt::AlignLeft,
                         QFontMetrics(bold).elidedText(groupRowText(row), Qt::ElideRight, text.width()));
    }
}

void DataGrid::mousePressEvent(QMouseEvent *event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    // A left click on a group row makes it current and toggles it. The base class never sees the
    // press, so no selection drag starts from it.
    if (event->button() == Qt::LeftButton && index.isValid() && m_grouped->isGroupRow(index.row())) {
        setCurrentIndex(index);
        m_grouped->setExpanded(index.row(), !m_grouped->isExpanded(index.row()));
        event->accept();
        return;
    }
    QTableView::mousePressEvent(event);
}

void DataGrid::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The press before it opened or closed the group; a group row has nothing to edit.
    const QModelIndex index = indexAt(event->position().toPoint());
    if (index.isValid() && m_grouped->isGroupRow(index.row())) {
        event->accept();
        return;
    }
    QTableView::mouseDoubleClickEvent(event);
}

bool DataGrid::eventFilter(QObject *watched, QEvent *event)
{
    QHeaderView *header = horizontalHeader();
    if (watched != header->viewport() || !m_groupable)
        return QTableView::eventFilter(watched, event);
    // Only the mouse events below are QMouseEvents; the filter sees every event of the viewport.
    auto mouse = [event] { return static_cast<QMouseEvent *>(event); };
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        // A point of (-1, -1) means no left press in the header is pending.
        m_headerPress = mouse()->button() == Qt::LeftButton ? mouse()->position().toPoint() : QPoint(-1, -1);
        break;
    case QEvent::MouseButtonRelease:
        m_headerPress = QPoint(-1, -1);
        break;
    case QEvent::MouseMove: {
        const int away = QApplication::startDragDistance();
        const QPoint at = mouse()->position().toPoint();
        // The drag must leave the header's band vertically by the start-drag distance. Moves
        // within the band stay the header's own section dragging.
        if (m_headerPress.x() < 0 || !(mouse()->buttons() & Qt::LeftButton) || (at.y() > -away && at.y() < header->height() + away))
            break;
        // A header dragged up or down out of the header row goes to the group-by box. The header
        // first ends its own move where it began, without taking it for a click that sorts.
        const QPoint press = std::exchange(m_headerPress, QPoint(-1, -1));
        const int column = header->logicalIndexAt(press);
        const QPointF global = header->viewport()->mapToGlobal(QPointF(press));
        // A move back to the press point ends the header's own section move. The release that
        // follows is sent while sections are not clickable, so it does not sort. Clickability is
        // then restored.
        QMouseEvent back(QEvent::MouseMove, QPointF(press), global, Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(header->viewport(), &back);
        const bool clickable = header->sectionsClickable();
        header->setSectionsClickable(false);
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(press), global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(header->viewport(), &release);
        header->setSectionsClickable(clickable);
        // Presses outside any section, or on a row-number column, are consumed without starting a
        // drag.
        if (column < 0 || m_columns->isRowNumber(column))
            return true;
        auto *drag = new QDrag(this);
        drag->setMimeData(GroupByBox::columnData(this, m_columns->columns().at(column).name));
        // exec blocks until the drop ends. The event is consumed so the header does not handle it
        // again.
        drag->exec(Qt::MoveAction);
        return true;
    }
    default:
        break;
    }
    return QTableView::eventFilter(watched, event);
}

QWidget *DataGrid::createGroupByBox(QWidget *parent)
{
    return new GroupByBox(this, parent);
}

int DataGrid::viewRow(int datasetRow) const
{
    // Gives -1 when the dataset row is not shown.
    return viewIndex(datasetRow, 0).row();
}

QModelIndex DataGrid::viewIndex(int datasetRow, int column) const
{
    // An index is returned only for rows that exist. A row the filter hides maps to an invalid
    // index in the sort proxy, so it also gives an invalid result.
    if (datasetRow < 0 || datasetRow >= m_columns->rowCount() || column < 0)
        return {};
    return m_numbered->mapFromSource(m_grouped->mapFromSource(m_sorted->mapFromSource(m_columns->index(datasetRow, column))));
}

QList<int> DataGrid::selectedDatasetRows() const
{
    QList<int> viewRows;
    // Whole-row selections are used first. Only when there are none do the rows of the selected
    // cells count.
    for (const QModelIndex &index : selectionModel()->selectedRows())
        viewRows << index.row();
    if (viewRows.isEmpty()) {
        // Cell ranges count by their rows.
        for (const QModelIndex &index : selectionModel()->selectedIndexes())
            if (!viewRows.contains(index.row()))
                viewRows << index.row();
    }
    // Rows are sorted by view row, so the result follows the order on screen. View rows with no
    // dataset row are left out.
    std::sort(viewRows.begin(), viewRows.end());
    QList<int> rows;
    for (int row : std::as_const(viewRows))
        if (const int source = datasetRow(row); source >= 0)
            rows << source;
    return rows;
}

void DataGrid::editCurrentRow()
{
    const int row = m_dataset ? m_dataset->currentRow() : -1;
    // The first visible data column of the dataset's current row becomes current. An editor opens
    // there only if the cell is editable, and no later column is tried.
    for (int column = 0; column < m_columns->columnCount(); ++column) {
        if (isColumnHidden(column) || m_columns->isRowNumber(column))
            continue;
        const QModelIndex index = viewIndex(row, column);
        if (!index.isValid())
            return;
        setCurrentIndex(index);
        if (index.flags() & Qt::ItemIsEditable)
            edit(index);
        return;
    }
}

bool DataGrid::edit(const QModelIndex &index, EditTrigger trigger, QEvent *event)
{
    const bool opened = QTableView::edit(index, trigger, event);
    // editorOpened is emitted only when an editor is actually open afterwards.
    if (opened && state() == EditingState)
        Q_EMIT editorOpened();
    return opened;
}

bool DataGrid::commitOpenEditor()
{
    // Returns true when there is nothing to commit or the commit succeeded. It returns false when
    // the dataset refused the value, leaving the editor open.
    if (state() != EditingState)
        return true;
    // The open editor is the viewport's child that last held the focus within the grid.
    QWidget *editor = focusWidget();
    // Starting from the focused widget, the walk climbs to the ancestor that is a direct child of
    // the viewport.
    while (editor && editor->parentWidget() != viewport())
        editor = editor->parentWidget();
    if (!editor)
        return true;
    commitData(editor);
    if (m_commitRefused) {
        m_commitRefused = false;
        return false;
    }
    QTableView::closeEditor(editor, QAbstractItemDelegate::NoHint);
    return true;
}

void DataGrid::followViewRow(const QModelIndex &current)
{
    // m_following stops the echo from followDatasetRow. m_reshaping ignores current-row moves the
    // view makes while rows change.
    if (m_following || m_reshaping || !m_dataset || !current.isValid())
        return;
    const int row = datasetRow(current.row());
    if (row < 0 || row == m_dataset->currentRow())
        return;
    QScopedValueRollback guard(m_following, true);
    // If the dataset cannot leave its row, the view is put back on that row once the current
    // selection change has finished.
    if (!m_dataset->setCurrentRow(row)) {
        // The row being left could not be stored: the grid stays on it, after this change ends.
        QTimer::singleShot(0, this, [this] { followDatasetRow(m_dataset ? m_dataset->currentRow() : -1); });
    }
}

void DataGrid::followDatasetRow(int row)
{
    if (m_following)
        return;
    // The current column is kept, or column 0 when there is none, and the whole row is selected.
    const QModelIndex index = viewIndex(row, std::max(0, currentIndex().column()));
    if (!index.isValid() || index.row() == currentIndex().row())
        return;
    QScopedValueRollback guard(m_following, true);
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void DataGrid::keyPressEvent(QKeyEvent *event)
{
    // On a group row Left closes it, Right opens it, Space and Enter do either.
    if (const int row = currentIndex().row(); m_grouped->isGroupRow(row) && event->modifiers() == Qt::NoModifier) {
        const bool expanded = m_grouped->isExpanded(row);
        std::optional<bool> wanted;
        if (event->key() == Qt::Key_Left)
            wanted = false;
        else if (event->key() == Qt::Key_Right)
            wanted = true;
        else if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
            wanted = !expanded;
        if (wanted) {
            m_grouped->setExpanded(row, *wanted);
            event->accept();
            return;
        }
    }
    const bool pending = m_dataset && m_dataset->hasPendingRow();
    // Escape cancels a pending row only when no editor is open; otherwise it goes to the editor.
    if (event->key() == Qt::Key_Escape && pending && state() != EditingState) {
        m_dataset->cancel();
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_Insert && event->modifiers() == Qt::NoModifier) {
        Q_EMIT insertRequested();
        event->accept();
        return;
    }
    // Enter outside an editor posts a pending row. Without a pending row it falls through to the
    // view.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && state() != EditingState && pending) {
        m_dataset->post();
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

void DataGrid::commitData(QWidget *editor)
{
    m_commitRefused = false;
    if (!m_dataset) {
        QTableView::commitData(editor);
        return;
    }
    // The value the editor holds, as item views read it.
    const QMetaProperty property = editor->metaObject()->userProperty();
    const QVariant typed = property.isValid() ? property.read(editor) : QVariant();
    // The same refused value handed over again (the editor losing the focus meanwhile) is refused
    // once, with one message.
    if (editor == m_refusedEditor && typed == m_refusedValue) {
        m_commitRefused = true;
        return;
    }
    // The connection lasts only for this commit; any error the dataset reports during it marks the
    // value as refused.
    const auto refused = connect(m_dataset, &data::Dataset::errorOccurred, this, [this] { m_commitRefused = true; });
    QTableView::commitData(editor);
    disconnect(refused);
    // The refused editor and value are remembered, and a successful commit clears them.
    m_refusedEditor = m_commitRefused ? editor : nullptr;
    m_refusedValue = m_commitRefused ? typed : QVariant();
}

void DataGrid::closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint)
{
    // A value the dataset refused (too long, not a number) is still in the editor, which stays
    // open to be mended; the refusal has been told.
    if (std::exchange(m_commitRefused, false) && hint != QAbstractItemDelegate::RevertModelCache) {
        editor->setFocus();
        return;
    }
    switch (hint) {
    case QAbstractItemDelegate::SubmitModelCache: {
        // Enter stores the row and moves on to the next cell of the row.
        QTableView::closeEditor(editor, QAbstractItemDelegate::NoHint);
        model()->submit();
        // Moving on happens only within the same row; at the row's last cell the cursor stays.
        const QModelIndex next = moveCursor(MoveNext, Qt::NoModifier);
        if (next.isValid() && next.row() == currentIndex().row())
            setCurrentIndex(next);
        break;
    }
    case QAbstractItemDelegate::EditNextItem:
    case QAbstractItemDelegate::EditPreviousItem:
        // Tab stores the row before the next cell opens.
        QTableView::closeEditor(editor, QAbstractItemDelegate::NoHint);
        // The next cell opens only if the row was stored, or the dataset is browsing with nothing
        // left to store.
        if (model()->submit() || (m_dataset && m_dataset->state() == data::Dataset::State::Browse)) {
            const QModelIndex next =
                moveCursor(hint == QAbstractItemDelegate::EditNextItem ? MoveNext : MovePrevious, Qt::NoModifier);
            if (next.isValid()) {
                setCurrentIndex(next);
                if (next.flags() & Qt::ItemIsEditable)
                    edit(next);
            }
        }
        break;
    default:
        QTableView::closeEditor(editor, hint);
        break;
    }
}

void DataGrid::startDrag(Qt::DropActions)
{
    // Without selected rows or a dataset, no drag starts.
    const QList<int> rows = selectedDatasetRows();
    if (rows.isEmpty() || !m_dataset)
        return;
    QVariantList keys;
    QStringList lines;
    for (int row : rows) {
        keys << m_dataset->keyValue(row);
        QStringList cells;
        for (int column = 0; column < m_columns->columnCount(); ++column)
            if (!isColumnHidden(column) && !m_columns->isRowNumber(column))
                cells << viewIndex(row, column).data(Qt::DisplayRole).toString();
        lines << cells.join(QLatin1Char('\t'));
    }
    QByteArray payload;
    QDataStream out(&payload, QIODevice::WriteOnly);
    // The grid's address and object name let a drop tell which grid the rows came from. Each key
    // travels as a 64-bit integer.
    out << qint64(QCoreApplication::applicationPid()) << quint64(quintptr(this)) << objectName() << quint32(keys.size());
    for (const QVariant &key : std::as_const(keys))
        out << key.toLongLong();
    auto *payloadData = new QMimeData;
    payloadData->setData(rowsMimeType, payload);
    // Each row becomes the tab-separated display texts of its visible data columns, with one row
    // per line.
    payloadData->setText(lines.join(QLatin1Char('\n'))); // other programs get the rows as text
    auto *drag = new QDrag(this);
    drag->setMimeData(payloadData);
    Q_EMIT dragStarted();
    // The drag only copies. dragStarted and dragEnded are emitted around the blocking exec.
    drag->exec(Qt::CopyAction, Qt::CopyAction);
    Q_EMIT dragEnded();
}

void DataGrid::dragEnterEvent(QDragEnterEvent *event)
{
    // A drag is accepted only when drops are allowed and it carries the grid's row format.
    if (acceptDrops() && event->mimeData()->hasFormat(rowsMimeType))
        event->acceptProposedAction();
    else
        event->ignore();
}

void DataGrid::dragMoveEvent(QDragMoveEvent *event)
{
    if (acceptDrops() && event->mimeData()->hasFormat(rowsMimeType))
        event->acceptProposedAction();
    else
        event->ignore();
}

void DataGrid::dropEvent(QDropEvent *event)
{
    // The payload is parsed and checked by DraggedRows::from; malformed data is ignored instead of
    // being emitted.
    const std::optional<DraggedRows> rows = DraggedRows::from(event->mimeData());
    if (!acceptDrops() || !rows) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    Q_EMIT rowsDropped(*rows);
}

} // namespace quorv::grid
