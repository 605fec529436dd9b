#pragma once

#include <QColor>
#include <QIcon>
#include <QString>

namespace quorv::scheduler {

// The 11 labels an event can carry, by the index stored in the event's label colour: 0 is "none",
// 1 to 10 the coloured categories. Each has a colour and the text identity of its caption.
class EventLabels
{
public:
    static constexpr int count = 11;

    // An index outside 0..10 is treated as "none".
    static int normalized(int index);
    // "scxEventLabelNone" for 0, "scxEventLabel0" … "scxEventLabel9" for 1 … 10.
    static QString identity(int index);
    // The label's colour; invalid for "none".
    static QColor color(int index);
    // A small square in the label's colour (an empty frame for "none") for menus and lists.
    static QIcon swatch(int index, int size = 12);
};

} // namespace quorv::scheduler
