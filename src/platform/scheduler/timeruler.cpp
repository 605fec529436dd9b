/*
 * Paints the time ruler strip at the left of the day view's time area, using only the layout's
 * geometry. Only the rows visible at the current scroll get a mark, and the first row of each hour
 * also gets the hour and its suffix. Whether hours are written in 12 or 24 hours follows the
 * process short format from TimeFormat.
 */
#include "timeruler.h"

#include "platform/scheduler/daylayout.h"
#include "platform/scheduler/timeformat.h"

#include <QPainter>

namespace quorv::scheduler {

namespace {

bool usesTwelveHours()
{
    const QString format = TimeFormat::shortFormat();
    // Qt time formats write the AM/PM marker with 'a' or 'A', so either case means a 12-hour
    // clock.
    return format.contains(QLatin1Char('a'), Qt::CaseInsensitive);
}

} // namespace

QString TimeRuler::hourText(int hour)
{
    if (!usesTwelveHours())
        return QStringLiteral("%1").arg(hour, 2, 10, QLatin1Char('0'));
    const int twelve = hour % 12 == 0 ? 12 : hour % 12;
    return QString::number(twelve);
}

QString TimeRuler::hourSuffix(int hour)
{
    if (!usesTwelveHours())
        return QStringLiteral("00");
    return hour < 12 ? QStringLiteral("am") : QStringLiteral("pm");
}

void TimeRuler::paint(QPainter &painter, const DayLayout &layout, const QPalette &palette, const QFont &font)
{
    const QRectF time = layout.timeAreaRect();
    const qreal width = layout.geometry().rulerWidth;
    const QRectF ruler(time.left(), time.top(), width, time.height());
    painter.save();
    // The clip keeps the labels inside the strip, and the save/restore pair gives the caller its
    // painter state back.
    painter.setClipRect(ruler);
    painter.fillRect(ruler, palette.color(QPalette::Window));
    const qreal rowHeight = layout.geometry().rowHeight;
    // Example: rowHeight 20, scrollY 150 and a 400-pixel time area give rows 7 to 27, capped at
    // the last row.
    const int firstRow = std::max(0, int(layout.geometry().scrollY / rowHeight));
    const int lastRow = std::min(layout.rowCount() - 1, int((layout.geometry().scrollY + time.height()) / rowHeight));
    // A 30-minute scale gives 2 rows per hour; scales of an hour or more still give 1.
    const int rowsPerHour = std::max(1, 60 / layout.minutesPerRow());
    // Large hour digits need two rows; with hour rows the hour is written in the plain font.
    QFont large = font;
    if (rowsPerHour > 1)
        large.setPointSizeF(font.pointSizeF() > 0 ? font.pointSizeF() * 1.5 : 14);
    QFont small = font;
    small.setPointSizeF(font.pointSizeF() > 0 ? font.pointSizeF() * 0.8 : 8);
    const QColor line = palette.color(QPalette::Mid);
    for (int row = firstRow; row <= lastRow; ++row) {
        const qreal top = layout.rowTop(row);
        const bool hourStart = row % rowsPerHour == 0;
        painter.setPen(line);
        // Hour rows get a line almost across the ruler; other rows get a short mark in its right
        // third.
        const qreal markLeft = hourStart ? ruler.left() + 4 : ruler.right() - width / 3;
        painter.drawLine(QPointF(markLeft, top), QPointF(ruler.right() - 1, top));
        if (!hourStart)
            continue;
        const int hour = row * layout.minutesPerRow() / 60;
        // The label spans at most two rows, the room the large digits need.
        const QRectF label(ruler.left(), top + 1, width - 4, rowHeight * std::min(2, rowsPerHour) - 2);
        painter.setPen(palette.color(QPalette::WindowText));
        painter.setFont(small);
        const qreal suffixWidth = QFontMetricsF(small).horizontalAdvance(hourSuffix(hour)) + 2;
        painter.drawText(label, Qt::AlignRight | Qt::AlignTop, hourSuffix(hour));
        painter.setFont(large);
        // The suffix is drawn right-aligned first. The digits are then right-aligned in a rect
        // shortened by the suffix width, so they end just left of it.
        painter.drawText(label.adjusted(0, 0, -suffixWidth, 0), Qt::AlignRight | Qt::AlignTop, hourText(hour));
    }
    painter.setPen(line);
    painter.drawLine(QPointF(ruler.right(), ruler.top()), QPointF(ruler.right(), ruler.bottom()));
    painter.restore();
}

} // namespace quorv::scheduler
