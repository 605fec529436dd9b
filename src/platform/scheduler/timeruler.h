#pragma once

#include <QFont>
#include <QPalette>

class QPainter;

namespace quorv::scheduler {

class DayLayout;

// The time ruler at the left of the day view: the hours in large digits with the minutes beside them,
// a mark at every row of the scale, over the rows the layout shows.
class TimeRuler
{
public:
    static void paint(QPainter &painter, const DayLayout &layout, const QPalette &palette, const QFont &font);
    // The text beside the hour: "00" in 24-hour formats, "am"/"pm" in 12-hour ones.
    static QString hourSuffix(int hour);
    static QString hourText(int hour);
};

} // namespace quorv::scheduler
