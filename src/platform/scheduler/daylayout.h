#pragma once

#include "platform/scheduler/viewhittest.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QVariant>

namespace quorv::scheduler {

// Where the events of the shown days go in the day view: plain logic, no widget. The days stand side by
// side, each split into a column per resource (and one more for events without a known resource when there
// are any). Timed events sit in the time area, snapped to its rows; events that overlap in a column share
// its width in lanes. All-day events and events of a day or longer sit in the all-day area on top, stacked
// in lanes so that none covers another. Hit tests work on this layout.
class DayLayout
{
public:
    // One event as the layout sees it. An entry without a valid start is left out; one that finishes
    // before it starts is shown as if it took no time.
    struct Entry
    {
        QDateTime start;
        QDateTime finish;
        QVariant resourceId;
        bool allDay = false;
    };

    struct Column
    {
        QDate day;
        // Index into the resources, -1 for the column of events without a known resource or when the view
        // is not grouped by resource.
        int resourceIndex = -1;
        QVariant resourceId;
    };

    // One rectangle of an entry: an entry that crosses midnight or has several shown days has several.
    struct Piece
    {
        int entry = -1;
        int column = -1;
        // Columns covered, left to right (all-day pieces of an ungrouped view may span days).
        int columnSpan = 1;
        bool allDayArea = false;
        // Time area: the rows covered. All-day area: unused.
        int firstRow = 0;
        int rowSpan = 1;
        // Time area: lane among laneCount side by side. All-day area: the stacked line, laneCount unused.
        int lane = 0;
        int laneCount = 1;
        // The entry goes on before or after what this piece shows.
        bool continuesBefore = false;
        bool continuesAfter = false;
        QRectF rect;
    };

    // Sizes the layout is placed with. scrollY shifts the time area only; headers and all-day area stay.
    struct Geometry
    {
        QRectF area;
        qreal rulerWidth = 52;
        qreal dayHeaderHeight = 24;
        qreal resourceHeaderHeight = 22;
        qreal allDayLaneHeight = 20;
        qreal rowHeight = 22;
        qreal scrollY = 0;
        // How close to an event's top or bottom edge a point grips that edge for resizing.
        qreal edgeGrip = 4;
    };

    static constexpr int DefaultMinutesPerRow = 30;
    // The scales a time ruler offers; any other value falls back to the default.
    static bool isValidScale(int minutesPerRow);

    // Computes columns, pieces and lanes. Resources empty: one column per day.
    void build(const QList<QDate> &days, const QList<QVariant> &resourceIds, int minutesPerRow,
               const QList<Entry> &entries);
    // Places columns and pieces in the given geometry; call after build and whenever sizes or scroll change.
    void arrange(const Geometry &geometry);

    const QList<QDate> &days() const { return m_days; }
    const QList<Column> &columns() const { return m_columns; }
    const QList<Piece> &pieces() const { return m_pieces; }
    const QList<Entry> &entries() const { return m_entries; }
    const Geometry &geometry() const { return m_geometry; }
    int minutesPerRow() const { return m_minutesPerRow; }
    int rowCount() const { return 24 * 60 / m_minutesPerRow; }
    // Columns per shown day.
    int columnsPerDay() const { return m_columnsPerDay; }
    bool hasUnassignedColumn() const { return m_hasUnassignedColumn; }
    int allDayLaneCount() const { return m_allDayLanes; }

    // Entries in display order: column by column, left to right; in a column the all-day area first, then
    // from top to bottom. Each entry once.
    QList<int> displayOrder() const;
    // The pieces of an entry, in display order.
    QList<int> piecesOf(int entry) const;
    // Column index of a day and resource, -1 when not shown. A null or unknown resource finds the column of
    // events without a resource (or the day's only column when the view is not grouped).
    int columnOf(const QDate &day, const QVariant &resourceId) const;

    // Areas in widget coordinates (valid after arrange).
    QRectF columnRect(int column) const;
    QRectF dayHeaderRect(int dayIndex) const;
    QRectF resourceHeaderRect(int column) const;
    QRectF allDayAreaRect() const;
    QRectF timeAreaRect() const;
    // The row's rectangle in a column of the time area (scrolled).
    QRectF cellRect(int column, int row) const;
    qreal rowTop(int row) const;
    qreal timeAreaHeight() const { return rowCount() * m_geometry.rowHeight; }

    // The time a row starts at on a day (always valid for a valid day), and the row that holds a time of day.
    QDateTime rowStart(const QDate &day, int row) const;
    int rowAt(const QTime &time) const;

    ViewHitTest hitTest(const QPointF &point) const;

private:
    void buildColumns(const QList<QVariant> &resourceIds);
    void buildTimePieces();
    void buildAllDayPieces();
    void assignLanes(QList<int> &columnPieces);
    bool goesToAllDayArea(const Entry &entry) const;
    // First and last calendar day an entry touches (its finish at midnight belongs to the day before).
    std::pair<QDate, QDate> daySpan(const Entry &entry) const;
    QList<int> columnsForResource(const QVariant &resourceId) const;
    int resourceSlot(const QVariant &resourceId) const;
    // As columnOf, for a resource slot (-1: no known resource).
    int columnOfSlot(const QDate &day, int slot) const;
    QRectF pieceRect(const Piece &piece) const;

    QList<QDate> m_days;
    QList<QVariant> m_resourceIds;
    // Column slot of each resource by its key (the first, should two share one).
    QHash<QString, int> m_resourceSlots;
    QList<Column> m_columns;
    QList<Entry> m_entries;
    QList<int> m_entrySlots;
    QList<Piece> m_pieces;
    Geometry m_geometry;
    int m_minutesPerRow = DefaultMinutesPerRow;
    int m_columnsPerDay = 1;
    int m_allDayLanes = 0;
    bool m_hasUnassignedColumn = false;
};

} // namespace quorv::scheduler
