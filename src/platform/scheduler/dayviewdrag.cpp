/*
 * Computes where a dragged event would land from the hit test of the press and the one under the
 * pointer now. The constructor records the press and the event's original times; each placementAt
 * call works from these afresh, so repeated pointer moves never add up errors. Moves shift both
 * ends by whole days and by the minutes between the two cells; resizes set one end to the cell's
 * edge.
 */
#include "dayviewdrag.h"

namespace quorv::scheduler {

namespace {

// Seconds are ignored, so cells snapped to rows give whole minutes.
int minuteOfDay(const QDateTime &time)
{
    return time.time().hour() * 60 + time.time().minute();
}

QDateTime shifted(const QDateTime &time, qint64 days, int minutes)
{
    if (!time.isValid())
        return time;
    // Days are added to the date with the clock time kept, then minutes as seconds: 10:00 shifted
    // by 1 day and 30 minutes is 10:30 the next day. An invalid time, such as a missing finish,
    // stays invalid.
    return QDateTime(time.date().addDays(days), time.time()).addSecs(qint64(minutes) * 60);
}

bool hasCell(const ViewHitTest &hit)
{
    return hit.cellStart.isValid() && hit.day.isValid();
}

} // namespace

DayViewDrag::DayViewDrag(Mode mode, const ViewHitTest &press, const QDateTime &start, const QDateTime &finish,
                         const QVariant &resourceId, bool allDay, int minutesPerRow)
    : m_mode(mode), m_press(press), m_start(start), m_finish(finish), m_resourceId(resourceId), m_allDay(allDay),
      m_minutesPerRow(minutesPerRow)
{
}

DayViewDrag::Placement DayViewDrag::placementAt(const ViewHitTest &current, bool groupedByResource) const
{
    // Both hits need a day; outside the days the placement stays invalid.
    if (!current.day.isValid() || !m_press.day.isValid())
        return {};
    return m_mode == Mode::Move ? moved(current, groupedByResource) : resized(current);
}

DayViewDrag::Placement DayViewDrag::moved(const ViewHitTest &current, bool groupedByResource) const
{
    if (current.kind == ViewHitTest::Kind::DayHeader || current.kind == ViewHitTest::Kind::ResourceHeader)
        return {};
    // Example: pressed in the 09:00 cell on Monday, pointer in the 10:30 cell on Wednesday gives 2
    // days and 90 minutes.
    const qint64 days = m_press.day.daysTo(current.day);
    // Between the time area and the all-day area, or for all-day events, only the day changes.
    const bool sameArea =
        hasCell(m_press) && hasCell(current) &&
        (m_press.kind == ViewHitTest::Kind::AllDayCell) == (current.kind == ViewHitTest::Kind::AllDayCell);
    const int minutes = sameArea && !m_allDay && current.kind != ViewHitTest::Kind::AllDayCell
                            ? minuteOfDay(current.cellStart) - minuteOfDay(m_press.cellStart)
                            : 0;
    Placement placement;
    placement.start = shifted(m_start, days, minutes);
    placement.finish = shifted(m_finish, days, minutes);
    // The resource follows the pointer only when the view is grouped.
    placement.resourceId = groupedByResource ? current.resourceId : m_resourceId;
    placement.valid = placement.start.isValid();
    return placement;
}

DayViewDrag::Placement DayViewDrag::resized(const ViewHitTest &current) const
{
    // Only a time cell, or an event with a cell under it, can take an edge.
    if (current.kind != ViewHitTest::Kind::TimeCell && !(current.kind == ViewHitTest::Kind::Event && hasCell(current)))
        return {};
    Placement placement;
    placement.start = m_start;
    placement.finish = m_finish;
    placement.resourceId = m_resourceId;
    const qint64 oneRow = qint64(m_minutesPerRow) * 60;
    if (m_mode == Mode::ResizeStart) {
        placement.start = current.cellStart;
        // Keeps at least one row: finish 11:00 at 30 minutes per row and a start dragged to 11:00
        // puts the start at 10:30.
        if (m_finish.isValid() && placement.start.secsTo(m_finish) < oneRow)
            placement.start = m_finish.addSecs(-oneRow);
    } else {
        // The cell's finish, so the edge lands at the bottom of the cell under the pointer.
        placement.finish = current.cellFinish;
        if (placement.finish.isValid() && m_start.secsTo(placement.finish) < oneRow)
            placement.finish = m_start.addSecs(oneRow);
    }
    placement.valid = placement.start.isValid() && placement.finish.isValid();
    return placement;
}

} // namespace quorv::scheduler
