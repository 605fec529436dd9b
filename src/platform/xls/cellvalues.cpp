#include "cellvalues.h"

namespace quorv::xls {

std::optional<double> dateSerial(QDate date)
{
    if (!date.isValid() || date < QDate(1900, 1, 1))
        return std::nullopt;
    qint64 days = QDate(1899, 12, 30).daysTo(date);
    if (date < QDate(1900, 3, 1))
        --days; // before the phantom leap day
    return double(days);
}

std::optional<double> dateTimeSerial(const QDateTime &dateTime)
{
    const std::optional<double> day = dateSerial(dateTime.date());
    if (!day)
        return std::nullopt;
    return *day + double(dateTime.time().msecsSinceStartOfDay()) / 86400000.0;
}

QString cellText(const QString &text, int maxLength)
{
    if (text.size() <= maxLength)
        return text;
    qsizetype length = maxLength;
    if (text.at(length - 1).isHighSurrogate())
        --length;
    return text.left(length);
}

} // namespace quorv::xls
