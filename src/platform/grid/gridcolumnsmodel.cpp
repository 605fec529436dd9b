/*
 * Presents a source table model through a fixed list of GridColumn entries. Each entry is mapped
 * to the first source column whose header matches its field, ignoring case. The mapping in
 * m_sourceColumns is rebuilt at construction and on source resets, layout changes and column
 * insertions. Source row signals are passed on with the same numbers, so views keep their rows.
 * data, setData and flags all go through sourceIndex, which gives an invalid index for the
 * row-number column and for unmatched fields.
 */
#include "gridcolumnsmodel.h"

namespace quorv::grid {

GridColumnsModel::GridColumnsModel(QAbstractItemModel *source, const QList<GridColumn> &columns, QObject *parent)
    : QAbstractTableModel(parent), m_source(source), m_columns(columns)
{
    bindFields();
    // bindFields runs between the begin and end of the reset, so headers that changed with the
    // reset are bound again before views query.
    connect(source, &QAbstractItemModel::modelAboutToBeReset, this, [this] { beginResetModel(); });
    connect(source, &QAbstractItemModel::modelReset, this, [this] {
        bindFields();
        endResetModel();
    });
    connect(source, &QAbstractItemModel::layoutAboutToBeChanged, this, [this] { Q_EMIT layoutAboutToBeChanged(); });
    connect(source, &QAbstractItemModel::layoutChanged, this, [this] {
        bindFields();
        Q_EMIT layoutChanged();
    });
    // Rows map one to one, so first and last are passed on unchanged; the parent is dropped
    // because the model is flat.
    connect(source, &QAbstractItemModel::rowsAboutToBeInserted, this,
            [this](const QModelIndex &, int first, int last) { beginInsertRows({}, first, last); });
    connect(source, &QAbstractItemModel::rowsInserted, this, [this] { endInsertRows(); });
    connect(source, &QAbstractItemModel::rowsAboutToBeRemoved, this,
            [this](const QModelIndex &, int first, int last) { beginRemoveRows({}, first, last); });
    connect(source, &QAbstractItemModel::rowsRemoved, this, [this] { endRemoveRows(); });
    // Inserted source columns can shift the position of every bound field, so the mapping is
    // rebuilt inside a full reset.
    connect(source, &QAbstractItemModel::columnsInserted, this, [this] {
        beginResetModel();
        bindFields();
        endResetModel();
    });
    // Any source change marks the whole row span across all grid columns; source rows 3 to 5
    // become cells (3,0) to (5,columnCount()-1). With no columns, that right edge would be -1.
    connect(source, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex &topLeft, const QModelIndex &bottomRight) {
                if (!m_columns.isEmpty())
                    Q_EMIT dataChanged(index(topLeft.row(), 0), index(bottomRight.row(), columnCount() - 1));
            });
}

// Gives one entry per GridColumn in order, so m_sourceColumns lines up with m_columns. A column
// with no field, or no matching header, gets -1.
void GridColumnsModel::bindFields()
{
    m_sourceColumns.clear();
    for (const GridColumn &column : std::as_const(m_columns)) {
        int found = -1;
        if (!column.field.isEmpty() && m_source) {
            for (int i = 0; i < m_source->columnCount(); ++i) {
                const QString header = m_source->headerData(i, Qt::Horizontal, Qt::DisplayRole).toString();
                if (header.compare(column.field, Qt::CaseInsensitive) == 0) {
                    found = i;
                    break;
                }
            }
        }
        m_sourceColumns << found;
    }
}

void GridColumnsModel::setCheckColumn(const QString &name, bool grayed)
{
    const int column = columnOf(name);
    if (column >= 0)
        m_checkColumns.insert(column, grayed);
}

void GridColumnsModel::setRowColour(const QString &column, const QVariant &value, const QColor &colour)
{
    const int marked = columnOf(column);
    // The column is looked up once. For an unknown name marked is -1, index(row, -1) is invalid,
    // and so no row is coloured.
    setRowColouring([this, marked, value, colour](int row) {
        const QModelIndex marker = sourceIndex(this->index(row, marked));
        const QVariant held = marker.isValid() ? marker.data(Qt::EditRole) : QVariant();
        // Compared as stored numbers or texts: a query gives 1 where the grid was told 1.
        return !held.isNull() && held.toString() == value.toString() ? colour : QColor();
    });
}

int GridColumnsModel::columnOf(const QString &name) const
{
    for (int i = 0; i < m_columns.size(); ++i) {
        if (m_columns.at(i).name == name)
            return i;
    }
    return -1;
}

void GridColumnsModel::setCaption(const QString &name, const QString &caption)
{
    const int column = columnOf(name);
    if (column < 0)
        return;
    m_columns[column].caption = caption;
    Q_EMIT headerDataChanged(Qt::Horizontal, column, column);
}

int GridColumnsModel::sourceColumn(int column) const
{
    // value with a default turns any out-of-range column, including -1, into -1.
    return m_sourceColumns.value(column, -1);
}

QModelIndex GridColumnsModel::sourceIndex(const QModelIndex &index) const
{
    const int column = sourceColumn(index.column());
    return column < 0 || !m_source ? QModelIndex() : m_source->index(index.row(), column);
}

int GridColumnsModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() || !m_source ? 0 : m_source->rowCount();
}

int GridColumnsModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant GridColumnsModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    // Colouring is checked before the row-number test, so the number column takes the row colour
    // too. An invalid colour falls through to the normal data.
    if (role == Qt::ForegroundRole && m_rowColouring) {
        if (const QColor colour = m_rowColouring(index.row()); colour.isValid())
            return colour;
    }
    if (isRowNumber(index.column())) {
        if (role == Qt::TextAlignmentRole)
            return int(Qt::AlignCenter);
        return {};
    }
    const QModelIndex source = sourceIndex(index);
    if (!source.isValid())
        return {};
    if (const auto check = m_checkColumns.constFind(index.column()); check != m_checkColumns.cend()) {
        if (role == Qt::CheckStateRole) {
            const QVariant value = source.data(Qt::EditRole);
            const int number = value.toInt();
            // A flag stored as a number, or as the text "Y" (the report's done flag).
            if (number == 1 || value.toString() == QLatin1String("Y"))
                return Qt::Checked;
            // -1 shows as partly checked only for a column registered with grayed true; otherwise
            // it reads as cleared, like every other value.
            return number == -1 && *check ? Qt::PartiallyChecked : Qt::Unchecked;
        }
        if (role == Qt::DisplayRole)
            return {}; // the box says it
    }
    return source.data(role);
}

bool GridColumnsModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    const QModelIndex source = sourceIndex(index);
    if (!source.isValid())
        return false;
    if (role == Qt::CheckStateRole && isCheckColumn(index.column()))
        return m_source->setData(source, Qt::CheckState(value.toInt()) == Qt::Checked ? 1 : 0, Qt::EditRole);
    return m_source->setData(source, value, role);
}

bool GridColumnsModel::submit()
{
    // With no source there is nothing pending to store, so it reports success.
    return !m_source || m_source->submit();
}

void GridColumnsModel::revert()
{
    if (m_source)
        m_source->revert();
}

QVariant GridColumnsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < m_columns.size())
        return m_columns.at(section).caption;
    if (orientation == Qt::Vertical && role == Qt::DisplayRole)
        return section + 1;
    return {};
}

Qt::ItemFlags GridColumnsModel::flags(const QModelIndex &index) const
{
    const QModelIndex source = sourceIndex(index);
    if (!source.isValid())
        return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled : Qt::NoItemFlags;
    Qt::ItemFlags flags = m_source->flags(source) | Qt::ItemIsDragEnabled;
    if (isCheckColumn(index.column())) {
        // Ticked in place, with no text editor; a read-only source keeps it read-only.
        if (flags.testFlag(Qt::ItemIsEditable))
            flags |= Qt::ItemIsUserCheckable;
        flags &= ~Qt::ItemIsEditable;
    }
    return flags;
}

} // namespace quorv::grid
