/*
 * Passes a source model through unchanged, except that the number columns show the proxy row plus
 * one as display text. After any insert, removal, move or layout change in the source, it reports
 * each of those columns changed from top to bottom, so views fetch the numbers again. A new source
 * drops the old source's connections first.
 */
#include "rownumberproxy.h"

namespace quorv::grid {

RowNumberProxy::RowNumberProxy(QObject *parent) : QIdentityProxyModel(parent)
{
}

QVariant RowNumberProxy::data(const QModelIndex &index, int role) const
{
    // Only the display role is replaced; any other role in a number column still comes from the
    // source.
    if (role == Qt::DisplayRole && index.isValid() && m_columns.contains(index.column()))
        return index.row() + 1;
    return QIdentityProxyModel::data(index, role);
}

void RowNumberProxy::setSourceModel(QAbstractItemModel *source)
{
    for (const QMetaObject::Connection &connection : std::as_const(m_connections))
        disconnect(connection);
    m_connections.clear();
    QIdentityProxyModel::setSourceModel(source);
    if (!source)
        return;
    m_connections << connect(source, &QAbstractItemModel::rowsInserted, this, &RowNumberProxy::renumber)
                  << connect(source, &QAbstractItemModel::rowsRemoved, this, &RowNumberProxy::renumber)
                  << connect(source, &QAbstractItemModel::rowsMoved, this, &RowNumberProxy::renumber)
                  << connect(source, &QAbstractItemModel::layoutChanged, this, &RowNumberProxy::renumber);
}

void RowNumberProxy::renumber()
{
    const int rows = rowCount();
    if (rows == 0)
        return;
    // A number column beyond the last column is skipped rather than given invalid indexes.
    for (int column : std::as_const(m_columns))
        if (column < columnCount())
            Q_EMIT dataChanged(index(0, column), index(rows - 1, column), {Qt::DisplayRole});
}

} // namespace quorv::grid
