#pragma once

#include <QIdentityProxyModel>
#include <QList>

namespace quorv::grid {

// Numbers the rows 1..n in the order the view shows them, whatever the sort below: the number
// columns show their row's place plus one, and are told changed whenever rows come, go or move.
class RowNumberProxy : public QIdentityProxyModel
{
    Q_OBJECT

public:
    explicit RowNumberProxy(QObject *parent = nullptr);

    void setNumberColumns(const QList<int> &columns) { m_columns = columns; }

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    void setSourceModel(QAbstractItemModel *source) override;

private:
    void renumber();

    QList<int> m_columns;
    QList<QMetaObject::Connection> m_connections;
};

} // namespace quorv::grid
