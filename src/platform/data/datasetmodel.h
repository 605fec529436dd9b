#pragma once

#include <QAbstractTableModel>
#include <QPointer>

namespace quorv::data {

class Dataset;

// A table model over a Dataset: a row per record, a column per field. Edits go through the dataset,
// so its checks and notifications apply; the edited row is posted when another row is edited or on
// submit(), as in a data-aware grid.
class DatasetModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit DatasetModel(Dataset *dataset, QObject *parent = nullptr);

    Dataset *dataset() const { return m_dataset; }
    // A column's caption in place of its field name.
    void setHeaderCaption(int column, const QString &caption);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool insertRows(int row, int count, const QModelIndex &parent = {}) override;
    bool removeRows(int row, int count, const QModelIndex &parent = {}) override;
    bool submit() override;
    void revert() override;

private:
    QPointer<Dataset> m_dataset;
    QHash<int, QString> m_captions;
};

} // namespace quorv::data
