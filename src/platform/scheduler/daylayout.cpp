/*
 * Lays out the entries of a day view. build sorts the shown days and maps resource ids to slots.
 * It then makes one column per day, or per day and resource (plus an unassigned column when
 * needed), and splits each entry into pieces. Entries marked all-day or lasting a day or more
 * become bars in the all-day area, sharing lanes per resource slot. Timed entries become one piece
 * per shown day and share lanes within their column. arrange turns every piece into a rectangle
 * from the stored Geometry, and the other rectangle queries derive from columnRect and
 * allDayAreaRect.
 */
#include "daylayout.h"

#include <QSet>

#include <algorithm>
#include <numeric>

namespace quorv::scheduler {

namespace {

constexpr int MinutesPerDay = 24 * 60;

int minuteOfDay(const QTime &time)
{
    return time.hour() * 60 + time.minute();
}

// Resources are matched by their text, so that an id read as 7 from one source and as 7LL from another
// names the same resource.
QString resourceKey(const QVariant &resourceId)
{
    return resourceId.isNull() ? QString() : resourceId.toString();
}

} // namespace

bool DayLayout::isValidScale(int minutesPerRow)
{
    static constexpr int scales[] = {5, 6, 10, 15, 20, 30, 60};
    // All these scales divide an hour evenly; build replaces any other value with
    // DefaultMinutesPerRow.
    return std::find(std::begin(scales), std::end(scales), minutesPerRow) != std::end(scales);
}

void DayLayout::build(const QList<QDate> &days, const QList<QVariant> &resourceIds, int minutesPerRow,
                      const QList<Entry> &entries)
{
    m_days.clear();
    for (const QDate &day : days)
        if (day.isValid())
            m_days.append(day);
    std::sort(m_days.begin(), m_days.end());
    // Sorted and unique so that columnOfSlot can binary-search them and no day gets two sets of
    // columns.
    m_days.erase(std::unique(m_days.begin(), m_days.end()), m_days.end());
    m_resourceIds = resourceIds;
    m_resourceSlots.clear();
    for (int r = int(resourceIds.size()) - 1; r >= 0; --r)
        m_resourceSlots.insert(resourceKey(resourceIds.at(r)), r);
    m_minutesPerRow = isValidScale(minutesPerRow) ? minutesPerRow : DefaultMinutesPerRow;
    m_entries = entries;
    // Each entry's resource is looked up once; the pieces of a long or midnight-crossing entry reuse it.
    m_entrySlots.clear();
    m_entrySlots.reserve(entries.size());
    for (const Entry &entry : entries)
        m_entrySlots.append(resourceSlot(entry.resourceId));
    m_pieces.clear();
    // Columns come first because both piece builders index them. arrange runs last with the stored
    // geometry, so every rectangle reflects the new pieces and the new all-day lane count.
    buildColumns(resourceIds);
    buildAllDayPieces();
    buildTimePieces();
    arrange(m_geometry);
}

void DayLayout::buildColumns(const QList<QVariant> &resourceIds)
{
    m_hasUnassignedColumn = false;
    if (!resourceIds.isEmpty()) {
        // Stops at the first entry with a valid start whose id matches no resource (a null id
        // included); only such an entry adds the unassigned column.
        for (int e = 0; e < m_entries.size() && !m_hasUnassignedColumn; ++e)
            m_hasUnassignedColumn = m_entries.at(e).start.isValid() && m_entrySlots.at(e) < 0;
    }
    // For example, 3 resources plus one unmatched entry give 4 columns per day; without resources
    // each day is a single column.
    m_columnsPerDay = resourceIds.isEmpty() ? 1 : int(resourceIds.size()) + (m_hasUnassignedColumn ? 1 : 0);
    m_columns.clear();
    for (const QDate &day : std::as_const(m_days)) {
        if (resourceIds.isEmpty()) {
            m_columns.append({day, -1, {}});
            continue;
        }
        for (int r = 0; r < resourceIds.size(); ++r)
            m_columns.append({day, r, resourceIds.at(r)});
        if (m_hasUnassignedColumn)
            m_columns.append({day, -1, {}});
    }
}

int DayLayout::resourceSlot(const QVariant &resourceId) const
{
    const QString key = resourceKey(resourceId);
    // A null id, an id whose text is empty, and an id not among the view's resources all give -1.
    return key.isEmpty() ? -1 : m_resourceSlots.value(key, -1);
}

int DayLayout::columnOf(const QDate &day, const QVariant &resourceId) const
{
    return columnOfSlot(day, resourceSlot(resourceId));
}

int DayLayout::columnOfSlot(const QDate &day, int slot) const
{
    const auto found = std::lower_bound(m_days.cbegin(), m_days.cend(), day);
    if (found == m_days.cend() || *found != day)
        return -1;
    const int dayIndex = int(found - m_days.cbegin());
    if (m_resourceIds.isEmpty())
        return dayIndex;
    if (slot >= 0)
        return dayIndex * m_columnsPerDay + slot;
    // Without a slot, the entry takes the day's last column, the unassigned one, or is not placed
    // at all. With 3 resources plus that column, day 2 gives 2*4 + 3 = 11.
    return m_hasUnassignedColumn ? dayIndex * m_columnsPerDay + int(m_resourceIds.size()) : -1;
}

bool DayLayout::goesToAllDayArea(const Entry &entry) const
{
    // A timed entry of 24 hours or more goes to the all-day area too; one without a valid finish
    // goes there only when marked all-day.
    return entry.allDay || (entry.finish.isValid() && entry.start.secsTo(entry.finish) >= 24 * 60 * 60);
}

std::pair<QDate, QDate> DayLayout::daySpan(const Entry &entry) const
{
    const QDate first = entry.start.date();
    // An entry without a finish, or one ending at or before its start, covers only its start day.
    if (!entry.finish.isValid() || entry.finish <= entry.start)
        return {first, first};
    QDate last = entry.finish.date();
    // A finish at exactly midnight ends the entry the day before: 10:00 Monday to 00:00 Wednesday
    // covers Monday and Tuesday.
    if (entry.finish.time() == QTime(0, 0) && last > first)
        last = last.addDays(-1);
    return {first, last};
}

void DayLayout::buildTimePieces()
{
    QList<QList<int>> piecesPerColumn(m_columns.size());
    for (int e = 0; e < m_entries.size(); ++e) {
        const Entry &entry = m_entries.at(e);
        if (!entry.start.isValid() || goesToAllDayArea(entry))
            continue;
        const auto [firstDay, lastDay] = daySpan(entry);
        // Starts at the first shown day not before firstDay and walks the sorted days up to
        // lastDay, so days that are not shown get no piece.
        for (auto day = std::lower_bound(m_days.cbegin(), m_days.cend(), firstDay);
             day != m_days.cend() && *day <= lastDay; ++day) {
            // Never -1 here: the day is shown, and an entry with a valid start but no slot made
            // buildColumns add the unassigned column.
            const int column = columnOfSlot(*day, m_entrySlots.at(e));
            // The first day starts at the start time and later days at midnight. The last day ends
            // at the finish time but never before the start minute, and middle days end at 1440.
            // An entry without a valid finish gets zero length at its start.
            const int startMinute = *day == firstDay ? minuteOfDay(entry.start.time()) : 0;
            int finishMinute = MinutesPerDay;
            if (*day == lastDay && entry.finish.isValid() && entry.finish.date() == lastDay)
                finishMinute = std::max(startMinute, minuteOfDay(entry.finish.time()));
            if (!entry.finish.isValid() || entry.finish <= entry.start)
                finishMinute = startMinute;
            Piece piece;
            piece.entry = e;
            piece.column = column;
            piece.firstRow = std::min(startMinute / m_minutesPerRow, rowCount() - 1);
            // The end row rounds up, and a piece always spans at least one row. 9:10 to 9:40 on
            // 15-minute rows gives first row 36 and end row 39, so span 3; a zero-length piece
            // still spans 1.
            const int endRow = (finishMinute + m_minutesPerRow - 1) / m_minutesPerRow;
            piece.rowSpan = std::max(1, endRow - piece.firstRow);
            piece.continuesBefore = *day > firstDay;
            piece.continuesAfter = *day < lastDay;
            piecesPerColumn[column].append(int(m_pieces.size()));
            m_pieces.append(piece);
        }
    }
    for (QList<int> &columnPieces : piecesPerColumn)
        assignLanes(columnPieces);
}

// Pieces that overlap, directly or through others, form a cluster whose members share the column in as
// many lanes as the cluster needs at its fullest; each piece takes the leftmost lane free at its start.
void DayLayout::assignLanes(QList<int> &columnPieces)
{
    // By start row, longer pieces first at the same row, then by start time and entry index, so
    // the order is fixed and long pieces take the leftmost lanes.
    std::sort(columnPieces.begin(), columnPieces.end(), [this](int a, int b) {
        const Piece &pa = m_pieces.at(a);
        const Piece &pb = m_pieces.at(b);
        if (pa.firstRow != pb.firstRow)
            return pa.firstRow < pb.firstRow;
        if (pa.rowSpan != pb.rowSpan)
            return pa.rowSpan > pb.rowSpan;
        const Entry &ea = m_entries.at(pa.entry);
        const Entry &eb = m_entries.at(pb.entry);
        return ea.start != eb.start ? ea.start < eb.start : pa.entry < pb.entry;
    });
    QList<int> cluster;
    QList<int> laneEnds;
    int clusterEnd = -1;
    auto closeCluster = [&]() {
        for (int index : std::as_const(cluster))
            m_pieces[index].laneCount = int(laneEnds.size());
        cluster.clear();
        laneEnds.clear();
    };
    for (int index : std::as_const(columnPieces)) {
        Piece &piece = m_pieces[index];
        // A piece starting at or after the end of all pieces so far begins a new cluster.
        // clusterEnd starts at -1, so the first piece closes only the empty initial cluster.
        if (piece.firstRow >= clusterEnd)
            closeCluster();
        const int end = piece.firstRow + piece.rowSpan;
        int lane = 0;
        // A lane whose last piece ends by this start is free, and the leftmost free one is reused.
        // Pieces on rows 0–3, 2–5 and 4–7 form one cluster of two lanes: the third takes lane 0
        // because the first ended at row 4.
        while (lane < laneEnds.size() && laneEnds.at(lane) > piece.firstRow)
            ++lane;
        if (lane == laneEnds.size())
            laneEnds.append(end);
        else
            laneEnds[lane] = end;
        piece.lane = lane;
        cluster.append(index);
        clusterEnd = std::max(clusterEnd, end);
    }
    closeCluster();
}

void DayLayout::buildAllDayPieces()
{
    struct Span
    {
        int entry;
        int firstDay; // index into m_days
        int endDay;   // one past the last
    };
    // Lanes are counted per resource slot across all days, so a resource's bars keep their lane
    // from day to day.
    QList<QList<Span>> spansPerSlot(m_columnsPerDay);
    for (int e = 0; e < m_entries.size(); ++e) {
        const Entry &entry = m_entries.at(e);
        if (!entry.start.isValid() || !goesToAllDayArea(entry))
            continue;
        const auto [firstDay, lastDay] = daySpan(entry);
        // from is the first shown day on or after the start day, and to is one past the last shown
        // day on or before the last day. When from equals to, none of the entry's days is shown
        // and it gets no piece.
        const int from = int(std::lower_bound(m_days.cbegin(), m_days.cend(), firstDay) - m_days.cbegin());
        const int to = int(std::upper_bound(m_days.cbegin(), m_days.cend(), lastDay) - m_days.cbegin());
        const int column = from < to ? columnOfSlot(m_days.at(from), m_entrySlots.at(e)) : -1;
        if (column >= 0)
            spansPerSlot[column % m_columnsPerDay].append({e, from, to});
    }
    m_allDayLanes = 0;
    for (int slot = 0; slot < spansPerSlot.size(); ++slot) {
        QList<Span> &spans = spansPerSlot[slot];
        std::sort(spans.begin(), spans.end(), [this](const Span &a, const Span &b) {
            if (a.firstDay != b.firstDay)
                return a.firstDay < b.firstDay;
            if (a.endDay != b.endDay)
                return a.endDay > b.endDay;
            return m_entries.at(a.entry).start < m_entries.at(b.entry).start;
        });
        QList<int> laneEnds; // one past the last day index taken in each lane
        for (const Span &span : std::as_const(spans)) {
            int lane = 0;
            while (lane < laneEnds.size() && laneEnds.at(lane) > span.firstDay)
                ++lane;
            if (lane == laneEnds.size())
                laneEnds.append(span.endDay);
            else
                laneEnds[lane] = span.endDay;
            const auto [firstDate, lastDate] = daySpan(m_entries.at(span.entry));
            // An ungrouped view shows a span as one bar over adjacent days; a grouped view a bar per day.
            const int step = m_columnsPerDay == 1 ? span.endDay - span.firstDay : 1;
            for (int d = span.firstDay; d < span.endDay; d += step) {
                Piece piece;
                piece.entry = span.entry;
                piece.column = d * m_columnsPerDay + slot;
                piece.columnSpan = m_columnsPerDay == 1 ? step : 1;
                piece.allDayArea = true;
                piece.lane = lane;
                // Compares the piece's first and last shown day with the entry's own days, so a
                // bar cut off by the shown range is marked as continuing.
                piece.continuesBefore = m_days.at(d) > firstDate;
                piece.continuesAfter = m_days.at(d + piece.columnSpan - 1) < lastDate;
                m_pieces.append(piece);
            }
        }
        m_allDayLanes = std::max(m_allDayLanes, int(laneEnds.size()));
    }
}

void DayLayout::arrange(const Geometry &geometry)
{
    m_geometry = geometry;
    for (Piece &piece : m_pieces)
        piece.rect = pieceRect(piece);
}

QRectF DayLayout::columnRect(int column) const
{
    if (column < 0 || column >= m_columns.size())
        return {};
    const qreal left = m_geometry.area.left() + m_geometry.rulerWidth;
    const qreal width = (m_geometry.area.width() - m_geometry.rulerWidth) / qreal(m_columns.size());
    return {left + column * width, m_geometry.area.top(), width, m_geometry.area.height()};
}

QRectF DayLayout::dayHeaderRect(int dayIndex) const
{
    const QRectF first = columnRect(dayIndex * m_columnsPerDay);
    return {first.left(), first.top(), first.width() * m_columnsPerDay, m_geometry.dayHeaderHeight};
}

QRectF DayLayout::resourceHeaderRect(int column) const
{
    if (m_resourceIds.isEmpty())
        return {};
    const QRectF rect = columnRect(column);
    return {rect.left(), rect.top() + m_geometry.dayHeaderHeight, rect.width(), m_geometry.resourceHeaderHeight};
}

QRectF DayLayout::allDayAreaRect() const
{
    const qreal top = m_geometry.area.top() + m_geometry.dayHeaderHeight +
                      (m_resourceIds.isEmpty() ? 0 : m_geometry.resourceHeaderHeight);
    // At least one lane is reserved even with no all-day entries. The extra 4 pixels leave 2 above
    // the first lane, where pieceRect starts, and 2 below the last.
    const qreal height = std::max(1, m_allDayLanes) * m_geometry.allDayLaneHeight + 4;
    return {m_geometry.area.left() + m_geometry.rulerWidth, top, m_geometry.area.width() - m_geometry.rulerWidth,
            height};
}

QRectF DayLayout::timeAreaRect() const
{
    const qreal top = allDayAreaRect().bottom();
    return {m_geometry.area.left(), top, m_geometry.area.width(), std::max<qreal>(0, m_geometry.area.bottom() - top)};
}

qreal DayLayout::rowTop(int row) const
{
    return timeAreaRect().top() + row * m_geometry.rowHeight - m_geometry.scrollY;
}

QRectF DayLayout::cellRect(int column, int row) const
{
    const QRectF rect = columnRect(column);
    return {rect.left(), rowTop(row), rect.width(), m_geometry.rowHeight};
}

QDateTime DayLayout::rowStart(const QDate &day, int row) const
{
    const int minutes = row * m_minutesPerRow;
    // Rows past 24 hours roll into the next day: with 5-minute rows, row 300 is 1500 minutes,
    // 01:00 the next day.
    const QDate date = day.addDays(minutes / MinutesPerDay);
    const QTime time = QTime(0, 0).addSecs((minutes % MinutesPerDay) * 60);
    // A row inside the hour the clocks skip in spring starts when that hour ends.
    for (int skipped = 0; skipped <= 120; skipped += m_minutesPerRow) {
        const QDateTime start(date, time.addSecs(skipped * 60));
        if (start.isValid())
            return start;
    }
    return QDateTime(date, time);
}

int DayLayout::rowAt(const QTime &time) const
{
    return time.isValid() ? minuteOfDay(time) / m_minutesPerRow : 0;
}

QRectF DayLayout::pieceRect(const Piece &piece) const
{
    const QRectF column = columnRect(piece.column);
    if (piece.allDayArea) {
        const qreal top = allDayAreaRect().top() + 2 + piece.lane * m_geometry.allDayLaneHeight;
        return {column.left(), top, column.width() * piece.columnSpan, m_geometry.allDayLaneHeight};
    }
    const qreal laneWidth = column.width() / piece.laneCount;
    return {column.left() + piece.lane * laneWidth, rowTop(piece.firstRow), laneWidth,
            piece.rowSpan * m_geometry.rowHeight};
}

QList<int> DayLayout::displayOrder() const
{
    QList<int> order(m_pieces.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [this](int a, int b) {
        const Piece &pa = m_pieces.at(a);
        const Piece &pb = m_pieces.at(b);
        if (pa.column != pb.column)
            return pa.column < pb.column;
        if (pa.allDayArea != pb.allDayArea)
            return pa.allDayArea;
        if (pa.allDayArea)
            return pa.lane < pb.lane;
        return pa.firstRow != pb.firstRow ? pa.firstRow < pb.firstRow : pa.lane < pb.lane;
    });
    QList<int> entries;
    QSet<int> seen;
    // An entry with several pieces takes the place of its first piece in this order, so each entry
    // appears once.
    for (int index : std::as_const(order))
        if (!seen.contains(m_pieces.at(index).entry)) {
            seen.insert(m_pieces.at(index).entry);
            entries.append(m_pieces.at(index).entry);
        }
    return entries;
}

QList<int> DayLayout::piecesOf(int entry) const
{
    QList<int> result;
    for (int i = 0; i < m_pieces.size(); ++i)
        if (m_pieces.at(i).entry == entry)
            result.append(i);
    return result;
}

ViewHitTest DayLayout::hitTest(const QPointF &point) const
{
    return ViewHitTest::at(*this, point);
}

} // namespace quorv::scheduler
