#include "recurrencetext.h"

#include <libical/ical.h>

#include <QStringList>

namespace quorv::scheduler {

namespace {

QStringList unfoldedLines(const QString &text)
{
    QStringList lines;
    const QStringList raw = QString(text).replace(QLatin1String("\r\n"), QLatin1String("\n")).split(QLatin1Char('\n'));
    for (const QString &line : raw) {
        if ((line.startsWith(QLatin1Char(' ')) || line.startsWith(QLatin1Char('\t'))) && !lines.isEmpty())
            lines.last() += line.mid(1);
        else if (!line.trimmed().isEmpty())
            lines << line.trimmed();
    }
    return lines;
}

} // namespace

RecurrenceText RecurrenceText::parse(const QString &text)
{
    RecurrenceText parsed;
    const QStringList lines = unfoldedLines(text);
    for (const QString &line : lines) {
        const int colon = line.indexOf(QLatin1Char(':'));
        const QString name = line.left(std::max(colon, 0)).section(QLatin1Char(';'), 0, 0).toUpper();
        if (name == QLatin1String("RRULE")) {
            parsed.rule = line.mid(colon + 1).trimmed();
        } else if (name == QLatin1String("EXDATE")) {
            const QStringList values = line.mid(colon + 1).split(QLatin1Char(','), Qt::SkipEmptyParts);
            for (const QString &value : values) {
                const QByteArray utf8 = value.trimmed().toUtf8();
                if (utf8.size() != 8 && utf8.size() != 15 && utf8.size() != 16)
                    continue;
                const icaltimetype time = icaltime_from_string(utf8.constData());
                QDateTime local = fromIcal(time);
                if (!local.isValid())
                    continue;
                if (time.is_date)
                    parsed.hasDateOnlyExceptions = true;
                else if (utf8.endsWith('Z'))
                    local = QDateTime(local.date(), local.time(), Qt::UTC).toLocalTime();
                parsed.exceptionDates << local;
            }
        } else if (colon < 0 && line.toUpper().startsWith(QLatin1String("FREQ="))) {
            parsed.rule = line; // a bare rule without its property name
        }
    }
    return parsed;
}

QString RecurrenceText::compose(bool allDay) const
{
    if (rule.isEmpty())
        return {};
    QStringList lines{QStringLiteral("RRULE:") + rule};
    for (const QDateTime &excluded : exceptionDates) {
        if (!excluded.isValid())
            continue;
        const QString day = excluded.date().toString(QStringLiteral("yyyyMMdd"));
        if (allDay)
            lines << QStringLiteral("EXDATE;VALUE=DATE:") + day;
        else
            lines << QStringLiteral("EXDATE:") + day + QLatin1Char('T') + excluded.time().toString(QStringLiteral("HHmmss"));
    }
    return lines.join(QLatin1Char('\n'));
}

icaltimetype RecurrenceText::toIcal(const QDateTime &time)
{
    icaltimetype result = icaltime_null_time();
    const QDate date = time.date();
    const QTime clock = time.time();
    result.year = date.year();
    result.month = date.month();
    result.day = date.day();
    result.hour = clock.hour();
    result.minute = clock.minute();
    result.second = clock.second();
    result.is_date = 0;
    return result;
}

QDateTime RecurrenceText::fromIcal(const icaltimetype &time)
{
    if (icaltime_is_null_time(time))
        return {};
    const QDate date(time.year, time.month, time.day);
    const QTime clock = time.is_date ? QTime(0, 0) : QTime(time.hour, time.minute, time.second);
    if (!date.isValid() || !clock.isValid())
        return {};
    return QDateTime(date, clock);
}

} // namespace quorv::scheduler
