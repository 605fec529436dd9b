/*
 * Keeps a frame under a DataGrid that is visible only while the grid has a non-empty filter. It
 * shows the grid's filterDescription as plain text, plus a button that sets an empty filter.
 * showFilter runs once at construction and again whenever the grid's filter changes, its model
 * resets or the strings store changes, so the text and tooltips stay current.
 */
#include "filterbar.h"

#include "datagrid.h"
#include "platform/strings/stringsstore.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

namespace quorv::grid {

FilterBar::FilterBar(DataGrid *grid, QWidget *parent)
    : QFrame(parent), m_grid(grid), m_clear(new QToolButton(this)), m_text(new QLabel(this))
{
    setObjectName(grid->objectName() + QStringLiteral("FilterBar"));
    setFrameShape(QFrame::StyledPanel);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 2, 6, 2);
    layout->addWidget(m_clear);
    layout->addWidget(m_text, 1);
    m_clear->setObjectName(QStringLiteral("clearFilter"));
    m_clear->setText(QStringLiteral("\u2715"));
    m_clear->setAutoRaise(true);
    m_text->setTextFormat(Qt::PlainText);
    // m_grid is a QPointer, so a click that comes after the grid is destroyed does nothing.
    connect(m_clear, &QToolButton::clicked, this, [this] {
        if (m_grid)
            m_grid->setFilter({});
    });
    connect(grid, &DataGrid::filterChanged, this, &FilterBar::showFilter);
    connect(grid->model(), &QAbstractItemModel::modelReset, this, &FilterBar::showFilter);
    connect(&strings::StringsStore::instance(), &strings::StringsStore::changed, this, &FilterBar::showFilter);
    showFilter();
}

void FilterBar::showFilter()
{
    // An empty filter or a destroyed grid hides the whole bar and leaves the old texts untouched.
    const bool filtered = m_grid && !m_grid->filter().isEmpty();
    setVisible(filtered);
    if (!filtered)
        return;
    // The header menu's "(All)" is what the button brings back.
    m_clear->setToolTip(strings::text(QStringLiteral("cxSFilterBoxAllCaption")));
    m_text->setText(m_grid->filterDescription());
    m_text->setToolTip(m_text->text());
}

} // namespace quorv::grid
