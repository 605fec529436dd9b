/*
 * Converts between a series' stored rule text and the editor's fields. fromText splits the text
 * with RecurrenceText, has libical parse the RRULE value and maps its parts onto the fields,
 * keeping only the first entry of most lists. toRule builds an icalrecurrencetype from the fields
 * and lets libical write it. toText adds the zone and exception dates through RecurrenceText.
 */
#include "recurrencepattern.h"

#include "icalrulelists.h"
#include "recurrencetext.h"

#include <libical/ical.h>

#include <QStringList>

namespace quorv::scheduler {

namespace {

// libical's weekday numbering: Sunday = 1 … Saturday = 7; ours: Monday = bit 0 … Sunday = bit 6.
RecurrencePattern::Weekday fromIcalWeekday(int weekday)
{
    if (weekday < ICAL_SUNDAY_WEEKDAY || weekday > ICAL_SATURDAY_WEEKDAY)
        return RecurrencePattern::NoWeekday;
    // Sunday 1 → (1 + 5) % 7 = 6, bit 6; Monday 2 → 0, bit 0.
    return RecurrencePattern::Weekday(1 << ((weekday + 5) % 7));
}

} // namespace

std::optional<RecurrencePattern> RecurrencePattern::fromText(const QString &text, QString *error)
{
    auto failed = [error](const QString &reason) -> std::optional<RecurrencePattern> {
        if (error)
            *error = reason;
        return std::nullopt;
    };
    const RecurrenceText parsed = RecurrenceText::parse(text);
    if (parsed.rule.isEmpty())
        return failed(QStringLiteral("no RRULE line"));
    icalerror_clear_errno();
    const QByteArray utf8 = parsed.rule.toUtf8();
    const icalrecurrencetype rule = icalrecurrencetype_from_string(utf8.constData());
    if (rule.freq == ICAL_NO_RECURRENCE || icalerrno != ICAL_NO_ERROR) {
        icalerror_clear_errno();
        return failed(QStringLiteral("unreadable rule: ") + parsed.rule);
    }

    RecurrencePattern pattern;
    switch (rule.freq) {
    case ICAL_DAILY_RECURRENCE:
        pattern.frequency = Frequency::Daily;
        break;
    case ICAL_WEEKLY_RECURRENCE:
        pattern.frequency = Frequency::Weekly;
        break;
    case ICAL_MONTHLY_RECURRENCE:
        pattern.frequency = Frequency::Monthly;
        break;
    case ICAL_YEARLY_RECURRENCE:
        pattern.frequency = Frequency::Yearly;
        break;
    default:
        return failed(QStringLiteral("not daily, weekly, monthly or yearly: ") + parsed.rule);
    }
    pattern.interval = std::max<int>(rule.interval, 1);
    for (int i = 0; i < icalListSize(rule.by_day); ++i) {
        pattern.weekdays |= fromIcalWeekday(icalrecurrencetype_day_day_of_week(rule.by_day[i]));
        // When several positional days appear, the last position wins.
        if (const int position = icalrecurrencetype_day_position(rule.by_day[i]))
            pattern.weekOfMonth = position;
    }
    // BYSETPOS, when present, takes the place of any BYDAY position, and only its first entry is
    // kept.
    if (icalListSize(rule.by_set_pos) > 0)
        pattern.weekOfMonth = rule.by_set_pos[0];
    if (icalListSize(rule.by_month_day) > 0)
        pattern.dayOfMonth = rule.by_month_day[0];
    if (icalListSize(rule.by_month) > 0)
        pattern.month = icalrecurrencetype_month_month(rule.by_month[0]);
    // COUNT takes precedence over UNTIL; UNTIL keeps only its date.
    if (rule.count > 0) {
        pattern.endKind = EndKind::Count;
        pattern.count = rule.count;
    } else if (!icaltime_is_null_time(rule.until)) {
        pattern.endKind = EndKind::Until;
        pattern.until = RecurrenceText::fromIcal(rule.until).date();
    }
    pattern.exceptionDates = parsed.exceptionDates;
    pattern.timeZone = parsed.timeZone;
    return pattern;
}

QString RecurrencePattern::toRule() const
{
    icalrecurrencetype rule;
    // Clearing leaves every list empty, so only the parts set below are written.
    icalrecurrencetype_clear(&rule);
    static constexpr icalrecurrencetype_frequency frequencies[] = {ICAL_DAILY_RECURRENCE, ICAL_WEEKLY_RECURRENCE,
                                                                   ICAL_MONTHLY_RECURRENCE, ICAL_YEARLY_RECURRENCE};
    // The array follows the order of Frequency, so the enum value indexes it.
    rule.freq = frequencies[int(frequency)];
    rule.interval = short(std::clamp(interval, 1, 999));
    int days = 0;
    for (int bit = 0; bit < 7; ++bit) {
        if (weekdays.testFlag(Weekday(1 << bit)))
            rule.by_day[days++] = short((bit + 1) % 7 + 1);
    }
    const bool byPosition = days > 0 && weekOfMonth != 0 && frequency >= Frequency::Monthly;
    if (frequency >= Frequency::Monthly && !byPosition)
        days = 0; // on a day of the month, not on weekdays
    // Ends the day list at `days`, so a monthly or yearly rule not picking by position writes no
    // BYDAY at all.
    rule.by_day[days] = ICAL_RECURRENCE_ARRAY_MAX;
    if (byPosition) {
        rule.by_set_pos[0] = short(weekOfMonth);
        rule.by_set_pos[1] = ICAL_RECURRENCE_ARRAY_MAX;
    } else if (dayOfMonth != 0 && frequency >= Frequency::Monthly) {
        rule.by_month_day[0] = short(dayOfMonth);
        rule.by_month_day[1] = ICAL_RECURRENCE_ARRAY_MAX;
    }
    if (frequency == Frequency::Daily && days > 0)
        rule.interval = 1; // "every weekday" has no interval
    if (frequency == Frequency::Yearly && month >= 1 && month <= 12) {
        rule.by_month[0] = short(month);
        rule.by_month[1] = ICAL_RECURRENCE_ARRAY_MAX;
    }
    if (endKind == EndKind::Count && count > 0) {
        rule.count = count;
    } else if (endKind == EndKind::Until && until.isValid()) {
        // The whole last day counts, whatever the occurrences' time.
        rule.until = RecurrenceText::toIcal(QDateTime(until, QTime(23, 59, 59)));
    }
    // libical allocates the text; it is freed with icalmemory_free_buffer once copied into a
    // QString.
    char *text = icalrecurrencetype_as_string_r(&rule);
    const QString result = text ? QString::fromUtf8(text) : QString();
    icalmemory_free_buffer(text);
    return result;
}

QString RecurrencePattern::toText(bool allDay, const QDateTime &localStart) const
{
    return RecurrenceText{timeZone, toRule(), exceptionDates, false}.compose(allDay, localStart);
}

RecurrencePattern::Weekday RecurrencePattern::weekdayOf(const QDate &date)
{
    // Qt's Monday = 1 maps to bit 0, Sunday = 7 to bit 6.
    return date.isValid() ? Weekday(1 << (date.dayOfWeek() - 1)) : NoWeekday;
}

RecurrencePattern RecurrencePattern::defaultFor(const QDateTime &start)
{
    // Day of month and month are filled in as well, so switching the default weekly pattern to
    // monthly or yearly starts from the start's own date.
    RecurrencePattern pattern;
    pattern.weekdays = weekdayOf(start.date());
    pattern.dayOfMonth = start.date().day();
    pattern.month = start.date().month();
    return pattern;
}

} // namespace quorv::scheduler
