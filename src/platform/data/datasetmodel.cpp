/*
 * Presents a Dataset to Qt's item views as a flat table, with one row per record and one column
 * per field. The constructor forwards the dataset's row-structure signals to the model's begin and
 * end calls for reset, insert and remove, so views see each change bracketed as Qt requires. Reads
 * go straight to Dataset::value by row and field. Writes first make that row current and then set
 * the value, so the dataset's edit, post and cancel rules decide the outcome. The dataset is held
 * through a QPointer, and the methods that reach it return empty or false once it is gone.
 */
#include "datasetmodel.h"

#include "dataset.h"

#include <QDateTime>

namespace quorv::data {

DatasetModel::DatasetModel(Dataset *dataset, QObject *parent) : QAbstractTableModel(parent), m_dataset(dataset)
{
    // The dataset emits each about-to signal before it changes its rows and the matching signal
    // after, so every begin call connected here pairs with the end call connected below it.
    connect(dataset, &Dataset::rowsAboutToBeReset, this, &DatasetModel::beginResetModel);
    connect(dataset, &Dataset::rowsReset, this, &DatasetModel::endResetModel);
    connect(dataset, &Dataset::rowAboutToBeAppended, this, [this](int row) { beginInsertRows({}, row, row); });
    connect(dataset, &Dataset::rowAppended, this, &DatasetModel::endInsertRows);
    connect(dataset, &Dataset::rowAboutToBeRemoved, this, [this](int row) { beginRemoveRows({}, row, row); });
    connect(dataset, &Dataset::rowRemoved, this, &DatasetModel::endRemoveRows);
    connect(dataset, &Dataset::rowValuesChanged, this, [this](int row) {
        // Nothing is announced for a negative row or a query without columns, since index(row,
        // columnCount() - 1) would then be invalid.
        if (row >= 0 && columnCount() > 0)
            Q_EMIT dataChanged(index(row, 0), index(row, columnCount() - 1));
    });
}

void DatasetModel::setHeaderCaption(int column, const QString &caption)
{
    // Setting a caption again for the same column replaces the earlier one; headerData shows it
    // only while the column names an existing field.
    m_captions.insert(column, caption);
    Q_EMIT headerDataChanged(Qt::Horizontal, column, column);
}

int DatasetModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() || !m_dataset ? 0 : m_dataset->recordCount();
}

int DatasetModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() || !m_dataset ? 0 : m_dataset->fieldCount();
}

QVariant DatasetModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid) || !m_dataset)
        return {};
    // Roles other than display and edit give nothing, so views use their own defaults for them.
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return {};
    return m_dataset->value(index.row(), index.column());
}

bool DatasetModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole || !checkIndex(index, CheckIndexOption::IndexIsValid) || !m_dataset)
        return false;
    // Moving to another row posts a pending row first; if that post fails or is abandoned, the
    // move and this write are both refused.
    if (!m_dataset->setCurrentRow(index.row()))
        return false;
    return m_dataset->setValue(index.column(), value);
}

QVariant DatasetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || !m_dataset || section < 0
        || section >= m_dataset->fieldCount())
        return QAbstractTableModel::headerData(section, orientation, role);
    // Without a caption for the section, the field's own name is the header.
    return m_captions.value(section, m_dataset->field(section).name);
}

Qt::ItemFlags DatasetModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags result = QAbstractTableModel::flags(index);
    // A cell is editable only when the whole dataset accepts writes and its field is not marked
    // read-only.
    if (index.isValid() && m_dataset && !m_dataset->isReadOnly() && !m_dataset->field(index.column()).readOnly)
        result |= Qt::ItemIsEditable;
    return result;
}

bool DatasetModel::insertRows(int row, int count, const QModelIndex &parent)
{
    // A dataset appends at its end only, one pending row at a time.
    if (parent.isValid() || count != 1 || !m_dataset || row != m_dataset->recordCount())
        return false;
    // The appended row stays pending until submit() or a move to another row posts it.
    return m_dataset->append();
}

bool DatasetModel::removeRows(int row, int count, const QModelIndex &parent)
{
    if (parent.isValid() || count < 1 || !m_dataset || row < 0 || row + count > m_dataset->recordCount())
        return false;
    // For example, removeRows(2, 3) builds {2, 3, 4} and hands them to deleteRows, which deletes
    // them in one transaction.
    QList<int> rows;
    for (int i = row; i < row + count; ++i)
        rows << i;
    return m_dataset->deleteRows(rows);
}

bool DatasetModel::submit()
{
    // Without a dataset this gives false; otherwise it gives post()'s own result, with any failure
    // in lastError().
    return m_dataset && m_dataset->post();
}

void DatasetModel::revert()
{
    if (m_dataset)
        m_dataset->cancel();
}

} // namespace quorv::data
