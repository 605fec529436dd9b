/*
 * Builds a frameless, always-on-top tool window with a large title and a hidden message label, and
 * lets callers show one step text at a time. showMessage sets the text, reveals the label and
 * paints at once; message returns the last text shown.
 */
#include "minutesprogresswindow.h"

#include <QLabel>
#include <QVBoxLayout>

namespace quorv::exporting {

MinutesProgressWindow::MinutesProgressWindow(const QString &title, QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), m_title(new QLabel(title, this)),
      m_message(new QLabel(this))
{
    setObjectName(QStringLiteral("Wait"));
    // Without auto-fill, the Window colour set in the palette below would not paint the
    // background.
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, QColor(22, 123, 214));
    colours.setColor(QPalette::WindowText, Qt::white);
    setPalette(colours);
    m_title->setObjectName(QStringLiteral("Title"));
    m_message->setObjectName(QStringLiteral("msg"));
    QFont titleFont(QStringLiteral("Verdana"));
    titleFont.setPixelSize(24);
    m_title->setFont(titleFont);
    QFont messageFont(QStringLiteral("Tahoma"));
    messageFont.setPixelSize(13);
    m_message->setFont(messageFont);
    for (QLabel *label : {m_title, m_message}) {
        label->setAlignment(Qt::AlignCenter);
        label->setWordWrap(true);
    }
    // Stays hidden until the first showMessage, so at first the title sits alone between the
    // stretches.
    m_message->hide();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 0, 16, 0);
    layout->addStretch(2);
    layout->addWidget(m_title);
    layout->addWidget(m_message);
    layout->addStretch(3);
    resize(504, 235);
    // Centres on the parent's top-level window, not on the parent itself; rect() uses the size set
    // just above, so resize must come first.
    if (parent) // centred over the window it works for
        move(parent->window()->geometry().center() - rect().center());
}

void MinutesProgressWindow::showMessage(const QString &message)
{
    m_message->setText(message);
    m_message->show();
    repaint();
}

QString MinutesProgressWindow::message() const
{
    return m_message->text();
}

} // namespace quorv::exporting
