#pragma once

#include <QList>
#include <QStyle>

#include <array>

namespace quorv::glyphs {

// One glyph of the program's glyph list: the icon names asked of the desktop's icon theme (first
// found wins; each is tried as "<name>-symbolic" before "<name>" so that a theme with scalable
// symbolic icons gives crisp ones), the style's own picture when no theme has one, and the symbol
// drawn on a generated glyph when neither gives a picture.
struct GlyphEntry
{
    int index;
    std::array<const char *, 3> themeNames;
    QStyle::StandardPixmap stylePixmap; // QStyle::SP_CustomBase: the style has nothing fitting
    const char16_t *symbol;
};

// The entry of a glyph number; nullptr for a number the program does not use.
const GlyphEntry *findGlyph(int index);

// Every glyph number in use, ascending.
QList<int> glyphIndicesInUse();

} // namespace quorv::glyphs
