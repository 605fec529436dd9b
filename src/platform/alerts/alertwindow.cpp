/*
 * Builds one alert widget, with image, caption and text beside a close button, sized by
 * fitHeight() to the wrapped text at the fixed width. A single-shot timer closes the window:
 * showEvent starts it, enterEvent stops it and leaveEvent starts it again. closeEvent reports the
 * closing once through closed(), and WA_DeleteOnClose then deletes the window.
 */
#include "alertwindow.h"

#include "platform/strings/stringsstore.h"

#include <QCloseEvent>
#include <QEnterEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

namespace quorv::alerts {

namespace {

constexpr int imageSize = 32;
const QColor background(0xFF, 0xFF, 0xFF);
const QColor border(0xC5, 0xCC, 0xD6);
const QColor accent(0x3B, 0x82, 0xC4);
const QColor captionColour(0x1E, 0x29, 0x3B);
const QColor textColour(0x47, 0x55, 0x69);

// Tahoma where it is installed; otherwise a sans-serif face of the same build that has Cyrillic.
QFont alertFont(int pixelSize, bool bold)
{
    QFont font;
    font.setFamilies({QStringLiteral("Tahoma"), QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Sans")});
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

QLabel *plainLabel(const QString &text, const QFont &font, const QColor &colour, QWidget *parent)
{
    auto *label = new QLabel(parent);
    // Captions and texts come from anywhere (file names, server messages): never read as markup.
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    label->setFont(font);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::NoTextInteraction);
    label->setFocusPolicy(Qt::NoFocus);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    // An empty caption or text is hidden, so the layout leaves no gap for it.
    label->setVisible(!text.isEmpty());
    return label;
}

} // namespace

AlertWindow::AlertWindow(const QString &caption, const QString &text, const QIcon &image, QWidget *owner)
    : QWidget(owner, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus)
{
    // The tool, on-top and no-focus flags, together with this attribute, keep the window the user
    // types in active when an alert appears.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_DeleteOnClose);
    setFocusPolicy(Qt::NoFocus);
    setWindowOpacity(restingOpacity);
    setFixedWidth(fixedWidth);

    m_image = new QLabel(this);
    m_image->setFixedSize(imageSize, imageSize);
    if (!image.isNull())
        m_image->setPixmap(image.pixmap(imageSize, imageSize));
    m_image->setVisible(!image.isNull());

    m_caption = plainLabel(caption, alertFont(13, true), captionColour, this);
    m_text = plainLabel(text, alertFont(11, false), textColour, this);

    m_closeButton = new QToolButton(this);
    m_closeButton->setText(QStringLiteral("\u00D7"));
    m_closeButton->setAutoRaise(true);
    m_closeButton->setFocusPolicy(Qt::NoFocus);
    m_closeButton->setCursor(Qt::PointingHandCursor);
    m_closeButton->setFixedSize(20, 20);
    m_closeButton->setFont(alertFont(14, false));
    m_closeButton->setAccessibleName(strings::text(QStringLiteral("alertClose")));
    connect(m_closeButton, &QToolButton::clicked, this, &QWidget::close);

    auto *words = new QVBoxLayout;
    words->setSpacing(4);
    words->addWidget(m_caption);
    words->addWidget(m_text);
    words->addStretch();

    auto *closeColumn = new QVBoxLayout;
    closeColumn->addWidget(m_closeButton);
    closeColumn->addStretch();

    auto *row = new QHBoxLayout(this);
    // The left margin leaves room for the accent stripe painted along the edge.
    row->setContentsMargins(18, 12, 8, 12);
    row->setSpacing(12);
    row->addWidget(m_image, 0, Qt::AlignTop);
    row->addLayout(words, 1);
    row->addLayout(closeColumn);

    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &QWidget::close);

    // This gives the natural height; the manager caps it later by calling fitHeight() again with
    // the room on screen.
    fitHeight(QWIDGETSIZE_MAX);
}

QString AlertWindow::caption() const
{
    return m_caption->text();
}

QString AlertWindow::text() const
{
    return m_text->text();
}

bool AlertWindow::hasImage() const
{
    // isVisibleTo rather than isVisible, so the answer holds before the window is shown.
    return m_image->isVisibleTo(this);
}

void AlertWindow::fitHeight(int maximumHeight)
{
    // Activated first so the layout's sizes reflect the labels just set. The height of the wrapped
    // labels depends on the width, hence heightForWidth at fixedWidth, never less than the minimum
    // size.
    layout()->activate();
    const int wanted = qMax(layout()->totalHeightForWidth(fixedWidth), layout()->totalMinimumSize().height());
    setFixedHeight(qMin(wanted, maximumHeight));
}

void AlertWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // A window that appears under the pointer waits; its time starts in leaveEvent.
    if (!underMouse())
        m_timer.start(m_duration);
}

void AlertWindow::closeEvent(QCloseEvent *event)
{
    // Stopped first, so no timeout arrives for a window that is already closing.
    m_timer.stop();
    QWidget::closeEvent(event);
    // The flag keeps closed() to one emission when close() reaches an already closed window again.
    if (event->isAccepted() && !m_closedReported) {
        m_closedReported = true;
        Q_EMIT closed(this);
    }
}

void AlertWindow::enterEvent(QEnterEvent *event)
{
    QWidget::enterEvent(event);
    m_timer.stop();
    setWindowOpacity(hoverOpacity);
}

void AlertWindow::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    setWindowOpacity(restingOpacity);
    // Only a visible window restarts its time; a hidden one has nothing to count down.
    if (isVisible())
        m_timer.start(m_duration);
}

void AlertWindow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), background);
    // A 4-pixel stripe down the left edge, inside the 18-pixel left margin of the layout.
    painter.fillRect(QRect(0, 0, 4, height()), accent);
    painter.setPen(border);
    // Shrunk by one pixel because a one-pixel pen draws the right and bottom edges of the
    // rectangle just outside rect().
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

} // namespace quorv::alerts
