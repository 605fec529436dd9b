#pragma once

#include "platform/scheduler/daylayout.h"
#include "platform/calendar/occurrence.h"
#include "platform/calendar/schedulerresource.h"

#include <QFont>
#include <QFontMetricsF>
#include <QIcon>
#include <QPalette>
#include <QPointer>
#include <QSet>

#include <functional>
#include <optional>

class QPainter;

namespace quorv::scheduler {

class Holidays;

// Everything the day view paints, as the view hands it over for one paint.
struct DayViewScene
{
    const DayLayout *layout = nullptr;
    // The layout's entry i is occurrences[i].
    const QList<Occurrence> *occurrences = nullptr;
    // Indexed by a column's resource index.
    QList<SchedulerResource> resources;
    std::function<bool(const QDateTime &)> workTime;
    QPointer<Holidays> holidays;
    std::function<QIcon(int)> glyphs;
    QDateTime now;
    QSet<int> selectedEntries;
    struct Cells
    {
        int column = -1;
        int firstRow = 0;
        int lastRow = 0;
        bool allDay = false;
    } cells;
    // Where a dragged event would land.
    struct Ghost
    {
        QDateTime start;
        QDateTime finish;
        QVariant resourceId;
        bool allDay = false;
    };
    std::optional<Ghost> dragGhost;
    bool hasFocus = false;
    // Texts from the strings store: the wording of a time range and the caption of an event without one.
    QString timeRangeWording;
    QString untitledCaption;
    // The language of the day and month names in the headers.
    QLocale locale;
};

// Paints a day view scene: cells shaded by the work-time rule, the ruler, the headers with holidays, the
// events with label colour and busy-state bar, the selection and the current-time line. Only what meets the
// exposed rectangle is painted, so the cost follows the screen, not the number of stored events.
class DayViewPainter
{
public:
    DayViewPainter(QPainter &painter, const DayViewScene &scene, const QPalette &palette, const QFont &font);

    void paint(const QRect &exposed);

    // The busy-state bar's colour (Free: none).
    static QColor stateColor(SchedulerEvent::BusyState state);
    // What a day's header says: the day of the month, the weekday, and below it the month and year or, on a
    // holiday of a shown location, the holidays' names.
    struct DayHeaderText
    {
        QString dayNumber;
        QString weekday;
        QString secondLine;
        QString holidays;
    };
    static DayHeaderText dayHeaderText(const QDate &day, const Holidays *holidays, const QLocale &locale);
    // The fill of an event without a label.
    static QColor plainEventColor(const QPalette &palette);

private:
    void paintTimeArea(const QRectF &exposed);
    void paintCells(int firstRow, int lastRow, const QRectF &visible);
    void paintCellSelection();
    void paintNowLine();
    void paintAllDayArea();
    void paintHeaders();
    void paintDayHeader(int dayIndex);
    void paintResourceHeader(int column);
    void paintPiece(const DayLayout::Piece &piece);
    void paintGhost();
    QColor eventFill(const Occurrence &occurrence) const;

    QPainter &m_painter;
    const DayViewScene &m_scene;
    const DayLayout &m_layout;
    QPalette m_palette;
    QFont m_font;
    QFontMetricsF m_metrics;
    QFont m_boldFont;
    QFontMetricsF m_boldMetrics;
    QString m_untitled;
};

} // namespace quorv::scheduler
