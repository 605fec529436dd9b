/*
 * Turns a flat source model into one list that interleaves group rows with the source rows when
 * group columns are set. rebuild recomputes everything from scratch. It reads each grouped cell's
 * value and display text, stable-sorts the source rows by those values, and starts a new group
 * wherever a display text changes. It then lays out m_entries, skipping rows under collapsed
 * groups. Collapsed state is keyed by group path rather than by row, so it survives rebuilds.
 * Ungrouped, source signals pass straight through; grouped, most changes become resets, while
 * edits to grouped columns and expand or collapse go through regroup, which carries persistent
 * indexes over.
 */
#include "grouprowsproxy.h"

#include <algorithm>
#include <numeric>

namespace quorv::grid {

namespace {

// Two values compared as QSortFilterProxyModel compares them: an empty value counts as the largest.
bool valueLess(const QVariant &a, const QVariant &b)
{
    // Two invalid values compare equal, since neither is less than the other.
    if (a.metaType().id() == QMetaType::UnknownType)
        return false;
    if (b.metaType().id() == QMetaType::UnknownType)
        return true;
    // Strings use localeAwareCompare, so groups follow the platform's collation rather than
    // code-point order.
    if (a.metaType().id() == QMetaType::QString)
        return a.toString().localeAwareCompare(b.toString()) < 0;
    return QVariant::compare(a, b) == QPartialOrdering::Less;
}

// Goes between the levels of a group path, so that a path names a group together with all its
// outer groups.
const QChar pathSeparator(0x1f);

} // namespace

GroupRowsProxy::GroupRowsProxy(QObject *parent) : QAbstractProxyModel(parent) {}

QString GroupRowsProxy::textOf(int column, const QVariant &value) const
{
    // Without a display-text function, QVariant::toString decides which values share a group.
    return m_displayText ? m_displayText(column, value) : value.toString();
}

void GroupRowsProxy::setGroupColumns(const QList<GroupColumn> &columns)
{
    const auto same = [](const GroupColumn &a, const GroupColumn &b) { return a.column == b.column && a.order == b.order; };
    // Comparing only column and order skips the reset when the same grouping is set again;
    // std::equal over both ranges also treats lists of different length as different.
    if (std::equal(columns.cbegin(), columns.cend(), m_groupColumns.cbegin(), m_groupColumns.cend(), same))
        return;
    // Grouped and flat rows differ in number: the views start afresh.
    beginResetModel();
    m_groupColumns = columns;
    rebuild();
    endResetModel();
}

void GroupRowsProxy::setSourceModel(QAbstractItemModel *source)
{
    beginResetModel();
    // Connections to the previous source are dropped first, so its signals no longer reach this
    // proxy.
    for (const QMetaObject::Connection &connection : std::as_const(m_connections))
        disconnect(connection);
    m_connections.clear();
    QAbstractProxyModel::setSourceModel(source);
    if (source) {
        auto add = [this](QMetaObject::Connection connection) { m_connections << connection; };
        add(connect(source, &QAbstractItemModel::modelAboutToBeReset, this, [this] { beginResetModel(); }));
        add(connect(source, &QAbstractItemModel::modelReset, this, [this] {
            rebuild();
            endResetModel();
        }));
        add(connect(source, &QAbstractItemModel::layoutAboutToBeChanged, this, [this] {
            Q_EMIT layoutAboutToBeChanged();
            // Each persistent proxy index is paired with a persistent source index, which Qt keeps
            // current through the source's change; group rows map to invalid source indexes and
            // therefore end up invalid.
            m_layoutProxies = persistentIndexList();
            m_layoutSources.clear();
            for (const QModelIndex &index : std::as_const(m_layoutProxies))
                m_layoutSources << QPersistentModelIndex(mapToSource(index));
        }));
        add(connect(source, &QAbstractItemModel::layoutChanged, this, [this] {
            // rebuild must run before mapFromSource so that the new m_rowOfSource is the one used.
            rebuild();
            QModelIndexList moved;
            for (qsizetype i = 0; i < m_layoutProxies.size(); ++i)
                moved << mapFromSource(m_layoutSources.at(i));
            changePersistentIndexList(m_layoutProxies, moved);
            m_layoutProxies.clear();
            m_layoutSources.clear();
            Q_EMIT layoutChanged();
        }));
        // Rows that come, go or move: passed on as they are when flat, a fresh start when grouped.
        const auto rowsChanging = [this](bool inserted, int first, int last) {
            // While grouped, an inserted or removed row can add or drop group rows anywhere, so
            // the model resets; when flat, proxy rows equal source rows and the source's range
            // passes through unchanged.
            if (isGrouped())
                beginResetModel();
            else if (inserted)
                beginInsertRows({}, first, last);
            else
                beginRemoveRows({}, first, last);
        };
        const auto rowsChanged = [this](bool inserted) {
            if (isGrouped()) {
                rebuild();
                endResetModel();
            } else if (inserted) {
                endInsertRows();
            } else {
                endRemoveRows();
            }
        };
        add(connect(source, &QAbstractItemModel::rowsAboutToBeInserted, this,
                    [rowsChanging](const QModelIndex &, int first, int last) { rowsChanging(true, first, last); }));
        add(connect(source, &QAbstractItemModel::rowsInserted, this, [rowsChanged] { rowsChanged(true); }));
        add(connect(source, &QAbstractItemModel::rowsAboutToBeRemoved, this,
                    [rowsChanging](const QModelIndex &, int first, int last) { rowsChanging(false, first, last); }));
        add(connect(source, &QAbstractItemModel::rowsRemoved, this, [rowsChanged] { rowsChanged(false); }));
        add(connect(source, &QAbstractItemModel::rowsAboutToBeMoved, this,
                    [this](const QModelIndex &, int first, int last, const QModelIndex &, int to) {
                        // beginMoveRows returns false for a move into its own range, for example
                        // rows 3 to 5 moved to 4; such a move, like any grouped one, becomes a
                        // reset, and m_moveAsReset tells rowsMoved which end call to make.
                        m_moveAsReset = isGrouped() || !beginMoveRows({}, first, last, {}, to);
                        if (m_moveAsReset)
                            beginResetModel();
                    }));
        add(connect(source, &QAbstractItemModel::rowsMoved, this, [this] {
            // A move the flat rows could not take was begun as a reset, as a grouped one is.
            if (m_moveAsReset) {
                rebuild();
                endResetModel();
            } else {
                endMoveRows();
            }
        }));
        // Columns are the source's own; a change of them starts afresh.
        for (auto aboutTo : {&QAbstractItemModel::columnsAboutToBeInserted, &QAbstractItemModel::columnsAboutToBeRemoved})
            add(connect(source, aboutTo, this, [this] { beginResetModel(); }));
        for (auto done : {&QAbstractItemModel::columnsInserted, &QAbstractItemModel::columnsRemoved})
            add(connect(source, done, this, [this] {
                rebuild();
                endResetModel();
            }));
        add(connect(source, &QAbstractItemModel::dataChanged, this,
                    [this](const QModelIndex &topLeft, const QModelIndex &bottomRight, const QList<int> &roles) {
                        if (!isGrouped()) {
                            Q_EMIT dataChanged(mapFromSource(topLeft), mapFromSource(bottomRight), roles);
                            return;
                        }
                        // An edit in a grouped column can move rows between groups, so the
                        // arrangement is redone; other edits are reported over all shown rows in
                        // the changed columns, since group rows scatter the source range.
                        for (const GroupColumn &group : std::as_const(m_groupColumns))
                            if (group.column >= topLeft.column() && group.column <= bottomRight.column()) {
                                regroup();
                                return;
                            }
                        if (!m_entries.isEmpty())
                            Q_EMIT dataChanged(index(0, topLeft.column()), index(int(m_entries.size()) - 1, bottomRight.column()), roles);
                    }));
        add(connect(source, &QAbstractItemModel::headerDataChanged, this, &QAbstractItemModel::headerDataChanged));
    }
    rebuild();
    endResetModel();
}

void GroupRowsProxy::rebuild()
{
    m_entries.clear();
    m_groups.clear();
    m_order.clear();
    m_rowOfSource.clear();
    QAbstractItemModel *source = sourceModel();
    if (!isGrouped() || !source)
        return;
    const int rows = source->rowCount();
    const qsizetype levels = m_groupColumns.size();
    QList<QVariant> values(rows * levels);
    QList<QString> texts(rows * levels);
    for (int row = 0; row < rows; ++row)
        for (qsizetype level = 0; level < levels; ++level) {
            const int column = m_groupColumns.at(level).column;
            // Values and texts are stored flat, levels entries per source row, so row r at level l
            // sits at r * levels + l; with 2 levels, row 3's inner value is at index 7.
            values[row * levels + level] = source->index(row, column).data(Qt::EditRole);
            texts[row * levels + level] = textOf(column, values.at(row * levels + level));
        }
    m_order.resize(rows);
    std::iota(m_order.begin(), m_order.end(), 0);
    // The stable sort keeps rows with equal group values in their source order, which is the
    // grid's sorting.
    std::stable_sort(m_order.begin(), m_order.end(), [&](int a, int b) {
        for (qsizetype level = 0; level < levels; ++level) {
            const QVariant &x = values.at(a * levels + level);
            const QVariant &y = values.at(b * levels + level);
            const bool descending = m_groupColumns.at(level).order == Qt::DescendingOrder;
            if (valueLess(x, y))
                return !descending;
            if (valueLess(y, x))
                return descending;
        }
        return false;
    });

    // The groups in order; openAt[i] is the first group begun at the i-th row of the order.
    QList<int> openAt(rows + 1);
    QList<int> open(levels, -1); // the group open at each level
    for (int i = 0; i < rows; ++i) {
        const int row = m_order.at(i);
        // changed is the outermost level whose text differs from the previous row; the first row
        // opens every level, and a row matching the previous one opens none, since changed stays
        // at levels.
        qsizetype changed = i == 0 ? 0 : levels;
        for (qsizetype level = 0; i > 0 && level < levels; ++level)
            if (texts.at(row * levels + level) != texts.at(m_order.at(i - 1) * levels + level)) {
                changed = level;
                break;
            }
        openAt[i] = int(m_groups.size());
        for (qsizetype level = changed; level < levels; ++level) {
            // Opening a level also reopens every inner level after it. Each path extends the outer
            // group's path with the separator, the column number, a colon and the text; for
            // example, column 2 with text Paris gives 2:Paris.
            QString path = level == 0 ? QString() : m_groups.at(open.at(level - 1)).path + pathSeparator;
            path += QString::number(m_groupColumns.at(level).column) + u':' + texts.at(row * levels + level);
            open[level] = int(m_groups.size());
            m_groups << Group{int(level), m_groupColumns.at(level).column, values.at(row * levels + level), 0, path};
        }
        // Each row counts toward the open group at every level, so a group's count includes the
        // rows of its inner groups.
        for (qsizetype level = 0; level < levels; ++level)
            ++m_groups[open.at(level)].rows;
    }
    openAt[rows] = int(m_groups.size());

    // The rows shown: a collapsed group hides what follows it up to the next group of its level or an outer one.
    m_rowOfSource.fill(-1, rows);
    // collapsedLevel is the level of the collapsed group whose contents are being skipped, or -1;
    // a new group at that level or an outer one ends the skip, while deeper groups stay hidden.
    int collapsedLevel = -1;
    for (int i = 0; i < rows; ++i) {
        for (int group = openAt.at(i); group < openAt.at(i + 1); ++group) {
            const int level = m_groups.at(group).level;
            if (collapsedLevel >= 0 && level <= collapsedLevel)
                collapsedLevel = -1;
            if (collapsedLevel < 0) {
                // Group rows are stored as -1 - group, so group 0 is -1 and group 4 is -5; groupOf
                // reverses this.
                m_entries << -1 - group;
                if (m_collapsed.value(m_groups.at(group).path))
                    collapsedLevel = level;
            }
        }
        if (collapsedLevel < 0) {
            // Hidden rows keep -1 in m_rowOfSource, so mapFromSource gives an invalid index for
            // them.
            m_rowOfSource[m_order.at(i)] = int(m_entries.size());
            m_entries << m_order.at(i);
        }
    }
}

void GroupRowsProxy::regroup()
{
    Q_EMIT layoutAboutToBeChanged();
    // Group rows have no source row, so their persistent indexes are matched again by path
    // afterwards; a group that disappears or becomes hidden gets an invalid index.
    const QModelIndexList before = persistentIndexList();
    QList<QPersistentModelIndex> sources;
    QStringList paths; // of the group rows among them
    for (const QModelIndex &index : before) {
        sources << QPersistentModelIndex(mapToSource(index));
        paths << (isGroupRow(index.row()) ? m_groups.at(groupOf(index.row())).path : QString());
    }
    rebuild();
    QHash<QString, int> groupRows;
    for (int row = 0; row < m_entries.size(); ++row)
        if (m_entries.at(row) < 0)
            groupRows.insert(m_groups.at(groupOf(row)).path, row);
    QModelIndexList after;
    for (qsizetype i = 0; i < before.size(); ++i) {
        if (!paths.at(i).isEmpty())
            after << (groupRows.contains(paths.at(i)) ? index(groupRows.value(paths.at(i)), before.at(i).column()) : QModelIndex());
        else
            after << mapFromSource(sources.at(i));
    }
    changePersistentIndexList(before, after);
    Q_EMIT layoutChanged();
}

bool GroupRowsProxy::isGroupRow(int row) const
{
    // Rows out of range give false, so every group accessor below returns its empty value for
    // them.
    return isGrouped() && row >= 0 && row < m_entries.size() && m_entries.at(row) < 0;
}

int GroupRowsProxy::groupLevel(int row) const
{
    return isGroupRow(row) ? m_groups.at(groupOf(row)).level : -1;
}

int GroupRowsProxy::groupColumn(int row) const
{
    return isGroupRow(row) ? m_groups.at(groupOf(row)).column : -1;
}

QVariant GroupRowsProxy::groupValue(int row) const
{
    return isGroupRow(row) ? m_groups.at(groupOf(row)).value : QVariant();
}

int GroupRowsProxy::groupRowCount(int row) const
{
    return isGroupRow(row) ? m_groups.at(groupOf(row)).rows : 0;
}

bool GroupRowsProxy::isExpanded(int row) const
{
    return isGroupRow(row) && !m_collapsed.value(m_groups.at(groupOf(row)).path);
}

void GroupRowsProxy::setExpanded(int row, bool expanded)
{
    // Returning early when the state is unchanged avoids a needless layout change.
    if (!isGroupRow(row) || isExpanded(row) == expanded)
        return;
    const QString path = m_groups.at(groupOf(row)).path;
    // Expanding removes the path rather than storing false, so m_collapsed holds only collapsed
    // groups; rebuild never clears it, so a group regains its state when it reappears with the
    // same path.
    if (expanded)
        m_collapsed.remove(path);
    else
        m_collapsed.insert(path, true);
    regroup();
}

QList<int> GroupRowsProxy::sourceRowsInOrder() const
{
    // Unlike m_entries, m_order also holds the rows of collapsed groups.
    if (isGrouped())
        return m_order;
    QList<int> rows(sourceModel() ? sourceModel()->rowCount() : 0);
    std::iota(rows.begin(), rows.end(), 0);
    return rows;
}

QModelIndex GroupRowsProxy::mapToSource(const QModelIndex &proxyIndex) const
{
    if (!proxyIndex.isValid() || !sourceModel())
        return {};
    if (!isGrouped())
        return sourceModel()->index(proxyIndex.row(), proxyIndex.column());
    // Group rows and rows past the end map to an invalid source index.
    if (proxyIndex.row() >= m_entries.size() || m_entries.at(proxyIndex.row()) < 0)
        return {};
    return sourceModel()->index(m_entries.at(proxyIndex.row()), proxyIndex.column());
}

QModelIndex GroupRowsProxy::mapFromSource(const QModelIndex &sourceIndex) const
{
    if (!sourceIndex.isValid())
        return {};
    if (!isGrouped())
        return index(sourceIndex.row(), sourceIndex.column());
    const int row = m_rowOfSource.value(sourceIndex.row(), -1);
    return row < 0 ? QModelIndex() : index(row, sourceIndex.column());
}

QModelIndex GroupRowsProxy::index(int row, int column, const QModelIndex &parent) const
{
    // The model is a flat table: only top-level indexes exist, and the row bound counts group rows
    // while grouped.
    if (parent.isValid() || row < 0 || column < 0 || row >= rowCount() || column >= columnCount())
        return {};
    return createIndex(row, column);
}

QModelIndex GroupRowsProxy::parent(const QModelIndex &) const
{
    return {};
}

int GroupRowsProxy::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid() || !sourceModel())
        return 0;
    return isGrouped() ? int(m_entries.size()) : sourceModel()->rowCount();
}

int GroupRowsProxy::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() || !sourceModel() ? 0 : sourceModel()->columnCount();
}

QVariant GroupRowsProxy::data(const QModelIndex &index, int role) const
{
    // Every role is empty for a group row, so whatever draws it has to use groupValue and the
    // other accessors.
    if (isGroupRow(index.row()))
        return {}; // the grid draws a group row across its width
    return QAbstractProxyModel::data(index, role);
}

Qt::ItemFlags GroupRowsProxy::flags(const QModelIndex &index) const
{
    // Group rows can be selected and focused but not edited, since ItemIsEditable is absent.
    if (isGroupRow(index.row()))
        return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    return QAbstractProxyModel::flags(index);
}

QVariant GroupRowsProxy::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Horizontal headers come straight from the source because columns are never remapped;
    // vertical ones go through the base class and its row mapping.
    if (orientation == Qt::Horizontal && sourceModel())
        return sourceModel()->headerData(section, orientation, role);
    return QAbstractProxyModel::headerData(section, orientation, role);
}

} // namespace quorv::grid
