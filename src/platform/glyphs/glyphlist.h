#pragma once

#include <QIcon>
#include <QList>
#include <QPixmap>

namespace quorv::glyphs {

// Square glyphs of one size, numbered as the program's commands number them. Every list has the
// same glyphs under the same numbers; only the size differs. A number the program uses always
// gives a picture: the icon theme's, else the style's, else one drawn from the number itself.
// A negative number means "no glyph" and gives a null icon; any other number that no command uses
// gives a drawn glyph with a question mark, so a wrong number shows instead of leaving a gap.
class GlyphList
{
public:
    explicit GlyphList(int size);

    int size() const { return m_size; }

    QIcon icon(int index) const;
    // The glyph at this list's size, rendered for the application's device pixel ratio so that it
    // stays crisp on a scaled screen; null for a negative number.
    QPixmap pixmap(int index) const;

    // The numbers the program's commands use, ascending.
    static QList<int> indicesInUse();

private:
    int m_size;
};

} // namespace quorv::glyphs
