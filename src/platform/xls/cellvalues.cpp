#include "cellvalues.h"

namespace quorv::xls {

std::optional<double> dateSerial(QDate date)
{
    // Julian day numbers of the days that matter, worked out once.
    static const qint64 epoch = QDate(1899, 12, 30).toJulianDay();
    static const qint64 firstDay = QDate(1900, 1, 1).toJulianDay();
    static const qint64 phantomLeapDay = QDate(1900, 3, 1).toJulianDay();
    if (!date.isValid())
        return std::nullopt;
    const qint64 day = date.toJulianDay();
    if (day < firstDay)
        return std::nullopt;
    // Before 1 March 1900 the count lacks the phantom leap day.
    return double(day - epoch - (day < phantomLeapDay ? 1 : 0));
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
