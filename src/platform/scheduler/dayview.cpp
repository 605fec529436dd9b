/*
 * Keeps the day view's data in step with its storage, days and size, and paints it. Setters and
 * storage notifications only mark the data dirty; ensureLayout, reached from painting, hit tests
 * and queries, reads the occurrences of the shown days, builds the DayLayout and arranges it.
 * arrangeLayout places the layout with sizes taken from the font and the scroll bar's value, then
 * sets up the scroll bar and applies a pending first hour once the time area has a height. The
 * selection is kept as event id and recurrence index keys, mapped to entries on demand and pruned
 * on every rebuild, so it survives reloads.
 */
#include "dayview.h"

#include "platform/scheduler/dayviewpainter.h"
#include "platform/scheduler/dayviewrange.h"
#include "platform/calendar/eventstorage.h"
#include "platform/calendar/holidays.h"
#include "platform/strings/stringsstore.h"

#include <QCoreApplication>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>

namespace quorv::scheduler {

// The scroll bar's value is the time area's scroll offset in pixels, so each change re-places the
// layout and repaints. The first hour set here stays pending until the time area has a height.
DayView::DayView(QWidget *parent) : QWidget(parent), m_scrollBar(new QScrollBar(Qt::Vertical, this))
{
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(200, 160);
    m_workTime = &DayView::isDefaultWorkTime;
    m_clock = [] { return QDateTime::currentDateTime(); };
    m_days = {QDate::currentDate()};
    connect(m_scrollBar, &QScrollBar::valueChanged, this, [this] {
        arrangeLayout();
        update();
    });
    setFirstVisibleHour(8);
    setStringsStore(&strings::StringsStore::instance());
}

DayView::~DayView() = default;

void DayView::setStorage(EventStorage *storage)
{
    // Every content notification only marks the data dirty. Since m_storage is a QPointer, a
    // rebuild after destruction finds no storage and shows no events.
    if (m_storage)
        disconnect(m_storage, nullptr, this, nullptr);
    m_storage = storage;
    if (storage) {
        for (auto signal : {&EventStorage::eventCreated, &EventStorage::eventChanged, &EventStorage::eventDeleted})
            connect(storage, signal, this, &DayView::markDirty);
        connect(storage, &EventStorage::reset, this, &DayView::markDirty);
        connect(storage, &EventStorage::resourcesChanged, this, &DayView::markDirty);
        connect(storage, &QObject::destroyed, this, &DayView::markDirty);
    }
    markDirty();
}

void DayView::setHolidays(Holidays *holidays)
{
    if (m_holidays)
        disconnect(m_holidays, nullptr, this, nullptr);
    m_holidays = holidays;
    // Holidays only change how cells are painted, so a change repaints without a rebuild;
    // qOverload<> picks the update() slot without arguments.
    if (holidays)
        connect(holidays, &Holidays::changed, this, qOverload<>(&QWidget::update));
    update();
}

void DayView::setStringsStore(strings::StringsStore *store)
{
    if (m_strings)
        disconnect(m_strings, nullptr, this, nullptr);
    m_strings = store;
    if (store)
        connect(store, &strings::StringsStore::changed, this, qOverload<>(&QWidget::update));
    update();
}

void DayView::setDays(const QList<QDate> &days)
{
    const QList<QDate> sorted = DayViewRange::chosenDays(days);
    // Comparing after the days are normalised avoids a rebuild and a daysChanged signal when
    // nothing changes.
    if (sorted == m_days)
        return;
    m_days = sorted;
    // The selected cells are column and row indexes, which mean something else once the columns
    // change.
    m_cells = {};
    markDirty();
    Q_EMIT daysChanged(m_days);
}

void DayView::goToDate(const QDate &date)
{
    if (!date.isValid() || m_days.contains(date))
        return;
    QList<QDate> days;
    // Keeps the number of shown days: with three days shown, going to a Friday shows Friday,
    // Saturday and Sunday.
    for (int i = 0; i < m_days.size(); ++i)
        days.append(date.addDays(i));
    setDays(days);
}

void DayView::setGroupByResource(bool grouped)
{
    m_groupByResource = grouped;
    markDirty();
}

void DayView::setTimeScale(int minutesPerRow)
{
    // The hour is read before the scale changes, because the mapping from scroll offset to hour
    // depends on minutes per row; it is then restored at the new scale.
    const int hour = firstVisibleHour();
    m_minutesPerRow = DayLayout::isValidScale(minutesPerRow) ? minutesPerRow : DayLayout::DefaultMinutesPerRow;
    m_cells = {};
    markDirty();
    setFirstVisibleHour(hour);
}

void DayView::setFirstVisibleHour(int hour)
{
    // The hour stays pending, and the arrange right after it scrolls there at once when the time
    // area already has a height.
    m_pendingFirstHour = std::clamp(hour, 0, 23);
    ensureLayout();
    arrangeLayout();
}

int DayView::firstVisibleHour() const
{
    if (m_pendingFirstHour)
        return *m_pendingFirstHour;
    ensureLayout();
    const qreal rowHeight = m_layout.geometry().rowHeight;
    // Rounds the scroll offset up to a whole row: with rows of 22 pixels and an offset of 30, (30
    // + 21) / 22 gives row 2, which at 30 minutes per row is hour 1.
    const int row = int((m_scrollBar->value() + rowHeight - 1) / rowHeight);
    return std::min(23, row * m_layout.minutesPerRow() / 60);
}

void DayView::setWorkTimeRule(WorkTimeRule rule)
{
    // A null rule restores the default, so m_workTime can always be called.
    m_workTime = rule ? std::move(rule) : WorkTimeRule(&DayView::isDefaultWorkTime);
    update();
}

bool DayView::isDefaultWorkTime(const QDateTime &time)
{
    const int weekday = time.date().dayOfWeek();
    return weekday >= Qt::Monday && weekday <= Qt::Friday && time.time() >= QTime(9, 0) && time.time() < QTime(18, 0);
}

void DayView::setGlyphProvider(GlyphProvider provider)
{
    m_glyphs = std::move(provider);
    update();
}

void DayView::setClock(Clock clock)
{
    m_clock = clock ? std::move(clock) : Clock([] { return QDateTime::currentDateTime(); });
    update();
}

void DayView::setBeforeDragEvent(BeforeDragHook hook)
{
    m_beforeDrag = std::move(hook);
}

void DayView::setDragOver(DragOverHook hook)
{
    m_dragOver = std::move(hook);
}

void DayView::markDirty()
{
    // Only a flag, so several changes before the next paint cost one rebuild.
    m_dataDirty = true;
    update();
}

void DayView::reload()
{
    // Rebuilds at once instead of waiting for the next paint or query.
    markDirty();
    ensureLayout();
}

void DayView::ensureLayout() const
{
    if (!m_dataDirty)
        return;
    // Const so that const queries can bring the layout up to date; everything it writes is
    // mutable.
    m_dataDirty = false;
    m_resources = m_storage && m_groupByResource ? m_storage->resources() : QList<SchedulerResource>();
    m_occurrences.clear();
    if (m_storage)
        m_occurrences = DayViewRange::occurrencesOn(*m_storage, m_days);
    QList<DayLayout::Entry> entries;
    // Entries are appended in the order of m_occurrences, so an entry index is also an occurrence
    // index; occurrenceAt, visibleEvents and selectedEntries rely on this.
    entries.reserve(m_occurrences.size());
    for (const Occurrence &occurrence : std::as_const(m_occurrences))
        entries.append({occurrence.start(), occurrence.finish(), occurrence.resourceId(), occurrence.isAllDay()});
    QList<QVariant> resourceIds;
    for (const SchedulerResource &resource : std::as_const(m_resources))
        resourceIds.append(resource.id);
    m_layout.build(m_days, resourceIds, m_minutesPerRow, entries);
    // Selected events that are gone no longer count as selected.
    m_selected.removeIf([this](const Key &key) { return entryOf(key) < 0; });
    // Pieces have no rectangles until they are arranged.
    arrangeLayout();
}

DayLayout::Geometry DayView::geometryForSize() const
{
    DayLayout::Geometry geometry;
    const int textHeight = fontMetrics().height();
    // The scroll bar's width is kept free on the right. The ruler fits "00:00" plus a margin, rows
    // and all-day lanes fit one text line, and day headers fit two.
    geometry.area = QRectF(0, 0, width() - m_scrollBar->sizeHint().width(), height());
    geometry.rulerWidth = fontMetrics().horizontalAdvance(QStringLiteral("00:00")) + 18;
    geometry.rowHeight = textHeight + 6;
    geometry.allDayLaneHeight = textHeight + 6;
    geometry.dayHeaderHeight = textHeight * 2 + 8;
    geometry.resourceHeaderHeight = std::max(textHeight, 16) + 8;
    geometry.scrollY = m_scrollBar->value();
    return geometry;
}

void DayView::arrangeLayout() const
{
    m_layout.arrange(geometryForSize());
    updateScrollBar();
    // Until the view has a size there is nothing to scroll; the hour waits for it.
    if (m_pendingFirstHour && m_layout.timeAreaRect().height() > 0) {
        const int row = *m_pendingFirstHour * 60 / m_layout.minutesPerRow();
        // Reset before setValue, whose valueChanged handler calls arrangeLayout again. Example:
        // hour 8 at 30 minutes per row is row 16, scrolled to 16 row heights.
        m_pendingFirstHour.reset();
        m_scrollBar->setValue(int(row * m_layout.geometry().rowHeight));
    }
}

void DayView::updateScrollBar() const
{
    const QRectF time = m_layout.timeAreaRect();
    const int visible = int(time.height());
    // The range is what the time area does not show: 48 rows of 22 pixels are 1056, and with 400
    // visible the maximum is 656.
    const int maximum = std::max(0, int(m_layout.timeAreaHeight()) - visible);
    m_scrollBar->setGeometry(width() - m_scrollBar->sizeHint().width(), int(time.top()),
                             m_scrollBar->sizeHint().width(), std::max(0, height() - int(time.top())));
    m_scrollBar->setPageStep(std::max(1, visible));
    m_scrollBar->setSingleStep(int(m_layout.geometry().rowHeight));
    // Lowering the maximum can clamp the value and fire valueChanged, which arranges again.
    if (m_scrollBar->maximum() != maximum)
        m_scrollBar->setMaximum(maximum);
}

const DayLayout &DayView::layout() const
{
    ensureLayout();
    return m_layout;
}

ViewHitTest DayView::hitTest(const QPoint &point) const
{
    // Tests the centre of the pixel instead of its top-left corner.
    return layout().hitTest(QPointF(point) + QPointF(0.5, 0.5));
}

Occurrence DayView::occurrenceAt(const ViewHitTest &hit) const
{
    ensureLayout();
    // Entry indexes that are out of range give a null occurrence instead of failing.
    return hit.isEvent() && hit.entry >= 0 && hit.entry < m_occurrences.size() ? m_occurrences.at(hit.entry)
                                                                               : Occurrence();
}

QList<Occurrence> DayView::visibleEvents() const
{
    QList<Occurrence> result;
    // layout() rebuilds first, so m_occurrences matches the entries being indexed.
    for (int entry : layout().displayOrder())
        result.append(m_occurrences.at(entry));
    return result;
}

DayView::Key DayView::keyOf(const Occurrence &occurrence)
{
    return {occurrence.eventId(), occurrence.recurrenceIndex()};
}

int DayView::entryOf(const Key &key) const
{
    // A linear search; -1 when the key is not among the current occurrences.
    for (int i = 0; i < m_occurrences.size(); ++i)
        if (keyOf(m_occurrences.at(i)) == key)
            return i;
    return -1;
}

QList<int> DayView::selectedEntries() const
{
    ensureLayout();
    QList<int> entries;
    // In selection order; keys whose occurrence is gone are skipped.
    for (const Key &key : m_selected)
        if (const int entry = entryOf(key); entry >= 0)
            entries.append(entry);
    return entries;
}

QList<Occurrence> DayView::selectedEvents() const
{
    QList<Occurrence> result;
    for (int entry : selectedEntries())
        result.append(m_occurrences.at(entry));
    return result;
}

void DayView::setSelection(const QList<Key> &keys)
{
    // Selecting any event drops the cell selection, even when the keys are unchanged;
    // selectionChanged fires only on a real change.
    if (!keys.isEmpty())
        m_cells = {};
    if (keys == m_selected)
        return;
    m_selected = keys;
    update();
    Q_EMIT selectionChanged();
}

void DayView::clearSelection()
{
    // Cleared here, because setSelection clears the cells only for keys that are not empty.
    m_cells = {};
    setSelection({});
}

bool DayView::selectEvent(const Occurrence &occurrence)
{
    if (occurrence.isNull() || !occurrence.start().isValid())
        return false;
    // goToDate may change the days and mark the data dirty; the ensureLayout below rebuilds so
    // entryOf sees the occurrences of the new days.
    goToDate(occurrence.start().date());
    ensureLayout();
    const Key key = keyOf(occurrence);
    const int entry = entryOf(key);
    if (entry < 0)
        return false;
    setSelection({key});
    // Scrolls to the first time-area piece; an event shown only in the all-day area does not
    // scroll.
    for (int index : m_layout.piecesOf(entry)) {
        const DayLayout::Piece &piece = m_layout.pieces().at(index);
        if (!piece.allDayArea) {
            scrollToRows(piece.firstRow, piece.firstRow + piece.rowSpan - 1);
            break;
        }
    }
    return true;
}

void DayView::scrollToRows(int firstRow, int lastRow)
{
    const qreal rowHeight = m_layout.geometry().rowHeight;
    const qreal visible = m_layout.timeAreaRect().height();
    const qreal top = firstRow * rowHeight;
    const qreal bottom = (lastRow + 1) * rowHeight;
    // Scrolls as little as possible, but never past the top, so a tall event shows its start. With
    // rows of 22, 220 visible, offset 0 and rows 20 to 21: top 440, bottom 528, offset min(440,
    // 308) = 308.
    if (top < m_scrollBar->value())
        m_scrollBar->setValue(int(top));
    else if (bottom > m_scrollBar->value() + visible)
        m_scrollBar->setValue(int(std::min(top, bottom - visible)));
}

void DayView::paintEvent(QPaintEvent *event)
{
    ensureLayout();
    QPainter painter(this);
    DayViewScene scene;
    // The scene borrows the layout and occurrences, valid only during this paint.
    scene.layout = &m_layout;
    scene.occurrences = &m_occurrences;
    scene.resources = m_resources;
    scene.workTime = m_workTime;
    scene.holidays = m_holidays;
    scene.glyphs = m_glyphs;
    scene.now = m_clock();
    for (int entry : selectedEntries())
        scene.selectedEntries.insert(entry);
    if (m_cells.column >= 0)
        scene.cells = {m_cells.column, std::min(m_cells.anchorRow, m_cells.currentRow),
                       std::max(m_cells.anchorRow, m_cells.currentRow), m_cells.allDay};
    // The ghost shows only while a drag has a valid placement that the drag-over hook allowed.
    if (m_drag && m_dragPlacement.valid && m_dropAllowed)
        scene.dragGhost = DayViewScene::Ghost{m_dragPlacement.start, m_dragPlacement.finish, m_dragPlacement.resourceId,
                                              m_pressed.isAllDay()};
    scene.hasFocus = hasFocus();
    strings::StringsStore &store = m_strings ? *m_strings : strings::StringsStore::instance();
    scene.timeRangeWording = store.text(QStringLiteral("secxTimeRange"));
    scene.untitledCaption = store.text(QStringLiteral("scxUntitledEvent"));
    scene.locale = store.locale();
    DayViewPainter(painter, scene, palette(), font()).paint(event->rect());
}

void DayView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    ensureLayout();
    // A new size may also let a pending first hour take effect.
    arrangeLayout();
}

void DayView::wheelEvent(QWheelEvent *event)
{
    // The wheel drives the scroll bar, so it scrolls the time area only.
    QCoreApplication::sendEvent(m_scrollBar, event);
}

void DayView::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // Font and style set the row, header and ruler sizes, so the layout is rebuilt and arranged
    // again.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        markDirty();
}

} // namespace quorv::scheduler
