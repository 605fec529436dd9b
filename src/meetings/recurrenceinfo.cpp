/*
 * Converts RecurrenceInfo to and from the RRULE and EXDATE lines kept in RECURRENCE_INFO.
 */
#include "recurrenceinfo.h"

namespace quorv::meetings {

QByteArray RecurrenceInfo::toText(bool allDay) const
{
    // Without a rule nothing is written, and any exception dates are dropped with it.
    if (rule.isEmpty())
        return {};
    QByteArray text = "RRULE:" + rule.toUtf8();
    for (const QDateTime &exception : exceptionDates) {
        // Each exception date gets an EXDATE line of its own.
        if (allDay)
            text += "\nEXDATE;VALUE=DATE:" + exception.date().toString(QStringLiteral("yyyyMMdd")).toLatin1();
        else
            text += "\nEXDATE:" + exception.toString(QStringLiteral("yyyyMMdd'T'HHmmss")).toLatin1();
    }
    return text;
}

RecurrenceInfo RecurrenceInfo::fromText(const QByteArray &text)
{
    RecurrenceInfo info;
    for (QByteArray line : text.split('\n')) {
        line = line.trimmed();
        if (line.startsWith("RRULE:")) {
            // If the text holds several RRULE lines, the last one wins.
            info.rule = QString::fromUtf8(line.mid(6));
        } else if (line.startsWith("EXDATE")) {
            const qsizetype colon = line.indexOf(':');
            // Parameters before the colon are skipped, and one line may list several values
            // separated by commas.
            for (const QByteArray &value : line.mid(colon + 1).split(',')) {
                const QString when = QString::fromLatin1(value.trimmed());
                QDateTime exception = QDateTime::fromString(when, QStringLiteral("yyyyMMdd'T'HHmmss"));
                // A value without a time is read as a date and becomes its start of day, which is
                // how the all-day exceptions that toText writes come back.
                if (!exception.isValid())
                    exception = QDate::fromString(when, QStringLiteral("yyyyMMdd")).startOfDay();
                if (exception.isValid())
                    info.exceptionDates << exception;
            }
        }
    }
    return info;
}

} // namespace quorv::meetings
