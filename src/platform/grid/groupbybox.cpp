/*
 * Keeps a bar of buttons in step with a grid's group columns and turns dragged grid columns into
 * new group levels. A drag payload made by columnData carries the grid's address and the column
 * name. droppedColumn accepts it only for that same grid and a column the grid still has, and drag
 * enter, move and drop all share this one check. Changes of grouping, header text or strings
 * rebuild the buttons from the grid's current groupColumns.
 */
#include "groupbybox.h"

#include "datagrid.h"
#include "platform/strings/stringsstore.h"

#include <QDragEnterEvent>
#include <QHBoxLayout>
#include <QMimeData>
#include <QPainter>
#include <QToolButton>

namespace quorv::grid {

const QString GroupByBox::columnMimeType = QStringLiteral("application/x-quorv-grid-column");

GroupByBox::GroupByBox(DataGrid *grid, QWidget *parent) : QFrame(parent), m_grid(grid), m_layout(new QHBoxLayout(this))
{
    setObjectName(grid->objectName() + QStringLiteral("GroupByBox"));
    setAcceptDrops(true);
    setFrameShape(QFrame::StyledPanel);
    setBackgroundRole(QPalette::Window);
    m_layout->setContentsMargins(6, 3, 6, 3);
    m_layout->setSpacing(4);
    setMinimumHeight(fontMetrics().height() + 16);
    connect(grid, &DataGrid::groupingChanged, this, &GroupByBox::rebuild);
    connect(grid->model(), &QAbstractItemModel::headerDataChanged, this, &GroupByBox::rebuild);
    connect(&strings::StringsStore::instance(), &strings::StringsStore::changed, this, &GroupByBox::rebuild);
    rebuild();
}

QMimeData *GroupByBox::columnData(const DataGrid *grid, const QString &column)
{
    auto *data = new QMimeData;
    // The payload is the grid's address in decimal, a newline, then the UTF-8 name; droppedColumn
    // splits at the first newline, so a name that itself contains one still comes through.
    data->setData(columnMimeType, QByteArray::number(quintptr(grid)) + '\n' + column.toUtf8());
    return data;
}

QString GroupByBox::droppedColumn(const DataGrid *grid, const QMimeData *data)
{
    if (!grid || !data || !data->hasFormat(columnMimeType))
        return {};
    const QByteArray payload = data->data(columnMimeType);
    const qsizetype line = payload.indexOf('\n');
    if (line < 0 || payload.left(line) != QByteArray::number(quintptr(grid)))
        return {};
    const QString column = QString::fromUtf8(payload.mid(line + 1));
    // A column renamed or removed since the drag began gives an empty string, which every caller
    // here reads as no column.
    return grid->columnOf(column) >= 0 ? column : QString();
}

void GroupByBox::rebuild()
{
    // Deleting each item's widget removes the old buttons; the stretch item has no widget, and
    // deleting a null pointer does nothing.
    while (QLayoutItem *item = m_layout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    if (!m_grid)
        return;
    for (const QString &name : m_grid->groupColumns()) {
        auto *button = new QToolButton(this);
        const int column = m_grid->columnOf(name);
        button->setObjectName(name);
        // The cross says what a click does: the column leaves the grouping.
        button->setText(m_grid->model()->headerData(column, Qt::Horizontal).toString() + QStringLiteral("  \u2715"));
        button->setToolTip(strings::text(QStringLiteral("cxSGridRemoveThisGroupItem")));
        button->setAutoRaise(false);
        // The list is read at click time, so any change made to the grouping since the bar was
        // built is kept.
        connect(button, &QToolButton::clicked, this, [this, name] {
            QStringList names = m_grid->groupColumns();
            names.removeAll(name);
            m_grid->setGroupColumns(names);
        });
        m_layout->addWidget(button);
    }
    m_layout->addStretch(1);
    update();
}

void GroupByBox::paintEvent(QPaintEvent *event)
{
    QFrame::paintEvent(event);
    // The caption is drawn only while nothing is grouped, when the layout holds just the stretch.
    if (!m_grid || !m_grid->groupColumns().isEmpty())
        return;
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::Disabled, QPalette::Text));
    painter.drawText(contentsRect().adjusted(8, 0, -8, 0), Qt::AlignVCenter | Qt::AlignLeft,
                     strings::text(QStringLiteral("scxGridGroupByBoxCaption")));
}

void GroupByBox::dragEnterEvent(QDragEnterEvent *event)
{
    if (!droppedColumn(m_grid, event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void GroupByBox::dragMoveEvent(QDragMoveEvent *event)
{
    if (!droppedColumn(m_grid, event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void GroupByBox::dropEvent(QDropEvent *event)
{
    const QString column = droppedColumn(m_grid, event->mimeData());
    if (column.isEmpty())
        return;
    QStringList names = m_grid->groupColumns();
    names.removeAll(column);
    // Removing first moves an already grouped column to the innermost level instead of listing it
    // twice: with grouping A, B, dropping A gives B, A.
    m_grid->setGroupColumns(names << column);
    event->acceptProposedAction();
}

} // namespace quorv::grid
