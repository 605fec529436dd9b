/*
 * Turns a glyph number into an icon or a square pixmap of the list's size. findGlyph gives the
 * number's table entry. icon then tries the icon theme, the widget style and finally a
 * GeneratedGlyphEngine, in that order. pixmap renders that icon at the screen's device pixel
 * ratio. A picture that comes out smaller or non-square is centred in a transparent square, so all
 * glyphs of one list line up.
 */
#include "glyphlist.h"

#include "generatedglyphengine.h"
#include "glyphtable.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPainter>
#include <QStyle>

namespace quorv::glyphs {

namespace {

QIcon themeIcon(const GlyphEntry &entry)
{
    // Null names pad the fixed three-slot array and are skipped. Each name is tried with
    // "-symbolic" before its plain form.
    for (const char *name : entry.themeNames) {
        if (!name)
            continue;
        const QString plain = QString::fromLatin1(name);
        for (const QString &candidate : {QString(plain + QStringLiteral("-symbolic")), plain})
            if (QIcon::hasThemeIcon(candidate))
                return QIcon::fromTheme(candidate);
    }
    return {};
}

QIcon styleIcon(const GlyphEntry &entry)
{
    // The style exists only in a widgets application.
    if (entry.stylePixmap == QStyle::SP_CustomBase || !qobject_cast<QApplication *>(QCoreApplication::instance()))
        return {};
    return QApplication::style()->standardIcon(entry.stylePixmap);
}

} // namespace

GlyphList::GlyphList(int size) : m_size(qMax(1, size)) {}

QIcon GlyphList::icon(int index) const
{
    // A negative number means no glyph, so a null icon is returned.
    if (index < 0)
        return {};
    const GlyphEntry *entry = findGlyph(index);
    // A number not in the table still gets a drawn glyph, marked "?".
    if (!entry)
        return QIcon(new GeneratedGlyphEngine(index, QStringLiteral("?")));
    QIcon found = themeIcon(*entry);
    if (found.isNull())
        found = styleIcon(*entry);
    if (found.isNull())
        found = QIcon(new GeneratedGlyphEngine(index, QString::fromUtf16(entry->symbol)));
    return found;
}

QPixmap GlyphList::pixmap(int index) const
{
    const QIcon glyph = icon(index);
    if (glyph.isNull())
        return {};
    // Without a GUI application there is no screen to ask, so the ratio is 1.
    const qreal ratio = qobject_cast<QGuiApplication *>(QCoreApplication::instance()) ? qApp->devicePixelRatio() : 1.0;
    const QSize wanted(m_size, m_size);
    QPixmap picture = glyph.pixmap(wanted, ratio);
    // A picture that already has the exact size is returned unchanged.
    if (picture.deviceIndependentSize().toSize() == wanted)
        return picture;
    // Some pictures exist only smaller or not square (the style's): fit them into a square of the
    // list's size, so every glyph of a list lines up the same.
    QPixmap square(wanted * ratio);
    square.setDevicePixelRatio(ratio);
    square.fill(Qt::transparent);
    QPainter painter(&square);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QSizeF fitted = picture.deviceIndependentSize().scaled(QSizeF(wanted), Qt::KeepAspectRatio);
    const QRectF target(QPointF((m_size - fitted.width()) / 2.0, (m_size - fitted.height()) / 2.0), fitted);
    painter.drawPixmap(target, picture, QRectF(picture.rect()));
    return square;
}

QList<int> GlyphList::indicesInUse()
{
    return glyphIndicesInUse();
}

} // namespace quorv::glyphs
