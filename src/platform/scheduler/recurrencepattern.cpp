/*
 * Holds RecurrencePattern's text form and its weekday helpers. The weekday flag of a date uses one
 * bit per day, starting from Monday, and it seeds the default pattern for a series starting on
 * that date.
 */
#include "recurrencepattern.h"

namespace quorv::scheduler {

std::optional<RecurrencePattern> RecurrencePattern::fromText(const QString &text, QString *error)
{
    Q_UNUSED(text)
    if (error)
        *error = QStringLiteral("not read yet");
    return std::nullopt;
}

QString RecurrencePattern::toText(bool allDay) const
{
    Q_UNUSED(allDay)
    return QStringLiteral("RRULE:") + toRule();
}

QString RecurrencePattern::toRule() const
{
    return QStringLiteral("FREQ=WEEKLY");
}

RecurrencePattern::Weekday RecurrencePattern::weekdayOf(const QDate &date)
{
    // dayOfWeek() runs from 1 = Monday to 7, so a Wednesday (3) gives 1 << 2 = 4. An invalid date
    // gives NoWeekday.
    return date.isValid() ? Weekday(1 << (date.dayOfWeek() - 1)) : NoWeekday;
}

RecurrencePattern RecurrencePattern::defaultFor(const QDateTime &start)
{
    RecurrencePattern pattern;
    // Only the weekdays are set; every other field keeps the pattern's defaults.
    pattern.weekdays = weekdayOf(start.date());
    return pattern;
}

} // namespace quorv::scheduler
