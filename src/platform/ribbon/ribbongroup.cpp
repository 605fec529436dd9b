/*
 * Lays out a captioned group of ribbon controls and reports how wide it would be in each button
 * mode. Items are kept in m_items in the order they were added. columnsFor splits them into
 * columns for a given mode. arrange places those columns in the grid for the current mode.
 * measureWidth sums the same columns to fill a width cache that contentChanged empties. Every
 * change that can alter a width passes through contentChanged, which also emits widthsChanged so
 * that RibbonTab plans again.
 */
#include "platform/ribbon/ribbongroup.h"

#include "platform/ribbon/ribbonbutton.h"
#include "platform/ribbon/ribbonstyle.h"

#include <QAction>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QVBoxLayout>

namespace quorv::ribbon {

namespace {

// Used both as the grid spacing and in measureWidth; the two must agree, or the measured widths
// will differ from the laid-out ones.
constexpr int itemSpacing = 2;
constexpr int rowsInSmallModes = 2;
constexpr QMargins groupMargins(4, 2, 5, 1); // the right margin holds the separator line

} // namespace

RibbonGroup::RibbonGroup(const QString &objectName, const QString &caption, ScreenTipRepository *tips, int smallGlyph,
                         int largeGlyph, QWidget *parent)
    : QWidget(parent), m_tips(tips), m_smallGlyph(smallGlyph), m_largeGlyph(largeGlyph)
{
    setObjectName(objectName);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);

    m_content = new QWidget(this);
    m_grid = new QGridLayout(m_content);
    m_grid->setContentsMargins(0, 0, 0, 0);
    m_grid->setSpacing(itemSpacing);

    m_caption = new QLabel(caption, this);
    m_caption->setTextFormat(Qt::PlainText);
    m_caption->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
    m_caption->setFont(style::groupCaptionFont());
    QPalette palette = m_caption->palette();
    palette.setColor(QPalette::WindowText, style::groupCaptionColour);
    m_caption->setPalette(palette);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(groupMargins);
    layout->setSpacing(1);
    layout->addWidget(m_content, 1);
    layout->addWidget(m_caption);
    arrange();
}

QString RibbonGroup::caption() const
{
    return m_caption->text();
}

void RibbonGroup::setCaption(const QString &caption)
{
    // An unchanged caption returns here, so the width cache survives and no widthsChanged is sent.
    if (caption == m_caption->text())
        return;
    m_caption->setText(caption);
    contentChanged();
}

QToolButton *RibbonGroup::addAction(QAction *action)
{
    auto *button = new RibbonButton(m_tips, m_content);
    button->setDefaultAction(action);
    if (action) {
        button->setObjectName(action->objectName());
        // A new text or icon on the action can change the button's width in every mode. A null
        // action still yields a button, but with no name and no connection.
        connect(action, &QAction::changed, this, &RibbonGroup::contentChanged);
    }
    addItem(button);
    return button;
}

QToolButton *RibbonGroup::addMenuButton(const QString &objectName, const QString &caption, const QIcon &icon,
                                        const QList<QAction *> &items)
{
    auto *button = new RibbonButton(m_tips, m_content);
    button->setObjectName(objectName);
    button->setText(caption);
    button->setToolTip(caption);
    button->setIcon(icon);
    button->setPopupMode(QToolButton::InstantPopup);
    auto *menu = new QMenu(button);
    menu->addActions(items);
    button->setMenu(menu);
    addItem(button);
    return button;
}

void RibbonGroup::addWidget(QWidget *widget)
{
    if (!widget)
        return;
    widget->setParent(m_content);
    addItem(widget);
}

QList<QToolButton *> RibbonGroup::buttons() const
{
    QList<QToolButton *> result;
    for (QWidget *item : m_items)
        if (auto *button = qobject_cast<RibbonButton *>(item))
            result.append(button);
    return result;
}

void RibbonGroup::setMode(ButtonMode mode)
{
    if (mode == m_mode)
        return;
    m_mode = mode;
    arrange();
}

int RibbonGroup::widthFor(ButtonMode mode) const
{
    return widths()[static_cast<std::size_t>(mode)];
}

ModeWidths RibbonGroup::widths() const
{
    // The cache is filled on first use for every mode at once. It is mutable so that const callers
    // can fill it, and contentChanged empties it.
    if (!m_widths) {
        ModeWidths measured{};
        for (ButtonMode mode : buttonModes)
            measured[static_cast<std::size_t>(mode)] = measureWidth(mode);
        m_widths = measured;
    }
    return *m_widths;
}

void RibbonGroup::setGlyphSizes(int smallGlyph, int largeGlyph)
{
    m_smallGlyph = smallGlyph;
    m_largeGlyph = largeGlyph;
    contentChanged();
    arrange();
}

QSize RibbonGroup::sizeHint() const
{
    // Mirrors the vertical layout: top margin 2, content, layout spacing 1, caption, bottom margin
    // 1. With content 66 and caption 14, the height is 2 + 66 + 1 + 14 + 1 = 84.
    const int height =
        groupMargins.top() + contentHeight() + 1 + m_caption->sizeHint().height() + groupMargins.bottom();
    return QSize(widthFor(m_mode), height);
}

QSize RibbonGroup::minimumSizeHint() const
{
    return sizeHint();
}

void RibbonGroup::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        contentChanged();
    QWidget::changeEvent(event);
}

void RibbonGroup::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setPen(style::separatorColour);
    // Drawn in the right-most pixel column, inside the 5-pixel right margin, and inset 4 pixels
    // from the top and bottom.
    const int x = width() - 1;
    painter.drawLine(x, 4, x, height() - 4);
}

int RibbonGroup::measureWidth(ButtonMode mode) const
{
    int content = 0;
    const QList<Column> columns = columnsFor(mode);
    for (const Column &column : columns) {
        int columnWidth = 0;
        for (QWidget *item : column)
            columnWidth = qMax(columnWidth, itemWidth(item, mode));
        content += columnWidth;
    }
    // Spacing is counted only between columns. Columns 40 and 30 wide give 40 + 2 + 30 = 72; with
    // a caption 50 wide, the result is 72 + 4 + 5 = 81.
    if (columns.size() > 1)
        content += itemSpacing * int(columns.size() - 1);
    const int captionWidth = m_caption->sizeHint().width();
    return qMax(content, captionWidth) + groupMargins.left() + groupMargins.right();
}

// Large modes: one item per column. Small modes: buttons fill columns top to bottom; any other
// control has a column to itself.
QList<RibbonGroup::Column> RibbonGroup::columnsFor(ButtonMode mode) const
{
    QList<Column> columns;
    bool lastColumnTakesButtons = false;
    for (QWidget *item : m_items) {
        const bool isButton = qobject_cast<RibbonButton *>(item) != nullptr;
        // In a small mode, buttons B1, B2, B3, then control W, then B4 give the columns [B1, B2],
        // [B3], [W], [B4]. A column takes a second button only when a button started it.
        // columns.last() is reached only when the flag is set, which needs an earlier column.
        if (!isLarge(mode) && isButton && lastColumnTakesButtons && columns.last().size() < rowsInSmallModes) {
            columns.last().append(item);
            continue;
        }
        columns.append(Column{item});
        lastColumnTakesButtons = isButton;
    }
    return columns;
}

int RibbonGroup::itemWidth(QWidget *item, ButtonMode mode) const
{
    if (auto *button = qobject_cast<RibbonButton *>(item))
        return button->sizeHintFor(mode, m_smallGlyph, m_largeGlyph).width();
    return item->sizeHint().expandedTo(item->minimumSize()).width();
}

// As tall as the tallest control in the widest mode, so the ribbon keeps its height in every mode.
int RibbonGroup::contentHeight() const
{
    // Starting from the large glyph keeps even an empty group as tall as one holding a large icon.
    int height = m_largeGlyph;
    for (QWidget *item : m_items) {
        if (auto *button = qobject_cast<RibbonButton *>(item))
            height = qMax(height, button->sizeHintFor(ButtonMode::LargeWithText, m_smallGlyph, m_largeGlyph).height());
        else
            height = qMax(height, item->sizeHint().height());
    }
    return height;
}

void RibbonGroup::addItem(QWidget *item)
{
    m_items.append(item);
    contentChanged();
    arrange();
}

void RibbonGroup::contentChanged()
{
    m_widths.reset();
    m_content->setMinimumHeight(contentHeight());
    updateGeometry();
    Q_EMIT widthsChanged();
}

void RibbonGroup::arrange()
{
    // Removes only the grid's layout items; the widgets stay children of m_content and are placed
    // again below.
    while (QLayoutItem *item = m_grid->takeAt(0))
        delete item;
    const QList<Column> columns = columnsFor(m_mode);
    for (int column = 0; column < columns.size(); ++column) {
        const Column &items = columns[column];
        for (int row = 0; row < items.size(); ++row) {
            QWidget *item = items[row];
            if (auto *button = qobject_cast<RibbonButton *>(item))
                button->setMode(m_mode, m_smallGlyph, m_largeGlyph);
            const bool fillsColumn = isLarge(m_mode) || items.size() == 1;
            // In a large mode, a button spans both rows and fills its cell. A lone item in a small
            // mode, or a non-button in a large mode, spans both rows left-aligned and vertically
            // centred. Paired buttons take one row each.
            if (fillsColumn && qobject_cast<RibbonButton *>(item) && isLarge(m_mode))
                m_grid->addWidget(item, 0, column, rowsInSmallModes, 1);
            else if (fillsColumn)
                m_grid->addWidget(item, 0, column, rowsInSmallModes, 1, Qt::AlignLeft | Qt::AlignVCenter);
            else
                m_grid->addWidget(item, row, column, Qt::AlignLeft | Qt::AlignVCenter);
        }
    }
    m_content->setMinimumHeight(contentHeight());
    updateGeometry();
}

} // namespace quorv::ribbon
