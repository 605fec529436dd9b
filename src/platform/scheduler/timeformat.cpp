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

} // namespace quorv::scheduler
