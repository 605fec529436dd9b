/*
 * Reads and writes the stored text of a series: unfolded lines, a DTSTART with an optional TZID,
 * one RRULE and EXDATE lines. parse collects the zone id, the rule value and the exception times,
 * converted to local time. compose writes them back, with dates only for all-day series. The
 * remaining helpers move wall-clock times between local time and a series' zone, and between
 * QDateTime and libical's icaltimetype.
 */
#include "recurrencetext.h"

#include <libical/ical.h>

#include <QRegularExpression>
#include <QStringList>

namespace quorv::scheduler {

namespace {

QStringList unfoldedLines(const QString &text)
{
    QStringList lines;
    const QStringList raw = QString(text).replace(QLatin1String("\r\n"), QLatin1String("\n")).split(QLatin1Char('\n'));
    for (const QString &line : raw) {
        // A line starting with a space or tab continues the previous one, minus that one
        // character; blank lines are dropped.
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
        // The property name is the text before the first ';' of the part before the colon; a line
        // without a colon gets an empty name.
        const QString name = line.left(std::max(colon, 0)).section(QLatin1Char(';'), 0, 0).toUpper();
        if (name == QLatin1String("DTSTART")) {
            // The zone id may be quoted, in which case it can contain ';' or ':'.
            static const QRegularExpression tzid(QStringLiteral(";TZID=(\"[^\"]*\"|[^;:]*)"),
                                                 QRegularExpression::CaseInsensitiveOption);
            const QRegularExpressionMatch match = tzid.match(line.left(colon));
            if (match.hasMatch())
                parsed.timeZone = match.captured(1).remove(QLatin1Char('"')).trimmed().toUtf8();
        } else if (name == QLatin1String("RRULE")) {
            parsed.rule = line.mid(colon + 1).trimmed();
        } else if (name == QLatin1String("EXDATE")) {
            const QStringList values = line.mid(colon + 1).split(QLatin1Char(','), Qt::SkipEmptyParts);
            for (const QString &value : values) {
                const QByteArray utf8 = value.trimmed().toUtf8();
                // Only lengths 8 (a date), 15 (a date and time) and 16 (a time ending in Z) are
                // read; any other value is skipped.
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
            // A line without a colon that starts with FREQ= is taken as the rule itself.
            parsed.rule = line; // a bare rule without its property name
        }
    }
    return parsed;
}

QString RecurrenceText::compose(bool allDay, const QDateTime &localStart) const
{
    if (rule.isEmpty())
        return {};
    const auto stamp = [](const QDateTime &time) -> QString {
        return time.date().toString(QStringLiteral("yyyyMMdd")) + QLatin1Char('T') +
               time.time().toString(QStringLiteral("HHmmss"));
    };
    // All-day series are never written with a zone.
    const bool zoned = !allDay && !timeZone.isEmpty();
    const QString zoneParameter = QStringLiteral(";TZID=") + QString::fromUtf8(timeZone);
    QStringList lines;
    if (zoned && localStart.isValid())
        lines << QStringLiteral("DTSTART") + zoneParameter + QLatin1Char(':') + stamp(toSeriesTime(localStart));
    lines << QStringLiteral("RRULE:") + rule;
    for (const QDateTime &excluded : exceptionDates) {
        if (!excluded.isValid())
            continue;
        if (allDay)
            lines << QStringLiteral("EXDATE;VALUE=DATE:") + excluded.date().toString(QStringLiteral("yyyyMMdd"));
        else
            lines << QStringLiteral("EXDATE") + (zoned ? zoneParameter : QString()) + QLatin1Char(':') + stamp(excluded);
    }
    return lines.join(QLatin1Char('\n'));
}

QTimeZone RecurrenceText::zone() const
{
    // An empty id, the system's own zone or an id the system does not know all give an invalid
    // zone, which callers treat as local time.
    if (timeZone.isEmpty())
        return {};
    // Asking the system for its zone reads a file each time; a run of Quorv keeps one zone.
    static const QByteArray localId = QTimeZone::systemTimeZoneId();
    if (timeZone == localId || !QTimeZone::isTimeZoneIdAvailable(timeZone))
        return {};
    return QTimeZone(timeZone);
}

QDateTime RecurrenceText::toZoneTime(const QDateTime &local, const QTimeZone &zone)
{
    if (!zone.isValid() || !local.isValid())
        return local;
    // Reads the wall-clock time as local time and converts it to the zone, then drops the zone so
    // the result compares as a plain wall-clock time.
    const QDateTime there = QDateTime(local.date(), local.time()).toTimeZone(zone);
    return QDateTime(there.date(), there.time());
}

QDateTime RecurrenceText::fromZoneTime(const QDateTime &zoneTime, const QTimeZone &zone)
{
    if (!zone.isValid() || !zoneTime.isValid())
        return zoneTime;
    // The inverse of toZoneTime: the wall-clock time is read in the zone and turned into local
    // time.
    const QDateTime here = QDateTime(zoneTime.date(), zoneTime.time(), zone).toLocalTime();
    return QDateTime(here.date(), here.time());
}

icaltimetype RecurrenceText::toIcal(const QDateTime &time)
{
    // Starts from the null time, so the result is a floating time with no zone attached.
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
    // A date-only value becomes midnight; fields Qt rejects give an invalid QDateTime.
    const QTime clock = time.is_date ? QTime(0, 0) : QTime(time.hour, time.minute, time.second);
    if (!date.isValid() || !clock.isValid())
        return {};
    return QDateTime(date, clock);
}

} // namespace quorv::scheduler
