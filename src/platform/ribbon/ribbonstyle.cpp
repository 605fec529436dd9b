/*
 * Builds the ribbon's fonts and its single style sheet from the shared colours. Every face goes
 * through font, which sets a pixel size and a list of fallback families, with a generic sans-serif
 * hint after them.
 */
#include "platform/ribbon/ribbonstyle.h"

namespace quorv::ribbon::style {

QFont font(const QString &family, int pixelSize, bool bold)
{
    QFont result;
    // Families are tried in order: the named face, then DejaVu Sans, then Liberation Sans.
    result.setFamilies({family, QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Sans")});
    result.setStyleHint(QFont::SansSerif);
    result.setPixelSize(pixelSize);
    result.setBold(bold);
    return result;
}

QFont tabFont()
{
    return font(QStringLiteral("Verdana"), 11);
}

QFont groupCaptionFont()
{
    return font(QStringLiteral("Verdana"), 11);
}

QFont buttonFont()
{
    return font(QStringLiteral("Segoe UI"), 12);
}

QFont statusBarFont()
{
    return font(QStringLiteral("Tahoma"), 11);
}

QFont screenTipFont(int pixelSize, bool bold)
{
    return font(QStringLiteral("Segoe UI"), pixelSize, bold);
}

QString ribbonStyleSheet()
{
    const QString rgb = QStringLiteral("rgb(%1, %2, %3)");
    // Turns a colour into a CSS rgb() value and drops the alpha: (30, 57, 91) gives "rgb(30, 57,
    // 91)".
    auto css = [&rgb](const QColor &colour) { return rgb.arg(colour.red()).arg(colour.green()).arg(colour.blue()); };
    // The six-argument arg below fills %1 to %6 in one pass. popupMode 2 is
    // QToolButton::InstantPopup, the mode addMenuButton sets, so only menu buttons get the wider
    // right padding.
    return QStringLiteral(R"(
#ribbonTabRow { background: %1; }
#ribbonPanel { background: %2; border-top: 1px solid %3; border-bottom: 1px solid %3; }
#ribbonTabRow QTabBar { background: transparent; }
#ribbonTabRow QTabBar::tab {
    background: transparent; color: %4; border: 1px solid transparent; border-bottom: none;
    padding: 3px 12px 4px 12px; margin: 2px 1px 0 1px;
}
#ribbonTabRow QTabBar::tab:hover { color: %5; }
#ribbonTabRow QTabBar::tab:selected { background: %2; color: %5; border-color: %3; }
#ribbonPanel QToolButton {
    background: transparent; color: %4; border: 1px solid transparent; padding: 1px;
}
#ribbonPanel QToolButton:hover { background: rgb(205, 230, 247); border-color: rgb(146, 192, 224); }
#ribbonPanel QToolButton:pressed, #ribbonPanel QToolButton:checked {
    background: rgb(186, 216, 238); border-color: rgb(126, 172, 207);
}
#ribbonPanel QToolButton:disabled { color: %6; }
#ribbonPanel QToolButton[popupMode="2"] { padding-right: 10px; }
)")
        .arg(css(tabRowColour), css(panelColour), css(borderColour), css(textColour), css(accentColour),
             css(dimmedTextColour));
}

} // namespace quorv::ribbon::style
