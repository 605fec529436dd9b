#pragma once

#include <QColor>
#include <QVariant>

// Header only: the data layer itself has no colours, the windows that show stored ones do.
namespace quorv::data {

// A colour as the database stores it: a whole number with red in its lowest byte, then green,
// then blue. An empty value is no colour (an invalid QColor).
inline QColor colourFromStored(const QVariant &stored)
{
    if (stored.isNull())
        return {};
    const quint32 value = stored.toUInt();
    return QColor(int(value & 0xff), int((value >> 8) & 0xff), int((value >> 16) & 0xff));
}

inline QVariant storedFromColour(const QColor &colour)
{
    if (!colour.isValid())
        return {};
    return int(quint32(colour.red()) | quint32(colour.green()) << 8 | quint32(colour.blue()) << 16);
}

} // namespace quorv::data
