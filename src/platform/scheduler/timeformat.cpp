/*
 * Keeps one process-wide short time format in a function-local static and formats times with it in
 * the default locale. An empty stored format means the locale's own short format is used.
 */
#include "timeformat.h"

#include <QLocale>

namespace quorv::scheduler {

namespace {

QString &chosenFormat()
{
    static QString format;
    return format;
}

} // namespace

QString TimeFormat::shortFormat()
{
    const QString &chosen = chosenFormat();
    return chosen.isEmpty() ? QLocale().timeFormat(QLocale::ShortFormat) : chosen;
}

void TimeFormat::setShortFormat(const QString &format)
{
    chosenFormat() = format;
}

QString TimeFormat::shortText(const QTime &time)
{
    return QLocale().toString(time, shortFormat());
}

QString TimeFormat::rangeText(const QString &rangeWording, const QTime &start, const QTime &finish)
{
    QString range = rangeWording;
    const qsizetype first = range.indexOf(QLatin1String("%s"));
    // A wording without "%s" gives the two times joined by a hyphen, as in 09:00-10:30.
    if (first < 0)
        return shortText(start) + QLatin1Char('-') + shortText(finish);
    range.replace(first, 2, shortText(start));
    // The second search starts after the inserted start time, so a "%s" inside that text is not
    // taken as the second slot. A wording with only one "%s" leaves out the finish time.
    const qsizetype second = range.indexOf(QLatin1String("%s"), first + shortText(start).size());
    if (second >= 0)
        range.replace(second, 2, shortText(finish));
    return range;
}

} // namespace quorv::scheduler
