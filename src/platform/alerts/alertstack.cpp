/*
 * Lays alerts out bottom-up in the right corner: firstShown() counts from the newest which ones
 * fit, and place() puts those, oldest at the bottom.
 */
#include "alertstack.h"

namespace quorv::alerts {

qsizetype AlertStack::firstShown(const QRect &available, const QList<QSize> &sizes)
{
    // Counted from the newest down, which is the order in which alerts keep their place.
    const int room = available.height() - 2 * margin;
    int used = 0;
    qsizetype first = sizes.size();
    while (first > 0) {
        const int needed = sizes[first - 1].height() + (first == sizes.size() ? 0 : spacing);
        // The newest is always taken, even when it is taller than the room: with room 376 and
        // three 150-pixel alerts the heights needed add up to 150, then 308, then 466, so first is
        // 1.
        if (used + needed > room && first != sizes.size())
            break;
        used += needed;
        --first;
    }
    return first;
}

QList<QRect> AlertStack::place(const QRect &available, const QList<QSize> &sizes)
{
    QList<QRect> rects;
    const qsizetype first = firstShown(available, sizes);
    int bottom = available.bottom() - margin;
    for (qsizetype i = first; i < sizes.size(); ++i) {
        const QSize size = sizes[i];
        const QRect rect(available.right() - margin - size.width() + 1, bottom - size.height() + 1, size.width(),
                         size.height());
        rects.append(rect);
        bottom = rect.top() - 1 - spacing;
    }
    return rects;
}

} // namespace quorv::alerts
