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
    char *at = out.grow(text.size() * (compressed ? 1 : 2));
    for (QChar c : text) {
        const char16_t unit = c.unicode();
        *at++ = char(unit & 0xff);
        if (!compressed)
            *at++ = char(unit >> 8);
    }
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
