/*
 * An icon engine that draws a glyph at any requested size from just a number and a short symbol.
 * paint fills a rounded square with the number's colour and writes the symbol over it in white.
 * pixmap renders through paint into a transparent pixmap. clone copies the number and symbol so Qt
 * can duplicate the icon.
 */
#include "generatedglyphengine.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace quorv::glyphs {

GeneratedGlyphEngine::GeneratedGlyphEngine(int index, const QString &symbol) : m_index(index), m_symbol(symbol) {}

QColor GeneratedGlyphEngine::colourOf(int index)
{
    // A step near the golden angle spreads consecutive numbers around the colour wheel.
    const int hue = (qAbs(index) * 137) % 360;
    return QColor::fromHsv(hue, 160, 185);
}

void GeneratedGlyphEngine::paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State)
{
    const qreal side = qMin(rect.width(), rect.height());
    if (side <= 0)
        return;
    // The largest square that fits is centred in rect. A 40×20 rect gives a 20×20 square starting
    // 10 px in.
    const QRectF square(rect.x() + (rect.width() - side) / 2.0, rect.y() + (rect.height() - side) / 2.0, side, side);
    // A disabled icon is grey regardless of its number.
    const QColor fill = mode == QIcon::Disabled ? QColor(170, 170, 170) : colourOf(m_index);

    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setRenderHint(QPainter::TextAntialiasing);
    QPainterPath body;
    // The body is inset 6% on each side, with corners rounded at 20% of the side.
    const QRectF inset = square.adjusted(side * 0.06, side * 0.06, -side * 0.06, -side * 0.06);
    body.addRoundedRect(inset, side * 0.2, side * 0.2);
    painter->fillPath(body, fill);

    QFont font(QStringLiteral("DejaVu Sans"));
    font.setBold(true);
    // Symbols longer than one character get a smaller font. At side 16, a single character is 10
    // px (9.6 rounded) and two characters are 7 px (6.72 rounded). The size never drops below 1.
    font.setPixelSize(qMax(1, qRound(side * (m_symbol.size() > 1 ? 0.42 : 0.6))));
    painter->setFont(font);
    painter->setPen(Qt::white);
    painter->drawText(inset, Qt::AlignCenter, m_symbol);
    painter->restore();
}

QPixmap GeneratedGlyphEngine::pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state)
{
    QPixmap picture(size);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    paint(&painter, QRect(QPoint(0, 0), size), mode, state);
    return picture;
}

QIconEngine *GeneratedGlyphEngine::clone() const
{
    return new GeneratedGlyphEngine(m_index, m_symbol);
}

QString GeneratedGlyphEngine::key() const
{
    return QStringLiteral("quorv-generated-glyph");
}

} // namespace quorv::glyphs
