#pragma once

#include <QString>

class QScreen;

namespace quorv::glyphs {

// The glyph size that suits a screen of this many logical dots per inch: 16 px at 96 dpi, then
// 20, 24, 32, 40 and 48 px from 120, 144, 192, 216 and 240 dpi on.
int mostSuitableGlyphSize(qreal dotsPerInch);
int mostSuitableGlyphSize(const QScreen *screen);

// The program's name for the glyph list of that size: smImages (16), smImages125 (20),
// smImages150 (24), smImages200 (32), smImages225 (40), smImages250 (48); empty for other sizes.
QString glyphListName(int size);

} // namespace quorv::glyphs
