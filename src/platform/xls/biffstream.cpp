/*
 * Writes BIFF8 text into a BiffStream. A string is stored one byte per character when every
 * character is at most 0xff, else two bytes each, and the flags byte of its header (0 or 1) tells
 * which.
 */
#include "biffstream.h"

namespace quorv::xls {

bool fitsCompressed(QStringView text)
{
    for (QChar c : text)
        if (c.unicode() > 0xff)
            return false;
    return true;
}

void appendCharacters(BiffStream &out, QStringView text, bool compressed)
{
    // This takes two bytes per character, so a 5-character text adds 10 bytes.
    if (!compressed) { // UTF-16LE is how a little-endian machine holds the text already
        out.append(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
        return;
    }
    char *at = out.grow(text.size());
    for (QChar c : text)
        *at++ = char(c.unicode());
}

void appendShortString(BiffStream &out, QStringView text)
{
    const bool compressed = fitsCompressed(text);
    out.u8(quint8(text.size()));
    out.u8(compressed ? 0 : 1);
    appendCharacters(out, text, compressed);
}

void appendString(BiffStream &out, QStringView text)
{
    const bool compressed = fitsCompressed(text);
    out.u16(quint16(text.size()));
    out.u8(compressed ? 0 : 1);
    appendCharacters(out, text, compressed);
}

} // namespace quorv::xls
