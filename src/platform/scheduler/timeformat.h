#pragma once

#include <QString>
#include <QTime>

namespace quorv::scheduler {

// The process's short time format, as the calendar's views write times: the locale's own short format
// until the program sets another ("HH-mm"), which then holds for every view at its next paint.
class TimeFormat
{
public:
    static QString shortFormat();
    // An empty format goes back to the locale's own.
    static void setShortFormat(const QString &format);
    static QString shortText(const QTime &time);
    // Two times in the short format, put into a range wording with two "%s" ("%s to %s", "%s-%s").
    static QString rangeText(const QString &rangeWording, const QTime &start, const QTime &finish);
};

} // namespace quorv::scheduler
