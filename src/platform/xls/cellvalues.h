#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

#include <optional>

namespace quorv::xls {

// A day as a spreadsheet counts it: days since 30 December 1899, counting the 29 February 1900
// that the 1900 date system pretends existed. Days before 1 January 1900 have no number.
std::optional<double> dateSerial(QDate date);
// The same with the time of day as the fraction of the day.
std::optional<double> dateTimeSerial(const QDateTime &dateTime);

// The text cut to what one cell can hold, never in the middle of a surrogate pair.
QString cellText(const QString &text, int maxLength);

} // namespace quorv::xls
