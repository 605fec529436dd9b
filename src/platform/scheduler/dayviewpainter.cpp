/*
 * Paints one frame of the day view from a DayViewScene snapshot, with a painter built for each
 * paint that holds references to the QPainter, the scene and its layout, so all three must outlive
 * it. paint() fills the exposed rectangle and then works in a fixed order: the time area (cell
 * shading, grid, cell selection, timed pieces, drag ghost, current-time line, all clipped to the
 * visible part), the ruler, the all-day strip and finally the headers. Later steps cover earlier
 * ones. The static helpers (state colour, header text, plain fill) need no painter instance.
 */
#include "dayviewpainter.h"

#include "platform/scheduler/eventlabels.h"
#include "platform/calendar/holidays.h"
#include "platform/scheduler/timeformat.h"
#include "platform/scheduler/timeruler.h"

#include <QLocale>
#include <QPainter>

namespace quorv::scheduler {

namespace {

// The busy-state strip at an event's left edge, at most a third of the event's width.
constexpr qreal StateBarWidth = 5;

QColor blend(const QColor &a, const QColor &b, qreal amountOfB)
{
    return QColor::fromRgbF(a.redF() * (1 - amountOfB) + b.redF() * amountOfB,
                            a.greenF() * (1 - amountOfB) + b.greenF() * amountOfB,
                            a.blueF() * (1 - amountOfB) + b.blueF() * amountOfB);
}

} // namespace

// m_boldMetrics needs a font in the initialiser list; it is rebuilt from the bold font once the
// bold flag is set.
DayViewPainter::DayViewPainter(QPainter &painter, const DayViewScene &scene, const QPalette &palette, const QFont &font)
    : m_painter(painter), m_scene(scene), m_layout(*scene.layout), m_palette(palette), m_font(font), m_metrics(font),
      m_boldFont(font), m_boldMetrics(font), m_untitled(scene.untitledCaption)
{
    m_boldFont.setBold(true);
    m_boldMetrics = QFontMetricsF(m_boldFont);
}

QColor DayViewPainter::stateColor(SchedulerEvent::BusyState state)
{
    switch (state) {
    case SchedulerEvent::Free:
        // Free returns an invalid colour, which paintPiece reads as no strip fill.
        return {};
    case SchedulerEvent::Tentative:
        return QColor(0x4a, 0x7d, 0xc9);
    case SchedulerEvent::Busy:
        return QColor(0x1f, 0x4e, 0x9c);
    case SchedulerEvent::OutOfOffice:
        return QColor(0x80, 0x2a, 0x8e);
    }
    // Reached only for values outside the enumeration.
    return {};
}

QColor DayViewPainter::plainEventColor(const QPalette &palette)
{
    return blend(palette.color(QPalette::Base), palette.color(QPalette::Highlight), 0.12);
}

void DayViewPainter::paint(const QRect &exposed)
{
    // The fill comes before the empty check, so a layout without columns shows a blank area.
    m_painter.fillRect(exposed, m_palette.color(QPalette::Base));
    m_painter.setFont(m_font);
    if (m_layout.columns().isEmpty())
        return;
    paintTimeArea(QRectF(exposed));
    TimeRuler::paint(m_painter, m_layout, m_palette, m_font);
    paintAllDayArea();
    paintHeaders();
}

void DayViewPainter::paintTimeArea(const QRectF &exposed)
{
    // The ruler strip is taken off the left; TimeRuler paints it separately after the time area.
    const QRectF time = m_layout.timeAreaRect().adjusted(m_layout.geometry().rulerWidth, 0, 0, 0);
    const QRectF visible = time.intersected(exposed);
    if (visible.isEmpty())
        return;
    m_painter.save();
    m_painter.setClipRect(visible);
    const qreal rowHeight = m_layout.geometry().rowHeight;
    // Rows are found from the visible offsets below row 0. With row 0 at y=100, 20-pixel rows and
    // a visible top at 150, the first row is 2; both ends are clamped to existing rows.
    const int firstRow = std::max(0, int((visible.top() - m_layout.rowTop(0)) / rowHeight));
    const int lastRow = std::min(m_layout.rowCount() - 1, int((visible.bottom() - m_layout.rowTop(0)) / rowHeight));
    paintCells(firstRow, lastRow, visible);
    paintCellSelection();
    // Only timed pieces that meet the visible rectangle are painted; all-day pieces belong to
    // paintAllDayArea.
    for (const DayLayout::Piece &piece : m_layout.pieces())
        if (!piece.allDayArea && piece.rect.intersects(visible))
            paintPiece(piece);
    // The ghost and the now line come after the pieces so they stay on top of events.
    paintGhost();
    paintNowLine();
    m_painter.restore();
}

// The work-time rule is asked for every cell of a shown day (columns of the same day share the answers), so
// a rule may shade any time it likes (Friday afternoons, lunch). Cells of the same shade are filled as one.
void DayViewPainter::paintCells(int firstRow, int lastRow, const QRectF &visible)
{
    const QColor work = m_palette.color(QPalette::Base);
    const QColor off = blend(m_palette.color(QPalette::Base), m_palette.color(QPalette::Window), 0.8);
    const qreal rowHeight = m_layout.geometry().rowHeight;
    for (int dayIndex = 0; dayIndex < m_layout.days().size(); ++dayIndex) {
        const QRectF dayRect = m_layout.dayHeaderRect(dayIndex);
        // Days wholly outside the visible rectangle are skipped.
        if (dayRect.right() < visible.left() || dayRect.left() > visible.right())
            continue;
        const QDate day = m_layout.days().at(dayIndex);
        int runStart = firstRow;
        bool runIsWork = false;
        // The loop runs one row past lastRow so the final run is filled. With work at rows 2 and 3
        // of rows 0 to 3, row 2 flushes rows 0 and 1 as off time and the extra row 4 flushes rows
        // 2 and 3 as work. Without a rule, every row counts as off time.
        for (int row = firstRow; row <= lastRow + 1; ++row) {
            const bool isWork = row <= lastRow && m_scene.workTime && m_scene.workTime(m_layout.rowStart(day, row));
            // No run is flushed on the first row, since none has started yet.
            if (row > firstRow && (row > lastRow || isWork != runIsWork)) {
                const qreal top = m_layout.rowTop(runStart);
                m_painter.fillRect(QRectF(dayRect.left(), top, dayRect.width(), (row - runStart) * rowHeight),
                                   runIsWork ? work : off);
                runStart = row;
            }
            runIsWork = isWork;
        }
    }
    const QColor hourLine = m_palette.color(QPalette::Mid);
    const QColor rowLine = blend(m_palette.color(QPalette::Base), hourLine, 0.45);
    // At least one row per hour, so rows longer than an hour do not divide by zero. With 15-minute
    // rows every fourth line takes the hour colour.
    const int rowsPerHour = std::max(1, 60 / m_layout.minutesPerRow());
    for (int row = firstRow; row <= lastRow; ++row) {
        m_painter.setPen(row % rowsPerHour == 0 ? hourLine : rowLine);
        const qreal top = m_layout.rowTop(row);
        m_painter.drawLine(QPointF(visible.left(), top), QPointF(visible.right(), top));
    }
    for (int column = 0; column < m_layout.columns().size(); ++column) {
        const QRectF rect = m_layout.columnRect(column);
        // The last column of each day gets the stronger line, which separates days when resources
        // split a day into several columns.
        const bool dayBorder = (column + 1) % m_layout.columnsPerDay() == 0;
        m_painter.setPen(dayBorder ? hourLine : rowLine);
        m_painter.drawLine(QPointF(rect.right(), visible.top()), QPointF(rect.right(), visible.bottom()));
    }
}

void DayViewPainter::paintCellSelection()
{
    const DayViewScene::Cells &cells = m_scene.cells;
    // An all-day cell selection is painted by paintAllDayArea instead.
    if (cells.column < 0 || cells.allDay || cells.column >= m_layout.columns().size())
        return;
    const QRectF first = m_layout.cellRect(cells.column, cells.firstRow);
    const QRectF last = m_layout.cellRect(cells.column, cells.lastRow);
    QColor highlight = m_palette.color(QPalette::Highlight);
    // The highlight is fainter when the view has no focus; the all-day strip uses the same alphas.
    highlight.setAlpha(m_scene.hasFocus ? 110 : 60);
    // The one-pixel inset keeps the grid lines visible around the selection.
    m_painter.fillRect(first.united(last).adjusted(1, 1, 0, 0), highlight);
}

void DayViewPainter::paintNowLine()
{
    if (!m_scene.now.isValid())
        return;
    const QDate today = m_scene.now.date();
    // The line's height follows the time of day in rows: 13:30 is 810 minutes, which with
    // 30-minute rows is 27 rows below row 0.
    const qreal minutes = m_scene.now.time().msecsSinceStartOfDay() / 60000.0;
    const qreal y = m_layout.rowTop(0) + minutes / m_layout.minutesPerRow() * m_layout.geometry().rowHeight;
    m_painter.setPen(QPen(QColor(0xd9, 0x3b, 0x2b), 2));
    for (int column = 0; column < m_layout.columns().size(); ++column) {
        // Every column of today's date gets the line, including each resource column of that day.
        if (m_layout.columns().at(column).day != today)
            continue;
        const QRectF rect = m_layout.columnRect(column);
        m_painter.drawLine(QPointF(rect.left(), y), QPointF(rect.right(), y));
    }
}

void DayViewPainter::paintAllDayArea()
{
    const QRectF area = m_layout.allDayAreaRect();
    m_painter.fillRect(area, blend(m_palette.color(QPalette::Base), m_palette.color(QPalette::Window), 0.6));
    const DayViewScene::Cells &cells = m_scene.cells;
    if (cells.allDay && cells.column >= 0 && cells.column < m_layout.columns().size()) {
        const QRectF column = m_layout.columnRect(cells.column);
        QColor highlight = m_palette.color(QPalette::Highlight);
        highlight.setAlpha(m_scene.hasFocus ? 110 : 60);
        // The highlight covers the whole height of the all-day strip in the selected column.
        m_painter.fillRect(QRectF(column.left(), area.top(), column.width(), area.height()), highlight);
    }
    m_painter.setPen(m_palette.color(QPalette::Mid));
    for (int column = 0; column < m_layout.columns().size(); ++column) {
        const QRectF rect = m_layout.columnRect(column);
        m_painter.drawLine(QPointF(rect.right(), area.top()), QPointF(rect.right(), area.bottom()));
    }
    // The strip's bottom border is drawn one pixel up, inside the area, across the ruler and all
    // columns.
    m_painter.drawLine(QPointF(m_layout.geometry().area.left(), area.bottom() - 1), area.bottomRight() - QPointF(0, 1));
    m_painter.save();
    // The clip keeps all-day pieces from spilling into the headers or the time area.
    m_painter.setClipRect(area);
    for (const DayLayout::Piece &piece : m_layout.pieces())
        if (piece.allDayArea)
            paintPiece(piece);
    m_painter.restore();
}

void DayViewPainter::paintHeaders()
{
    const QRectF area = m_layout.geometry().area;
    // The header band runs from the top of the view to the top of the all-day strip.
    const qreal height = m_layout.allDayAreaRect().top() - area.top();
    // The ruler corner is filled down to the strip's bottom, so the corner above the ruler has the
    // window colour.
    m_painter.fillRect(
        QRectF(area.left(), area.top(), m_layout.geometry().rulerWidth, m_layout.allDayAreaRect().bottom()),
        m_palette.color(QPalette::Window));
    m_painter.fillRect(QRectF(area.left(), area.top(), area.width(), height), m_palette.color(QPalette::Window));
    for (int day = 0; day < m_layout.days().size(); ++day)
        paintDayHeader(day);
    // Resource headers exist only when resources are shown.
    if (!m_scene.resources.isEmpty())
        for (int column = 0; column < m_layout.columns().size(); ++column)
            paintResourceHeader(column);
}

DayViewPainter::DayHeaderText DayViewPainter::dayHeaderText(const QDate &day, const Holidays *holidays,
                                                            const QLocale &locale)
{
    DayHeaderText text;
    text.dayNumber = QString::number(day.day());
    text.weekday = locale.dayName(day.dayOfWeek(), QLocale::LongFormat);
    // Several holidays on one day are joined with commas; without a holidays source the text is
    // empty.
    text.holidays = holidays ? holidays->holidaysOn(day).join(QStringLiteral(", ")) : QString();
    // The second line falls back to the standalone month name and the year when the day has no
    // holiday.
    text.secondLine = text.holidays.isEmpty() ? locale.standaloneMonthName(day.month(), QLocale::LongFormat) + QLatin1Char(' ') +
                                                    QString::number(day.year())
                                              : text.holidays;
    return text;
}

// The modern header: the day of the month large, the weekday and month beside it; a holiday's name takes the
// month's place, in colour.
void DayViewPainter::paintDayHeader(int dayIndex)
{
    const QRectF rect = m_layout.dayHeaderRect(dayIndex);
    const QDate day = m_layout.days().at(dayIndex);
    const bool today = m_scene.now.isValid() && day == m_scene.now.date();
    if (today)
        m_painter.fillRect(rect, blend(m_palette.color(QPalette::Window), m_palette.color(QPalette::Highlight), 0.25));
    m_painter.setPen(m_palette.color(QPalette::Mid));
    m_painter.drawLine(rect.topRight(), rect.bottomRight());
    m_painter.drawLine(rect.bottomLeft(), rect.bottomRight());
    const DayHeaderText header = dayHeaderText(day, m_scene.holidays, m_scene.locale);
    const QRectF text = rect.adjusted(6, 2, -4, -2);
    QFont number = m_boldFont;
    // A font sized in pixels reports no point size, and the number then falls back to 16 points.
    number.setPointSizeF(m_font.pointSizeF() > 0 ? m_font.pointSizeF() * 1.6 : 16);
    m_painter.setFont(number);
    m_painter.setPen(today ? m_palette.color(QPalette::Highlight) : m_palette.color(QPalette::WindowText));
    m_painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter, header.dayNumber);
    // The weekday and second line start six pixels after the number's width.
    const qreal numberWidth = QFontMetricsF(number).horizontalAdvance(header.dayNumber) + 6;
    const QRectF lines = text.adjusted(numberWidth, 0, 0, 0);
    m_painter.setFont(m_boldFont);
    m_painter.setPen(m_palette.color(QPalette::WindowText));
    // The weekday takes the upper half of the area next to the number, aligned to the bottom, and
    // the second line takes the lower half, aligned to the top.
    m_painter.drawText(QRectF(lines.left(), lines.top(), lines.width(), lines.height() / 2),
                       Qt::AlignLeft | Qt::AlignBottom,
                       m_boldMetrics.elidedText(header.weekday, Qt::ElideRight, lines.width()));
    const QRectF second(lines.left(), lines.center().y(), lines.width(), lines.height() / 2);
    m_painter.setFont(m_font);
    // Only a holiday line changes colour; the month line keeps the window text pen.
    if (!header.holidays.isEmpty())
        m_painter.setPen(QColor(0xc0, 0x39, 0x2b));
    m_painter.drawText(second, Qt::AlignLeft | Qt::AlignTop,
                       m_metrics.elidedText(header.secondLine, Qt::ElideRight, second.width()));
}

void DayViewPainter::paintResourceHeader(int column)
{
    const QRectF rect = m_layout.resourceHeaderRect(column);
    const int index = m_layout.columns().at(column).resourceIndex;
    m_painter.setPen(m_palette.color(QPalette::Mid));
    m_painter.drawLine(rect.topRight(), rect.bottomRight());
    m_painter.drawLine(rect.bottomLeft(), rect.bottomRight());
    // A column whose resource index does not fit the scene's resources keeps its borders but shows
    // no name.
    if (index < 0 || index >= m_scene.resources.size())
        return;
    const SchedulerResource &resource = m_scene.resources.at(index);
    const QColor color = resource.color.isValid() ? resource.color : m_palette.color(QPalette::Highlight);
    // A 3-pixel strip in the resource's colour, or the highlight colour when none is set, runs
    // just above the header's bottom edge.
    m_painter.fillRect(QRectF(rect.left(), rect.bottom() - 4, rect.width(), 3), color);
    QRectF text = rect.adjusted(4, 1, -4, -5);
    if (m_scene.glyphs && resource.glyphIndex >= 0) {
        const QIcon icon = m_scene.glyphs(resource.glyphIndex);
        const qreal side = std::min<qreal>(16, text.height());
        // The glyph is shown only when the text area is more than twice its side wide; the text
        // then starts after it.
        if (!icon.isNull() && text.width() > side * 2) {
            icon.paint(&m_painter, QRectF(text.left(), text.center().y() - side / 2, side, side).toRect());
            text.adjust(side + 4, 0, 0, 0);
        }
    }
    m_painter.setFont(m_font);
    m_painter.setPen(m_palette.color(QPalette::WindowText));
    m_painter.drawText(text, Qt::AlignCenter,
                       QFontMetricsF(m_font).elidedText(resource.name, Qt::ElideRight, text.width()));
}

QColor DayViewPainter::eventFill(const Occurrence &occurrence) const
{
    const QColor label = EventLabels::color(occurrence.labelColor());
    // A label colour is blended 15% toward the base colour; an event without a valid label colour
    // gets the plain fill.
    return label.isValid() ? blend(label, m_palette.color(QPalette::Base), 0.15) : plainEventColor(m_palette);
}

// Plain rectangles and no clipping: a busy week has thousands of pieces, and a frame must stay well under
// 16 ms. Text is written only where there is room for it.
void DayViewPainter::paintPiece(const DayLayout::Piece &piece)
{
    // piece.entry indexes the scene's occurrences, as the scene's layout entries do.
    const Occurrence &occurrence = m_scene.occurrences->at(piece.entry);
    const bool selected = m_scene.selectedEntries.contains(piece.entry);
    const QRectF rect = piece.rect.adjusted(1, 1, -2, -1);
    // Pieces smaller than two pixels after the inset are not painted at all.
    if (rect.width() < 2 || rect.height() < 2)
        return;
    const QColor fill = eventFill(occurrence);
    m_painter.fillRect(rect, fill);
    const QRectF bar(rect.left(), rect.top(), std::min(StateBarWidth, rect.width() / 3), rect.height());
    const QColor state = stateColor(occurrence.state());
    // The strip is first cleared to the base colour, so a tentative hatch shows over it and a Free
    // event's strip stays plain.
    m_painter.fillRect(bar, m_palette.color(QPalette::Base));
    if (occurrence.state() == SchedulerEvent::Tentative)
        m_painter.fillRect(bar, QBrush(state, Qt::BDiagPattern));
    else if (state.isValid())
        m_painter.fillRect(bar, state);
    // A selected event gets a 2-pixel border in the text colour; any other event gets a 1-pixel
    // border in a darkened shade of its fill.
    m_painter.setPen(QPen(selected ? m_palette.color(QPalette::Text) : blend(fill, Qt::black, 0.35), selected ? 2 : 1));
    m_painter.setBrush(Qt::NoBrush);
    m_painter.drawRect(rect);

    const QRectF textRect = rect.adjusted(StateBarWidth + 3, 1, -3, -1);
    // Text needs at least 12 pixels of width and almost a line's height.
    if (textRect.width() < 12 || textRect.height() < m_metrics.height() - 2)
        return;
    const QString caption = occurrence.caption().isEmpty() ? m_untitled : occurrence.caption();
    QStringList lines;
    // The time range is shown only for timed events in the time area.
    if (!piece.allDayArea && !occurrence.isAllDay())
        lines.append(
            TimeFormat::rangeText(m_scene.timeRangeWording, occurrence.start().time(), occurrence.finish().time()));
    lines.append(caption);
    if (!occurrence.location().isEmpty())
        lines.append(occurrence.location());
    m_painter.setPen(m_palette.color(QPalette::Text));
    // All-day pieces and pieces shorter than two lines show everything on one elided line, joined
    // by two spaces.
    if (piece.allDayArea || textRect.height() < m_metrics.height() * 2) {
        m_painter.setFont(m_font);
        m_painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter,
                           m_metrics.elidedText(lines.join(QStringLiteral("  ")), Qt::ElideRight, textRect.width()));
        return;
    }
    qreal y = textRect.top();
    // Lines stop once the next one would pass the bottom, with one pixel of tolerance.
    for (int i = 0; i < lines.size() && y + m_metrics.height() <= textRect.bottom() + 1; ++i) {
        // The caption is the last line, or the second to last when a location follows it, and it
        // is drawn bold.
        const bool isCaption = i == lines.size() - (occurrence.location().isEmpty() ? 1 : 2);
        const QFontMetricsF &metrics = isCaption ? m_boldMetrics : m_metrics;
        m_painter.setFont(isCaption ? m_boldFont : m_font);
        m_painter.drawText(QRectF(textRect.left(), y, textRect.width(), metrics.height()), Qt::AlignLeft,
                           metrics.elidedText(lines.at(i), Qt::ElideRight, textRect.width()));
        y += metrics.height();
    }
}

void DayViewPainter::paintGhost()
{
    // Only timed ghosts are drawn; an all-day ghost has no rows here.
    if (!m_scene.dragGhost || m_scene.dragGhost->allDay)
        return;
    const DayViewScene::Ghost &ghost = *m_scene.dragGhost;
    const int column = m_layout.columnOf(ghost.start.date(), ghost.resourceId);
    if (column < 0)
        return;
    const int firstRow = m_layout.rowAt(ghost.start.time());
    // The exclusive finish is handled as in DayView::selectCells: one second earlier, running to
    // the last row when it falls on a later day.
    const QDateTime last = ghost.finish > ghost.start ? ghost.finish.addSecs(-1) : ghost.start;
    const int lastRow = last.date() == ghost.start.date() ? m_layout.rowAt(last.time()) : m_layout.rowCount() - 1;
    const QRectF rect =
        m_layout.cellRect(column, firstRow).united(m_layout.cellRect(column, lastRow)).adjusted(2, 1, -3, -1);
    QColor fill = m_palette.color(QPalette::Highlight);
    fill.setAlpha(70);
    m_painter.fillRect(rect, fill);
    m_painter.setPen(QPen(m_palette.color(QPalette::Highlight), 1, Qt::DashLine));
    m_painter.drawRect(rect);
}

} // namespace quorv::scheduler
