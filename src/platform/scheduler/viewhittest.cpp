/*
 * Finds what lies under a point of the day view from the layout's geometry alone. at checks the
 * area and the ruler strip and picks the column. hitColumn then walks down that column's bands
 * (day header, resource header, all-day area, time rows). Last, it looks for an event piece that
 * holds the point.
 */
#include "viewhittest.h"

#include "platform/scheduler/daylayout.h"

#include <algorithm>

namespace quorv::scheduler {

namespace {

ViewHitTest hitColumn(const DayLayout &layout, const QPointF &point, int column)
{
    ViewHitTest hit;
    hit.column = column;
    hit.day = layout.columns().at(column).day;
    hit.resourceId = layout.columns().at(column).resourceId;
    const qreal y = point.y();
    if (y < layout.geometry().area.top() + layout.geometry().dayHeaderHeight) {
        hit.kind = ViewHitTest::Kind::DayHeader;
        return hit;
    }
    const QRectF allDay = layout.allDayAreaRect();
    if (y < allDay.top()) {
        hit.kind = ViewHitTest::Kind::ResourceHeader;
        return hit;
    }
    const bool inAllDay = y < allDay.bottom();
    if (inAllDay) {
        hit.kind = ViewHitTest::Kind::AllDayCell;
        hit.cellStart = QDateTime(hit.day, QTime(0, 0));
        hit.cellFinish = QDateTime(hit.day.addDays(1), QTime(0, 0));
    } else {
        // Below the last row there is nothing, and the empty result also drops the column and day
        // already filled in.
        if (y >= layout.rowTop(layout.rowCount()))
            return {};
        // Example: time area top 100, scrollY 240, rowHeight 20 and y 130 give (30 + 240) / 20 =
        // 13.5, so row 13.
        const int row =
            std::clamp(int((y - layout.timeAreaRect().top() + layout.geometry().scrollY) / layout.geometry().rowHeight),
                       0, layout.rowCount() - 1);
        hit.kind = ViewHitTest::Kind::TimeCell;
        hit.cellStart = layout.rowStart(hit.day, row);
        hit.cellFinish = layout.rowStart(hit.day, row + 1);
    }
    // Later pieces are painted over earlier ones, so the last one that holds the point is on top.
    for (auto piece = layout.pieces().crbegin(); piece != layout.pieces().crend(); ++piece) {
        // A piece counts only in the area the point is in, so all-day and timed pieces never
        // answer for each other.
        if (piece->allDayArea != inAllDay || !piece->rect.contains(point))
            continue;
        hit.kind = ViewHitTest::Kind::Event;
        hit.entry = piece->entry;
        if (inAllDay) {
            // An all-day event keeps no cell times, so hasTime() is false for it; a timed event
            // keeps its row's times.
            hit.cellStart = {};
            hit.cellFinish = {};
        } else if (!piece->continuesBefore && y - piece->rect.top() <= layout.geometry().edgeGrip) {
            hit.edge = ViewHitTest::Edge::Start;
        } else if (!piece->continuesAfter && piece->rect.bottom() - y <= layout.geometry().edgeGrip) {
            hit.edge = ViewHitTest::Edge::Finish;
        }
        break;
    }
    return hit;
}

} // namespace

ViewHitTest ViewHitTest::at(const DayLayout &layout, const QPointF &point)
{
    ViewHitTest hit;
    if (layout.columns().isEmpty() || !layout.geometry().area.contains(point))
        return hit;
    // In the ruler strip, only points at or below the top of the time area count as TimeRuler;
    // points beside the headers give Nothing.
    if (point.x() < layout.geometry().area.left() + layout.geometry().rulerWidth) {
        if (point.y() >= layout.timeAreaRect().top())
            hit.kind = ViewHitTest::Kind::TimeRuler;
        return hit;
    }
    const QRectF first = layout.columnRect(0);
    // Columns are taken to be as wide as the first. Example: a first column at left 60 with width
    // 100 and x 275 give column 2.
    const int column = std::clamp(int((point.x() - first.left()) / first.width()), 0, int(layout.columns().size()) - 1);
    return hitColumn(layout, point, column);
}

} // namespace quorv::scheduler
