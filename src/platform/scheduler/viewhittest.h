#pragma once

#include <QDate>
#include <QDateTime>
#include <QPointF>
#include <QVariant>

namespace quorv::scheduler {

class DayLayout;

// What lies under a point of the day view, read from its layout (never from painted pixels).
struct ViewHitTest
{
    enum class Kind { Nothing, Event, TimeCell, AllDayCell, DayHeader, ResourceHeader, TimeRuler };
    // Which edge of an event the point grips: dragging an edge resizes the event.
    enum class Edge { None, Start, Finish };

    Kind kind = Kind::Nothing;
    // The entry of the layout under the point (an event), else -1.
    int entry = -1;
    Edge edge = Edge::None;
    // The column under the point and what it shows; -1 and null outside the columns.
    int column = -1;
    QDate day;
    QVariant resourceId;
    // The time cell under the point: a row of the time area, or the whole day in the all-day area.
    QDateTime cellStart;
    QDateTime cellFinish;

    // What lies under the point in the layout as last arranged.
    static ViewHitTest at(const DayLayout &layout, const QPointF &point);

    bool isEvent() const { return kind == Kind::Event; }
    // A time under the pointer: a cell of the time area (not the all-day area, not a header).
    bool hasTime() const { return kind == Kind::TimeCell || (kind == Kind::Event && cellStart.isValid()); }
};

} // namespace quorv::scheduler
