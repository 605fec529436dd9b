#pragma once

#include <QAbstractProxyModel>
#include <QHash>
#include <QList>
#include <QPersistentModelIndex>

#include <functional>

namespace quorv::grid {

// The rows of a grid grouped by the values of some of its columns: a group row before each run of
// rows with the same value, outermost column first, each group expandable and collapsible. Within
// a group the rows keep the order they come in (the grid's sorting). Without group columns the
// rows are passed through as they are, changes and all, so editing grids pay nothing for it.
// A group row has no source row: mapToSource() gives an invalid index for it.
class GroupRowsProxy : public QAbstractProxyModel
{
    Q_OBJECT

public:
    struct GroupColumn
    {
        int column = -1;
        Qt::SortOrder order = Qt::AscendingOrder; // the order of the groups
    };
    // The text a value is shown with: values shown alike fall into one group (dates with their
    // times, shown as days, group by day).
    using DisplayText = std::function<QString(int column, const QVariant &value)>;

    explicit GroupRowsProxy(QObject *parent = nullptr);

    void setDisplayText(DisplayText displayText) { m_displayText = std::move(displayText); }
    void setGroupColumns(const QList<GroupColumn> &columns);
    const QList<GroupColumn> &groupColumns() const { return m_groupColumns; }
    bool isGrouped() const { return !m_groupColumns.isEmpty(); }

    // About a row of this model: whether it is a group row, and of which group.
    bool isGroupRow(int row) const;
    int groupLevel(int row) const;     // 0 for the outermost
    int groupColumn(int row) const;    // the source column grouped by
    QVariant groupValue(int row) const;
    int groupRowCount(int row) const;  // the rows in the group, those of its inner groups included
    bool isExpanded(int row) const;
    void setExpanded(int row, bool expanded);

    // Every source row in the order shown, those of collapsed groups included.
    QList<int> sourceRowsInOrder() const;

    void setSourceModel(QAbstractItemModel *source) override;
    QModelIndex mapToSource(const QModelIndex &proxyIndex) const override;
    QModelIndex mapFromSource(const QModelIndex &sourceIndex) const override;
    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    struct Group
    {
        int level = 0;
        int column = -1;
        QVariant value;
        int rows = 0;
        QString path; // the display texts of it and its outer groups: what keeps it collapsed
    };
    // A shown row: a source row, or (negative) the group -1 - sourceRow.
    using Entry = int;

    void rebuild();
    // A change of the rows' arrangement, with the persistent indexes (current row, selection)
    // carried over to where their source rows went.
    void regroup();
    QString textOf(int column, const QVariant &value) const;
    int groupOf(int row) const { return -1 - m_entries.at(row); }

    QList<GroupColumn> m_groupColumns;
    DisplayText m_displayText;
    QList<Entry> m_entries;        // while grouped
    QList<Group> m_groups;
    QList<int> m_order;            // source rows in grouped order, collapsed ones included
    QList<int> m_rowOfSource;      // shown row of each source row, -1 when collapsed
    QHash<QString, bool> m_collapsed;
    QList<QMetaObject::Connection> m_connections;
    QList<QPersistentModelIndex> m_layoutSources; // during a change of the source's layout
    QModelIndexList m_layoutProxies;
    bool m_moveAsReset = false;
};

} // namespace quorv::grid
