#pragma once

#include "platform/scheduler/viewhittest.h"

#include <QDateTime>
#include <QVariant>

namespace quorv::scheduler {

// Where a dragged event lands: plain logic over the hit tests of the press and of the pointer now. Moving
// keeps the event's length and shifts it by whole cells (wall-clock time, so a move across a clock change
// keeps the hour); resizing moves one edge to the cell under the pointer and never lets the event shrink
// below one row. An all-day event moves by whole days.
class DayViewDrag
{
public:
    enum class Mode { Move, ResizeStart, ResizeFinish };

    struct Placement
    {
        QDateTime start;
        QDateTime finish;
        QVariant resourceId;
        bool valid = false;
    };

    DayViewDrag() = default;
    DayViewDrag(Mode mode, const ViewHitTest &press, const QDateTime &start, const QDateTime &finish,
                const QVariant &resourceId, bool allDay, int minutesPerRow);

    Mode mode() const { return m_mode; }
    // The placement for the pointer over `current`; not valid where nothing can be dropped (headers, ruler,
    // outside the view).
    Placement placementAt(const ViewHitTest &current, bool groupedByResource) const;

private:
    Placement moved(const ViewHitTest &current, bool groupedByResource) const;
    Placement resized(const ViewHitTest &current) const;

    Mode m_mode = Mode::Move;
    ViewHitTest m_press;
    QDateTime m_start;
    QDateTime m_finish;
    QVariant m_resourceId;
    bool m_allDay = false;
    int m_minutesPerRow = 30;
};

} // namespace quorv::scheduler
