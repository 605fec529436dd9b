/*
 * A frameless tooltip-style window with a bold caption label above a plain text label. showAt
 * fills both labels, sizes the frame to fit and moves it, and paintEvent draws the rounded
 * background itself.
 */
#include "timehint.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace quorv::scheduler {

TimeHint::TimeHint(QWidget *parent)
    : QFrame(parent, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus), m_caption(new QLabel(this)),
      m_text(new QLabel(this))
{
    setObjectName(QStringLiteral("timeHint"));
    // The translucent background leaves the corners outside the rounded path transparent. Showing
    // without activating keeps the focus where it was.
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_ShowWithoutActivating);
    QFont face(QStringLiteral("Verdana"));
    face.setPixelSize(12);
    m_text->setFont(face);
    face.setBold(true);
    m_caption->setFont(face);
    // The plain text format keeps markup-like characters in captions or texts from being shown as
    // rich text.
    for (QLabel *label : {m_caption, m_text})
        label->setTextFormat(Qt::PlainText);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 6, 8, 6);
    layout->setSpacing(2);
    layout->addWidget(m_caption);
    layout->addWidget(m_text);
}

void TimeHint::showAt(const QPoint &globalPosition, const QString &caption, const QString &text)
{
    m_caption->setText(caption);
    m_text->setText(text);
    // adjustSize runs before move and show, so the frame already has the size of the new texts
    // when it appears.
    adjustSize();
    move(globalPosition);
    show();
}

QString TimeHint::caption() const
{
    return m_caption->text();
}

QString TimeHint::text() const
{
    return m_text->text();
}

void TimeHint::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath box;
    // The half-pixel inset puts the one-pixel antialiased border on pixel centres inside the
    // widget. darker(108) divides the window colour's brightness by 1.08.
    box.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
    const QColor background = palette().color(QPalette::Inactive, QPalette::Window).darker(108);
    painter.fillPath(box, background);
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawPath(box);
}

} // namespace quorv::scheduler
