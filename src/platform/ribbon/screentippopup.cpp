/*
 * Shows a screen tip in a frameless tool-tip window next to a widget. setContent fills the labels
 * and hides the empty ones. showFor renders the picture, sizes and places the window, and watches
 * the anchor through an event filter. A hide from the filter, from a click on the tip or from a
 * caller runs hideEvent while the tip is visible, and hideEvent drops the filter.
 */
#include "platform/ribbon/screentippopup.h"

#include "platform/ribbon/ribbonstyle.h"

#include <QEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

namespace quorv::ribbon {

namespace {

QLabel *tipLabel(const QFont &font, QWidget *parent)
{
    auto *label = new QLabel(parent);
    // Hints and descriptions are text, never markup; plain text also keeps their line breaks.
    label->setTextFormat(Qt::PlainText);
    label->setFont(font);
    label->setWordWrap(true);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, style::screenTipColour);
    label->setPalette(palette);
    return label;
}

} // namespace

ScreenTipPopup::ScreenTipPopup(QWidget *parent)
    : QFrame(parent, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus)
{
    // Together with the no-focus window flag, showing the tip does not take focus from the window
    // in use.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFrameShape(QFrame::Box);
    setMaximumWidth(maximumWidth);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    palette.setColor(QPalette::WindowText, QColor(190, 190, 190));
    setPalette(palette);
    setAutoFillBackground(true);

    m_header = tipLabel(style::screenTipFont(12, true), this);
    m_picture = new QLabel(this);
    m_picture->setFixedSize(pictureSize, pictureSize);
    m_description = tipLabel(style::screenTipFont(13, false), this);
    m_rule = new QFrame(this);
    m_rule->setFrameShape(QFrame::HLine);
    m_footer = tipLabel(style::screenTipFont(12, true), this);

    auto *body = new QHBoxLayout;
    body->setSpacing(8);
    body->addWidget(m_picture, 0, Qt::AlignTop);
    body->addWidget(m_description, 1);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 6, 8, 8);
    layout->setSpacing(6);
    layout->addWidget(m_header);
    layout->addLayout(body);
    layout->addWidget(m_rule);
    layout->addWidget(m_footer);
}

void ScreenTipPopup::setContent(const QString &header, const ScreenTip &tip)
{
    m_header->setText(header);
    m_header->setVisible(!header.isEmpty());
    m_description->setText(tip.description);
    m_description->setVisible(!tip.description.isEmpty());
    // Only the icon is kept here; its pixmap is rendered in showFor, once the anchor's pixel ratio
    // is known.
    m_pictureIcon = tip.picture;
    m_picture->setVisible(!tip.picture.isNull());
    m_footer->setText(tip.footer);
    m_footer->setVisible(!tip.footer.isEmpty());
    m_rule->setVisible(!tip.footer.isEmpty());
}

QString ScreenTipPopup::header() const
{
    return m_header->text();
}

QString ScreenTipPopup::description() const
{
    return m_description->text();
}

QString ScreenTipPopup::footer() const
{
    return m_footer->text();
}

bool ScreenTipPopup::hasPicture() const
{
    return !m_pictureIcon.isNull();
}

void ScreenTipPopup::showFor(QWidget *anchor)
{
    // Drops the filter on any earlier anchor first; a null anchor stops here, with nothing
    // watched.
    release();
    m_anchor = anchor;
    if (!anchor)
        return;
    anchor->installEventFilter(this);
    // Rendered for the anchor's screen so the picture stays sharp at any scaling.
    if (!m_pictureIcon.isNull())
        m_picture->setPixmap(m_pictureIcon.pixmap(QSize(pictureSize, pictureSize), anchor->devicePixelRatioF()));
    // Sized to its content now, so width() and height() below are final.
    adjustSize();

    QPoint position = anchor->mapToGlobal(QPoint(0, anchor->height() + 2));
    if (const QScreen *screen = anchor->screen()) {
        const QRect area = screen->availableGeometry();
        // Kept inside the screen's work area. The qMax keeps the upper bound at or above the lower
        // bound when the tip is wider than the area. With an area from 0 to 1919, a width of 320
        // and an x of 1800, x becomes 1599.
        position.setX(qBound(area.left(), position.x(), qMax(area.left(), area.right() - width())));
        // With no room below the anchor, the tip moves to 2 pixels above it.
        if (position.y() + height() > area.bottom())
            position.setY(anchor->mapToGlobal(QPoint(0, 0)).y() - height() - 2);
    }
    move(position);
    show();
}

bool ScreenTipPopup::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_anchor) {
        switch (event->type()) {
        case QEvent::Leave:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::KeyPress:
        case QEvent::Hide:
        case QEvent::WindowDeactivate:
            hide();
            break;
        default:
            break;
        }
    }
    // The base call returns without stopping the event, so the anchor still receives the press or
    // key that hid the tip.
    return QFrame::eventFilter(watched, event);
}

void ScreenTipPopup::mousePressEvent(QMouseEvent *event)
{
    hide();
    QFrame::mousePressEvent(event);
}

void ScreenTipPopup::hideEvent(QHideEvent *event)
{
    release();
    QFrame::hideEvent(event);
}

void ScreenTipPopup::release()
{
    if (m_anchor)
        m_anchor->removeEventFilter(this);
    m_anchor = nullptr;
}

} // namespace quorv::ribbon
