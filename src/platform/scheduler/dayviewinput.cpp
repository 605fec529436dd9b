// The day view's cell selection and its mouse and keyboard handling: selection, drag to move or resize,
// requests for dialogs.
// Kept apart from dayview.cpp (data, layout, painting) so that each file stays readable on its own.
#include "dayview.h"

#include "platform/calendar/eventstorage.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>

namespace quorv::scheduler {

// The result's start is invalid when no column is selected or the column index no longer fits the
// layout; requestNewEvent relies on that to do nothing.
DayView::CellSelection DayView::selectedCells() const
{
    ensureLayout();
    if (m_cells.column < 0 || m_cells.column >= m_layout.columns().size())
        return {};
    const DayLayout::Column &column = m_layout.columns().at(m_cells.column);
    // An all-day selection spans from midnight of the column's day to midnight of the next day.
    if (m_cells.allDay)
        return {QDateTime(column.day, QTime(0, 0)), QDateTime(column.day.addDays(1), QTime(0, 0)), column.resourceId,
                true};
    // The anchor may lie below the current row after an upward drag or Shift+Up, so the range is
    // normalised. For example, anchor 5 and current 3 give rows 3 to 5, and the finish is the
    // start of row 6, which makes it exclusive.
    const int first = std::min(m_cells.anchorRow, m_cells.currentRow);
    const int last = std::max(m_cells.anchorRow, m_cells.currentRow);
    return {m_layout.rowStart(column.day, first), m_layout.rowStart(column.day, last + 1), column.resourceId, false};
}

void DayView::selectCells(const QDateTime &start, const QDateTime &finish, const QVariant &resourceId)
{
    // Navigates first so that the layout contains the start date; columnOf then returns a negative
    // index when the date or resource is not shown, and the call does nothing.
    goToDate(start.date());
    ensureLayout();
    const int column = m_layout.columnOf(start.date(), resourceId);
    if (column < 0)
        return;
    // The finish is exclusive, so one second is taken off. With 30-minute rows, 9:00 to 10:00
    // gives a last moment of 9:59:59 and selects the 9:00 and 9:30 rows, not the 10:00 row. A
    // finish on a later day runs the selection to the last row, and a finish not after the start
    // selects the start row alone.
    const QDateTime last = finish > start ? finish.addSecs(-1) : start;
    const int lastRow = last.date() == start.date() ? m_layout.rowAt(last.time()) : m_layout.rowCount() - 1;
    selectCellRange(column, m_layout.rowAt(start.time()), lastRow, false);
}

void DayView::selectCellRange(int column, int anchorRow, int currentRow, bool allDay)
{
    // Cell and event selection exclude each other: choosing cells always clears the selected
    // events.
    setSelection({});
    // Rows are clamped here, so callers such as moveSelection may pass a row one past either end.
    m_cells = {column, std::clamp(anchorRow, 0, m_layout.rowCount() - 1),
               std::clamp(currentRow, 0, m_layout.rowCount() - 1), allDay};
    // Only a timed selection scrolls; the all-day strip has no rows to bring into view.
    if (!allDay)
        scrollToRows(m_cells.currentRow, m_cells.currentRow);
    update();
}

void DayView::requestNewEvent()
{
    const CellSelection cells = selectedCells();
    if (cells.start.isValid())
        Q_EMIT newEventRequested(cells.start, cells.finish, cells.resourceId, cells.allDay);
}

void DayView::mousePressEvent(QMouseEvent *event)
{
    setFocus(Qt::MouseFocusReason);
    const ViewHitTest hit = hitTest(event->position().toPoint());
    m_pressPosition = event->position().toPoint();
    m_pressHit = hit;
    // The pressed occurrence is kept for a later drag or release; an empty one means the press hit
    // no event.
    m_pressed = occurrenceAt(hit);
    m_drag.reset();
    m_selectingCells = false;
    const bool ctrl = event->modifiers().testFlag(Qt::ControlModifier);
    if (!m_pressed.isNull()) {
        const Key key = keyOf(m_pressed);
        // Whether the event was selected before the press decides the release: a plain press on an
        // already selected event keeps the multiple selection until mouseReleaseEvent narrows it.
        m_pressedWasSelected = m_selected.contains(key);
        if (ctrl && event->button() == Qt::LeftButton) {
            QList<Key> keys = m_selected;
            if (m_pressedWasSelected)
                keys.removeAll(key);
            else
                keys.append(key);
            setSelection(keys);
            // A Ctrl+click only toggles membership; clearing the pressed occurrence keeps the
            // following moves from starting a drag.
            m_pressed = {};
        } else if (!m_pressedWasSelected) {
            setSelection({key});
        }
    } else if (hit.kind == ViewHitTest::Kind::TimeCell || hit.kind == ViewHitTest::Kind::AllDayCell) {
        const bool allDay = hit.kind == ViewHitTest::Kind::AllDayCell;
        const int row = allDay ? 0 : m_layout.rowAt(hit.cellStart.time());
        // Shift extends only a timed selection in the same column; anywhere else the press starts
        // a new range.
        const bool extend = event->modifiers().testFlag(Qt::ShiftModifier) && m_cells.column == hit.column &&
                            !m_cells.allDay && !allDay;
        // A left press always selects the cell. Other buttons keep an existing range when the
        // press falls inside it, so a context menu acts on the whole range.
        if (event->button() == Qt::LeftButton || !selectedCells().start.isValid() ||
            !(hit.cellStart >= selectedCells().start && hit.cellStart < selectedCells().finish))
            selectCellRange(hit.column, extend ? m_cells.anchorRow : row, row, allDay);
        // Drag-selecting rows is armed only by the left button and only in the time area.
        m_selectingCells = event->button() == Qt::LeftButton && !allDay;
    }
}

void DayView::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint position = event->position().toPoint();
    Q_EMIT mouseMoved(position);
    // With no left button held, the pointer shape only shows whether it is over an event's start
    // or finish edge.
    if (!event->buttons().testFlag(Qt::LeftButton)) {
        const ViewHitTest hit = hitTest(position);
        setCursor(hit.edge != ViewHitTest::Edge::None ? Qt::SizeVerCursor : Qt::ArrowCursor);
        return;
    }
    if (m_selectingCells) {
        const ViewHitTest hit = hitTest(position);
        // Drag-selection follows the pointer only within the press column and outside the all-day
        // strip; moves elsewhere leave the range as it is.
        if (hit.column == m_cells.column && hit.cellStart.isValid() && hit.kind != ViewHitTest::Kind::AllDayCell) {
            m_cells.currentRow = m_layout.rowAt(hit.cellStart.time());
            update();
        }
        return;
    }
    if (m_pressed.isNull())
        return;
    if (!m_drag) {
        // A drag starts only after the pointer has moved the platform's start-drag distance, so
        // small jitters during a click do not move events.
        if ((position - m_pressPosition).manhattanLength() < QApplication::startDragDistance())
            return;
        beginDrag(position);
        // beginDrag may refuse, and forgetting the press then stops every later move of this
        // gesture from retrying.
        if (!m_drag) {
            m_pressed = {};
            return;
        }
    }
    updateDrag(position, event->modifiers());
}

void DayView::beginDrag(const QPoint &)
{
    // The optional m_beforeDrag callback can veto the drag for the pressed occurrence.
    if (m_beforeDrag && !m_beforeDrag(m_pressed))
        return;
    DayViewDrag::Mode mode = DayViewDrag::Mode::Move;
    // A press on an event's edge resizes that end; a press anywhere else moves the event.
    if (m_pressHit.edge == ViewHitTest::Edge::Start)
        mode = DayViewDrag::Mode::ResizeStart;
    else if (m_pressHit.edge == ViewHitTest::Edge::Finish)
        mode = DayViewDrag::Mode::ResizeFinish;
    // A press on an all-day event carries no time cell; the day under the press stands for it.
    ViewHitTest press = m_pressHit;
    if (!press.cellStart.isValid())
        press.cellStart = QDateTime(press.day, QTime(0, 0));
    m_drag = DayViewDrag(mode, press, m_pressed.start(), m_pressed.finish(), m_pressed.resourceId(),
                         m_pressed.isAllDay(), m_layout.minutesPerRow());
}

void DayView::updateDrag(const QPoint &position, Qt::KeyboardModifiers modifiers)
{
    const ViewHitTest hit = hitTest(position);
    // The placement comes from the drag object for the current hit, told whether resource columns
    // exist; an invalid placement forbids the drop.
    m_dragPlacement = m_drag->placementAt(hit, !m_resources.isEmpty());
    m_dropAllowed = m_dragPlacement.valid;
    // A valid placement can still be refused by the m_dragOver callback, which sees the proposed
    // times, resource, modifiers and whether this is a resize.
    if (m_dropAllowed && m_dragOver) {
        const bool resizing = m_drag->mode() != DayViewDrag::Mode::Move;
        m_dropAllowed = m_dragOver({m_pressed, m_dragPlacement.start, m_dragPlacement.finish,
                                    m_dragPlacement.resourceId, modifiers, resizing});
    }
    // Resizing keeps the edge cursor set during hover; only moves switch between the move and
    // forbidden cursors.
    if (m_drag->mode() == DayViewDrag::Mode::Move)
        setCursor(m_dropAllowed ? Qt::DragMoveCursor : Qt::ForbiddenCursor);
    // When the pointer comes within half a row of the time area's top or bottom, the view scrolls
    // one step per mouse move. It keeps scrolling only while the mouse keeps moving.
    if (hit.kind == ViewHitTest::Kind::TimeCell || hit.isEvent()) {
        const QRectF time = m_layout.timeAreaRect();
        if (position.y() < time.top() + m_layout.geometry().rowHeight / 2)
            m_scrollBar->triggerAction(QAbstractSlider::SliderSingleStepSub);
        else if (position.y() > time.bottom() - m_layout.geometry().rowHeight / 2)
            m_scrollBar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    }
    update();
}

void DayView::finishDrag()
{
    // The drag state is copied before it is cleared, because the view is reset to idle before
    // storage is written and the signal is emitted.
    const Occurrence occurrence = m_pressed;
    const DayViewDrag::Placement placement = m_dragPlacement;
    const bool allowed = m_dropAllowed;
    m_drag.reset();
    m_pressed = {};
    m_dropAllowed = false;
    unsetCursor();
    update();
    const bool unchanged = placement.start == occurrence.start() && placement.finish == occurrence.finish() &&
                           placement.resourceId == occurrence.resourceId();
    // Refused, invalid or unchanged drops and a view without storage end here, and no eventDropped
    // signal is sent.
    if (!allowed || !placement.valid || unchanged || !m_storage)
        return;
    bool stored = false;
    // A generated occurrence of a recurring pattern is stored through changeOccurrence; a non-zero
    // returned id means success, and the selection moves to the stored event's key.
    if (occurrence.isGenerated()) {
        SchedulerEvent changed = occurrence.toEvent();
        changed.start = placement.start;
        changed.finish = placement.finish;
        changed.resourceId = placement.resourceId;
        const qint64 id = m_storage->changeOccurrence(occurrence.patternId(), occurrence.recurrenceIndex(), changed);
        stored = id != 0;
        if (stored)
            m_selected = {{id, occurrence.recurrenceIndex()}};
    } else {
        // An ordinary event is reloaded from storage and changed; an id of 0 in the reloaded event
        // counts as a failure without calling changeEvent.
        SchedulerEvent changed = m_storage->event(occurrence.eventId());
        changed.start = placement.start;
        changed.finish = placement.finish;
        changed.resourceId = placement.resourceId;
        stored = changed.id != 0 && m_storage->changeEvent(changed);
    }
    // The storage error text is passed only when storing failed.
    Q_EMIT eventDropped(occurrence, stored, stored ? QString() : m_storage->lastError());
}

void DayView::mouseReleaseEvent(QMouseEvent *event)
{
    // Only the left button ends a drag or a drag-selection; other releases change nothing.
    if (event->button() != Qt::LeftButton)
        return;
    m_selectingCells = false;
    if (m_drag) {
        finishDrag();
        return;
    }
    // A plain click on one of several selected events keeps that one alone.
    if (!m_pressed.isNull() && m_pressedWasSelected && !event->modifiers().testFlag(Qt::ControlModifier))
        setSelection({keyOf(m_pressed)});
    m_pressed = {};
    // Emitted for every left release that did not end a drag, including releases on events.
    Q_EMIT clicked(hitTest(event->position().toPoint()));
}

void DayView::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const ViewHitTest hit = hitTest(event->position().toPoint());
    const Occurrence occurrence = occurrenceAt(hit);
    // A double click never starts or continues a drag, even though its first press armed one.
    m_pressed = {};
    m_drag.reset();
    if (!occurrence.isNull()) {
        setSelection({keyOf(occurrence)});
        Q_EMIT eventDialogRequested(occurrence);
        return;
    }
    if (hit.kind != ViewHitTest::Kind::TimeCell && hit.kind != ViewHitTest::Kind::AllDayCell)
        return;
    const CellSelection cells = selectedCells();
    // A double click inside the current range keeps the range, so the new event spans it;
    // elsewhere a single cell at the click is selected first.
    if (!(cells.start.isValid() && hit.cellStart >= cells.start && hit.cellStart < cells.finish &&
          hit.column == m_cells.column)) {
        const bool allDay = hit.kind == ViewHitTest::Kind::AllDayCell;
        const int row = allDay ? 0 : m_layout.rowAt(hit.cellStart.time());
        selectCellRange(hit.column, row, row, allDay);
    }
    requestNewEvent();
}

void DayView::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Return opens the first selected event; with no event selected it asks for a new event
        // over the selected cells.
        if (const QList<Occurrence> selected = selectedEvents(); !selected.isEmpty())
            Q_EMIT eventDialogRequested(selected.first());
        else
            requestNewEvent();
        return;
    case Qt::Key_Delete:
        if (const QList<Occurrence> selected = selectedEvents(); !selected.isEmpty())
            Q_EMIT deleteRequested(selected);
        return;
    case Qt::Key_Escape:
        // Escape drops the drag without calling finishDrag, so nothing is stored and the event
        // stays where it was.
        if (m_drag) {
            m_drag.reset();
            m_pressed = {};
            unsetCursor();
            update();
        }
        return;
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Left:
    case Qt::Key_Right:
        moveSelection(event->key(), event->modifiers());
        // The signal is sent only when the arrow left events selected, not when it moved a cell
        // selection.
        if (!selectedEvents().isEmpty())
            Q_EMIT keyboardSelectionChanged();
        return;
    case Qt::Key_PageUp:
        m_scrollBar->triggerAction(QAbstractSlider::SliderPageStepSub);
        return;
    case Qt::Key_PageDown:
        m_scrollBar->triggerAction(QAbstractSlider::SliderPageStepAdd);
        return;
    default:
        // Keys not handled here go to the base class.
        QWidget::keyPressEvent(event);
    }
}

// With events selected, Up and Down walk the events in display order, Left and Right leave them for the
// cell beside; with cells selected the arrows move the cell (Shift+Up/Down extends the range).
void DayView::moveSelection(int key, Qt::KeyboardModifiers modifiers)
{
    ensureLayout();
    if (m_layout.columns().isEmpty())
        return;
    // The walk starts from the last selected entry, which is the one most recently added by
    // Ctrl+click.
    const QList<int> selected = selectedEntries();
    if (!selected.isEmpty()) {
        const QList<int> order = m_layout.displayOrder();
        const int position = int(order.indexOf(selected.last()));
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            // Clamping keeps the first or last event selected at either end of the display order.
            const int next = std::clamp(position + (key == Qt::Key_Down ? 1 : -1), 0, int(order.size()) - 1);
            selectEvent(m_occurrences.at(order.at(next)));
            return;
        }
        // The neighbour column is taken from the entry's first piece; Right jumps past the piece's
        // whole column span. The new cell is the piece's first row, in the same area.
        const QList<int> pieces = m_layout.piecesOf(selected.last());
        const DayLayout::Piece &piece = m_layout.pieces().at(pieces.first());
        const int column = std::clamp(piece.column + (key == Qt::Key_Right ? piece.columnSpan : -1), 0,
                                      int(m_layout.columns().size()) - 1);
        selectCellRange(column, piece.firstRow, piece.firstRow, piece.allDayArea);
        return;
    }
    if (m_cells.column < 0) {
        // With no cell selected, the first arrow selects the topmost visible row of column 0: a
        // scroll value of 300 with 20-pixel rows gives row 15.
        const int row = int(m_scrollBar->value() / m_layout.geometry().rowHeight);
        selectCellRange(0, row, row, false);
        return;
    }
    const int columns = int(m_layout.columns().size());
    if (key == Qt::Key_Left || key == Qt::Key_Right) {
        const int column = std::clamp(m_cells.column + (key == Qt::Key_Right ? 1 : -1), 0, columns - 1);
        selectCellRange(column, m_cells.currentRow, m_cells.currentRow, m_cells.allDay);
        return;
    }
    // From the all-day cell, Down enters row 0 and Up does nothing.
    if (m_cells.allDay) {
        if (key == Qt::Key_Down)
            selectCellRange(m_cells.column, 0, 0, false);
        return;
    }
    // Up from the first row without Shift moves into the all-day cell; with Shift the row stays
    // clamped at 0.
    if (key == Qt::Key_Up && m_cells.currentRow == 0 && !modifiers.testFlag(Qt::ShiftModifier)) {
        selectCellRange(m_cells.column, 0, 0, true);
        return;
    }
    // The row may step to -1 or to rowCount here; selectCellRange clamps it.
    const int row = m_cells.currentRow + (key == Qt::Key_Down ? 1 : -1);
    selectCellRange(m_cells.column, modifiers.testFlag(Qt::ShiftModifier) ? m_cells.anchorRow : row, row, false);
}

void DayView::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    Q_EMIT mouseLeft();
}

void DayView::contextMenuEvent(QContextMenuEvent *event)
{
    const ViewHitTest hit = hitTest(event->pos());
    // A right click selects what is under the pointer first, as a left click would.
    if (const Occurrence occurrence = occurrenceAt(hit);
        !occurrence.isNull() && !m_selected.contains(keyOf(occurrence)))
        setSelection({keyOf(occurrence)});
    // Sent for every right click, with the hit and the global position, whether or not an event
    // was under the pointer.
    Q_EMIT contextMenuRequested(hit, event->globalPos());
}

} // namespace quorv::scheduler
