#pragma once

#include "platform/scheduler/daylayout.h"
#include "platform/scheduler/dayviewdrag.h"
#include "platform/calendar/eventstorage.h"
#include "platform/calendar/occurrence.h"
#include "platform/calendar/schedulerresource.h"
#include "platform/scheduler/viewhittest.h"

#include <QIcon>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class QScrollBar;

namespace quorv::strings {
class StringsStore;
}

namespace quorv::scheduler {

class Holidays;

// The day view: the chosen days side by side, a column per resource per day, a time ruler on the left, the
// all-day area on top. It asks the storage only for the shown days, lays them out with DayLayout and paints
// only what is on screen. Events are selected by click, Ctrl+click and keyboard, moved and resized by
// dragging (through the storage); empty cells are selected for new events.
class DayView : public QWidget
{
    Q_OBJECT

public:
    using WorkTimeRule = std::function<bool(const QDateTime &)>;
    using GlyphProvider = std::function<QIcon(int glyphIndex)>;
    using Clock = std::function<QDateTime()>;
    using BeforeDragHook = std::function<bool(const Occurrence &)>;

    // Where a dragged event would land, for the drag-over hook.
    struct DragTarget
    {
        Occurrence occurrence;
        QDateTime start;
        QDateTime finish;
        QVariant resourceId;
        Qt::KeyboardModifiers modifiers;
        bool resizing = false;
    };
    using DragOverHook = std::function<bool(const DragTarget &)>;

    explicit DayView(QWidget *parent = nullptr);
    ~DayView() override;

    void setStorage(EventStorage *storage);
    EventStorage *storage() const { return m_storage; }
    void setHolidays(Holidays *holidays);
    // Where the view's texts come from; the process's store unless set.
    void setStringsStore(strings::StringsStore *store);

    // The shown days, sorted; an empty list shows today.
    void setDays(const QList<QDate> &days);
    QList<QDate> days() const { return m_days; }
    // Shows the date: nothing changes when it is shown already, else as many days as now from that date on.
    void goToDate(const QDate &date);

    // Grouped: a column per resource of the storage (and one for events without a known resource).
    void setGroupByResource(bool grouped);
    bool groupByResource() const { return m_groupByResource; }
    void setTimeScale(int minutesPerRow);
    int timeScale() const { return m_minutesPerRow; }
    void setFirstVisibleHour(int hour);
    int firstVisibleHour() const;

    // Decides cell by cell which times are work time (shaded light); by default 09:00 to 18:00, Monday to Friday.
    void setWorkTimeRule(WorkTimeRule rule);
    static bool isDefaultWorkTime(const QDateTime &time);
    void setGlyphProvider(GlyphProvider provider);
    // The time of the current-time line; the system clock by default.
    void setClock(Clock clock);
    // Asked when a drag is about to start; false keeps the event where it is.
    void setBeforeDragEvent(BeforeDragHook hook);
    // Asked while a dragged event is over the view; false refuses the drop there.
    void setDragOver(DragOverHook hook);

    // What lies under a point of the widget.
    ViewHitTest hitTest(const QPoint &point) const;
    // The occurrence of an event hit, or a null one.
    Occurrence occurrenceAt(const ViewHitTest &hit) const;
    Occurrence occurrenceAt(const QPoint &point) const { return occurrenceAt(hitTest(point)); }
    // The shown occurrences in display order: column by column, top to bottom.
    QList<Occurrence> visibleEvents() const;
    QList<Occurrence> selectedEvents() const;
    // Selects the occurrence alone, goes to its date and scrolls it into view. False when it is not stored.
    bool selectEvent(const Occurrence &occurrence);
    void clearSelection();
    // The selected empty cells: start, finish and resource; invalid times when none are selected.
    struct CellSelection
    {
        QDateTime start;
        QDateTime finish;
        QVariant resourceId;
        bool allDay = false;
    };
    CellSelection selectedCells() const;
    void selectCells(const QDateTime &start, const QDateTime &finish, const QVariant &resourceId = {});

    // The layout as laid out for the current size (for the painter and for tests).
    const DayLayout &layout() const;
    // Asks the storage again (done by itself on the storage's notifications).
    void reload();

Q_SIGNALS:
    void daysChanged(const QList<QDate> &days);
    void selectionChanged();
    // The arrow keys moved the selection onto an event.
    void keyboardSelectionChanged();
    // A click on the view (after the press and release, not after a drag), with what was under the pointer.
    void clicked(const quorv::scheduler::ViewHitTest &hit);
    void mouseMoved(const QPoint &position);
    void mouseLeft();
    void eventDialogRequested(const Occurrence &occurrence);
    void newEventRequested(const QDateTime &start, const QDateTime &finish, const QVariant &resourceId, bool allDay);
    // Delete pressed on selected events: the receiver asks for confirmation and deletes.
    void deleteRequested(const QList<Occurrence> &occurrences);
    void contextMenuRequested(const ViewHitTest &hit, const QPoint &globalPosition);
    // A drag or resize was stored (or refused by the storage, then with its message).
    void eventDropped(const Occurrence &occurrence, bool stored, const QString &error);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    struct Key
    {
        qint64 eventId = 0;
        int recurrenceIndex = -1;
        bool operator==(const Key &other) const = default;
    };
    static Key keyOf(const Occurrence &occurrence);

    void ensureLayout() const;
    void arrangeLayout() const;
    void markDirty();
    void updateScrollBar() const;
    DayLayout::Geometry geometryForSize() const;
    int entryOf(const Key &key) const;
    QList<int> selectedEntries() const;
    void setSelection(const QList<Key> &keys);
    void selectCellRange(int column, int anchorRow, int currentRow, bool allDay);
    void moveSelection(int key, Qt::KeyboardModifiers modifiers);
    void scrollToRows(int firstRow, int lastRow);
    void beginDrag(const QPoint &position);
    void updateDrag(const QPoint &position, Qt::KeyboardModifiers modifiers);
    void finishDrag();
    void requestNewEvent();

    QPointer<EventStorage> m_storage;
    QPointer<Holidays> m_holidays;
    QPointer<strings::StringsStore> m_strings;
    QList<QDate> m_days;
    // Read from the storage with the occurrences, when the layout is next needed.
    mutable QList<SchedulerResource> m_resources;
    bool m_groupByResource = true;
    int m_minutesPerRow = DayLayout::DefaultMinutesPerRow;
    // The hour to scroll to once the view has its size.
    mutable std::optional<int> m_pendingFirstHour;
    QScrollBar *m_scrollBar = nullptr;

    mutable DayLayout m_layout;
    mutable QList<Occurrence> m_occurrences;
    mutable bool m_dataDirty = true;

    // Pruned of events that are gone whenever the layout is rebuilt.
    mutable QList<Key> m_selected;
    struct Cells
    {
        int column = -1;
        int anchorRow = 0;
        int currentRow = 0;
        bool allDay = false;
    } m_cells;

    WorkTimeRule m_workTime;
    GlyphProvider m_glyphs;
    Clock m_clock;
    BeforeDragHook m_beforeDrag;
    DragOverHook m_dragOver;

    // A press on an event may become a drag once the pointer has moved far enough.
    QPoint m_pressPosition;
    Occurrence m_pressed;
    ViewHitTest m_pressHit;
    bool m_pressedWasSelected = false;
    bool m_selectingCells = false;
    std::optional<DayViewDrag> m_drag;
    DayViewDrag::Placement m_dragPlacement;
    bool m_dropAllowed = false;
};

} // namespace quorv::scheduler
