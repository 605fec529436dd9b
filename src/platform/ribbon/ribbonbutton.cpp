/*
 * A tool button that renders itself in one ButtonMode and can measure itself in any other. setMode
 * sets the icon size, tool button style and size policy, and keeps the glyph sizes. sizeHint then
 * measures the current mode, while sizeHintFor answers for modes not currently shown. Tool tip
 * events go first to the screen tip repository.
 */
#include "platform/ribbon/ribbonbutton.h"

#include "platform/ribbon/screentiprepository.h"

#include <QAction>
#include <QEvent>
#include <QStyleOptionToolButton>

namespace quorv::ribbon {

namespace {

Qt::ToolButtonStyle styleForMode(ButtonMode mode)
{
    switch (mode) {
    case ButtonMode::LargeWithText:
        return Qt::ToolButtonTextUnderIcon;
    case ButtonMode::SmallWithText:
        return Qt::ToolButtonTextBesideIcon;
    case ButtonMode::LargeGlyph:
    case ButtonMode::SmallGlyph:
        break;
    }
    // Both glyph-only modes show just the icon; they differ only in glyph size.
    return Qt::ToolButtonIconOnly;
}

int glyphSize(ButtonMode mode, int smallGlyph, int largeGlyph)
{
    return isLarge(mode) ? largeGlyph : smallGlyph;
}

} // namespace

RibbonButton::RibbonButton(ScreenTipRepository *tips, QWidget *parent) : QToolButton(parent), m_tips(tips)
{
    setAutoRaise(true);
    // The button never takes keyboard focus.
    setFocusPolicy(Qt::NoFocus);
}

void RibbonButton::setMode(ButtonMode mode, int smallGlyph, int largeGlyph)
{
    m_mode = mode;
    m_smallGlyph = smallGlyph;
    m_largeGlyph = largeGlyph;
    const int glyph = glyphSize(mode, smallGlyph, largeGlyph);
    setIconSize(QSize(glyph, glyph));
    setToolButtonStyle(styleForMode(mode));
    // Large buttons take the whole height of the group; small ones stack two to a column.
    setSizePolicy(QSizePolicy::Fixed, isLarge(mode) ? QSizePolicy::Preferred : QSizePolicy::Fixed);
}

// The arithmetic of QToolButton::sizeHint(), for any mode.
QSize RibbonButton::sizeHintFor(ButtonMode mode, int smallGlyph, int largeGlyph) const
{
    // Polishing first applies the style sheet's font and style before anything is measured;
    // ensurePolished is not const, hence the cast.
    const_cast<RibbonButton *>(this)->ensurePolished();
    QStyleOptionToolButton option;
    initStyleOption(&option);
    const int glyph = glyphSize(mode, smallGlyph, largeGlyph);
    option.iconSize = QSize(glyph, glyph);
    option.toolButtonStyle = styleForMode(mode);

    int width = glyph;
    int height = glyph;
    if (showsText(mode)) {
        const QFontMetrics metrics = fontMetrics();
        QSize textSize = metrics.size(Qt::TextShowMnemonic, text());
        // Adds one space of padding on each side of the text.
        textSize.setWidth(textSize.width() + metrics.horizontalAdvance(QLatin1Char(' ')) * 2);
        if (option.toolButtonStyle == Qt::ToolButtonTextUnderIcon) {
            // Example: LargeWithText, glyph 32, text 40 × 14 with spaces of 4. The padded width is
            // 48, so width is max(32, 48) = 48 and height is 32 + 4 + 14 = 50, before the style
            // adds its margins.
            height += 4 + textSize.height();
            width = qMax(width, textSize.width());
        } else {
            width += 4 + textSize.width();
            height = qMax(height, textSize.height());
        }
    }
    option.rect.setSize(QSize(width, height));
    if (popupMode() == QToolButton::MenuButtonPopup)
        width += style()->pixelMetric(QStyle::PM_MenuButtonIndicator, &option, this);
    return style()->sizeFromContents(QStyle::CT_ToolButton, &option, QSize(width, height), this);
}

QSize RibbonButton::sizeHint() const
{
    return sizeHintFor(m_mode, m_smallGlyph, m_largeGlyph);
}

QSize RibbonButton::minimumSizeHint() const
{
    // Layouts cannot squeeze a button below its size for its mode; narrowing happens only by
    // changing mode.
    return sizeHint();
}

bool RibbonButton::event(QEvent *event)
{
    // If the repository shows a tip, the event is consumed; otherwise the default tool tip
    // handling runs.
    if (event->type() == QEvent::ToolTip && m_tips && defaultAction() && m_tips->showTip(defaultAction(), this))
        return true;
    return QToolButton::event(event);
}

} // namespace quorv::ribbon
