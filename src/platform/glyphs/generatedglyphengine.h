#pragma once

#include <QColor>
#include <QIconEngine>
#include <QString>

namespace quorv::glyphs {

// A glyph drawn from nothing but its number: a rounded square in a colour of its own with a short
// symbol on it, painted afresh at whatever size is asked, so it is sharp at every scale. It stands
// in when neither the icon theme nor the style has a picture, so that no button is ever blank.
class GeneratedGlyphEngine : public QIconEngine
{
public:
    GeneratedGlyphEngine(int index, const QString &symbol);

    // The same number always gets the same colour; neighbouring numbers get clearly different ones.
    static QColor colourOf(int index);

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override;
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override;
    QIconEngine *clone() const override;
    QString key() const override;
    bool isNull() override { return false; }

private:
    int m_index;
    QString m_symbol;
};

} // namespace quorv::glyphs
