/*
 * Expands a series' RRULE and EXDATE text into occurrences with libical's iterator, working in the
 * series' own wall-clock time and converting results to local time. The constructor parses and
 * checks the rule, builds a shared Plan, probes once for any occurrence and, for a regular rule,
 * counts the first period's occurrences. Every query goes through walk, which starts a libical
 * iterator at the series' start or, for a regular rule, at a computed later period using
 * periodRule. The index of that period's first occurrence then comes from arithmetic instead of a
 * walk. Irregular rules are always walked from their start, capped at MaxWalk.
 */
#include "recurrenceexpander.h"

#include "icalrulelists.h"
#include "recurrencetext.h"

#include <libical/ical.h>

#include <QLoggingCategory>
#include <QRegularExpression>
#include <QSet>

#include <limits>

namespace quorv::scheduler {

namespace {

Q_LOGGING_CATEGORY(lcRecurrence, "quorv.scheduler.recurrence")

enum class Unit { Day, Week, Month, Year };

// Stores one value and ends the list with ICAL_RECURRENCE_ARRAY_MAX, the marker libical reads as
// the list's end, so the array needs room for two entries.
template <size_t N> void setSingle(short (&list)[N], short value)
{
    list[0] = value;
    list[1] = ICAL_RECURRENCE_ARRAY_MAX;
}

// libical's weekday numbering: Sunday = 1 … Saturday = 7.
short icalWeekday(const QDate &date)
{
    // Qt gives Monday = 1 … Sunday = 7; % 7 turns Sunday into 0, so Sunday 7 → 1 and Saturday 6 →
    // 7.
    return short(date.dayOfWeek() % 7 + 1);
}

// Whether day `day` of `month` (negative counts from the month's end) exists in every year. 2001
// is not a leap year, and February is refused past the 28th anyway; for example, month 4 with day
// 31 gives 31 > 30, so false.
bool dayExistsEveryYear(int month, int day)
{
    const int absolute = std::abs(day);
    if (absolute == 0 || absolute > 31)
        return false;
    if (absolute <= 28)
        return true;
    return month != 2 && absolute <= QDate(2001, month, 1).daysInMonth();
}

// True when no BYDAY entry carries an ordinal (MO rather than 2MO); an empty list counts as plain.
bool plainWeekdays(const icalrecurrencetype &rule)
{
    for (int i = 0; i < icalListSize(rule.by_day); ++i) {
        if (icalrecurrencetype_day_position(rule.by_day[i]) != 0)
            return false;
    }
    return true;
}

// Inside one month (of a monthly rule, or the one month of a yearly rule): exactly one occurrence
// in every such month? `month` 0 = any month.
bool oneInEveryMonth(const icalrecurrencetype &rule, int month)
{
    const int days = icalListSize(rule.by_day);
    const int monthDays = icalListSize(rule.by_month_day);
    const int setPositions = icalListSize(rule.by_set_pos);
    // A lone day of the month: -1 always exists, and with any month allowed only 1..28 do, so
    // BYMONTHDAY=30 fails because of February.
    if (monthDays == 1 && days == 0 && setPositions == 0)
        return month == 0 ? std::abs(rule.by_month_day[0]) <= 28 || rule.by_month_day[0] == -1
                          : dayExistsEveryYear(month, rule.by_month_day[0]) || rule.by_month_day[0] == -1;
    if (monthDays != 0)
        return false;
    // A single positional weekday such as 2TU: every month has at least 28 days and so at least
    // four of each weekday, so only positions ±1..±4 are certain.
    if (days == 1 && setPositions == 0) {
        const int position = icalrecurrencetype_day_position(rule.by_day[0]);
        return position != 0 && std::abs(position) <= 4;
    }
    // Plain weekdays picked by one BYSETPOS also give one day a month when the position is within
    // ±4.
    if (days >= 1 && setPositions == 1 && plainWeekdays(rule))
        return rule.by_set_pos[0] != 0 && std::abs(rule.by_set_pos[0]) <= 4;
    return false;
}

} // namespace

// Precomputed state shared by every query; it is built once by the constructor and read only
// afterwards, except for the warning flag.
struct RecurrenceExpander::Plan
{
    icalrecurrencetype rule;       // as stored (UNTIL of a date taken as the end of that day)
    icalrecurrencetype periodRule; // implicit parts written out, no COUNT: valid from any period start
    QDateTime seriesStart; // in the series' own wall-clock time, as are all times of the walk
    QTimeZone zone;        // of a series that keeps its zone; invalid for local time
    // Days only: at most one occurrence falls on a day, so the day identifies the excluded
    // occurrence.
    QSet<QDate> excludedDays;
    // Set by setUpPeriods; true when every period after the first holds exactly perPeriod
    // occurrences.
    bool regular = false;
    Unit unit = Unit::Day;
    int interval = 1;
    int perPeriod = 1;     // occurrences in every period but the first
    int inFirstPeriod = 0; // occurrences in the first period, from the series' start on
    QDate firstPeriodStart;
    QDateTime lastStartBound;
    // Mutable so the const walk warns about MaxWalk only once per plan.
    mutable bool walkLimitReported = false;

    // The first day of period `period`, or an invalid date when the jump would exceed 4000000
    // units, which walk treats as the series' end. For example, a weekly unit with interval 2 and
    // period 3 gives 6 steps, which is 42 days.
    QDate periodStart(qint64 period) const
    {
        const qint64 steps = period * interval;
        if (steps > 4000000)
            return {};
        switch (unit) {
        case Unit::Day:
            return firstPeriodStart.addDays(steps);
        case Unit::Week:
            return firstPeriodStart.addDays(7 * steps);
        case Unit::Month:
            return firstPeriodStart.addMonths(int(steps));
        case Unit::Year:
            return firstPeriodStart.addYears(int(steps));
        }
        return {};
    }

    // The period that holds `day` (negative before the series).
    qint64 periodOf(const QDate &day) const
    {
        qint64 units = 0;
        switch (unit) {
        case Unit::Day:
            units = firstPeriodStart.daysTo(day);
            break;
        case Unit::Week:
            units = firstPeriodStart.daysTo(day);
            // Division truncates toward zero, so -3 / 7 would give period 0; days before the start
            // are mapped to -1 instead.
            units = units >= 0 ? units / 7 : -1;
            break;
        case Unit::Month:
            // For example, with firstPeriodStart on 2024-01-01 and the day 2025-03-15, units is
            // 14; with interval 2 that is period 7.
            units = qint64(day.year() - firstPeriodStart.year()) * 12 + day.month() - firstPeriodStart.month();
            break;
        case Unit::Year:
            units = day.year() - firstPeriodStart.year();
            break;
        }
        return units >= 0 ? units / interval : -1;
    }

    // Decides whether the rule is regular and fills periodRule. Implicit parts taken from DTSTART
    // (weekday, day, month) are written out, because an iterator started at a later period start
    // would otherwise take them from that day. COUNT is dropped, because walk enforces it itself.
    bool setUpPeriods()
    {
        const QDate start = seriesStart.date();
        periodRule = rule;
        periodRule.count = 0;
        const int days = icalListSize(rule.by_day);
        const int monthDays = icalListSize(rule.by_month_day);
        const int months = icalListSize(rule.by_month);
        const bool noYearParts = icalListSize(rule.by_year_day) == 0 && icalListSize(rule.by_week_no) == 0;
        // BYYEARDAY and BYWEEKNO are never treated as regular.
        if (!noYearParts)
            return false;
        switch (rule.freq) {
        case ICAL_DAILY_RECURRENCE:
            if (days == 0 && monthDays == 0 && months == 0 && icalListSize(rule.by_set_pos) == 0) {
                unit = Unit::Day;
                firstPeriodStart = start;
                perPeriod = 1;
                return true;
            }
            // Every day of some weekdays is the weekly rule on those days.
            if (rule.interval != 1 || monthDays != 0 || months != 0 || icalListSize(rule.by_set_pos) != 0 ||
                !plainWeekdays(rule))
                return false;
            periodRule.freq = ICAL_WEEKLY_RECURRENCE;
            [[fallthrough]];
        case ICAL_WEEKLY_RECURRENCE: {
            if (monthDays != 0 || months != 0 || icalListSize(rule.by_set_pos) != 0 || !plainWeekdays(rule))
                return false;
            if (days == 0)
                setSingle(periodRule.by_day, icalWeekday(start));
            // Duplicate weekdays give one occurrence, so only distinct entries count toward
            // perPeriod.
            QSet<int> distinct;
            for (int i = 0; i < icalListSize(periodRule.by_day); ++i)
                distinct.insert(periodRule.by_day[i]);
            unit = Unit::Week;
            const int weekStart = rule.week_start == ICAL_NO_WEEKDAY ? ICAL_MONDAY_WEEKDAY : rule.week_start;
            // Goes back to the week start on or before the start; for a Wednesday start (4) with
            // Monday weeks (2), (4 - 2 + 7) % 7 = 2 days back.
            firstPeriodStart = start.addDays(-((icalWeekday(start) - weekStart + 7) % 7));
            perPeriod = int(distinct.size());
            return true;
        }
        case ICAL_MONTHLY_RECURRENCE:
            if (months != 0)
                return false;
            if (days == 0 && monthDays == 0)
                setSingle(periodRule.by_month_day, short(start.day()));
            // perPeriod keeps its default of 1, so the rule is regular only when each month holds
            // exactly one occurrence.
            unit = Unit::Month;
            firstPeriodStart = QDate(start.year(), start.month(), 1);
            return oneInEveryMonth(periodRule, 0);
        case ICAL_YEARLY_RECURRENCE:
            // A yearly rule needs at most one month; without BYMONTH, day parts would spread
            // across the year.
            if (months > 1 || (months == 0 && (days != 0 || monthDays != 0)))
                return false;
            if (months == 0)
                setSingle(periodRule.by_month, short(start.month()));
            if (days == 0 && monthDays == 0)
                setSingle(periodRule.by_month_day, short(start.day()));
            unit = Unit::Year;
            firstPeriodStart = QDate(start.year(), 1, 1);
            // The month is passed on so a day such as 29 is judged against that month, not every
            // month.
            return oneInEveryMonth(periodRule, periodRule.by_month[0]);
        default:
            return false;
        }
    }
};

RecurrenceExpander::RecurrenceExpander(const QString &recurrenceInfo, const QDateTime &seriesStart)
{
    const RecurrenceText text = RecurrenceText::parse(recurrenceInfo);
    if (!seriesStart.isValid()) {
        m_error = QStringLiteral("the series has no start");
        return;
    }
    if (text.rule.isEmpty()) {
        m_error = QStringLiteral("no RRULE line");
        return;
    }
    const QString upper = text.rule.toUpper();
    // A plain substring test on the upper-cased text; any of these parts makes the rule invalid.
    if (upper.contains(QLatin1String("BYHOUR")) || upper.contains(QLatin1String("BYMINUTE")) ||
        upper.contains(QLatin1String("BYSECOND"))) {
        m_error = QStringLiteral("more than one occurrence a day: ") + text.rule;
        return;
    }
    // libical reads COUNT=0 as "no count"; a series of no occurrences is no series.
    static const QRegularExpression noCount(QStringLiteral("(^|;)COUNT=0+(;|$)"));
    if (noCount.match(upper).hasMatch()) {
        m_error = QStringLiteral("absurd interval or count: ") + text.rule;
        return;
    }

    auto plan = std::make_shared<Plan>();
    // libical reports parse errors only through the global icalerrno, so it is cleared before the
    // parse and again after a failure.
    icalerror_clear_errno();
    const QByteArray rule = text.rule.toUtf8();
    plan->rule = icalrecurrencetype_from_string(rule.constData());
    if (plan->rule.freq == ICAL_NO_RECURRENCE || icalerrno != ICAL_NO_ERROR) {
        icalerror_clear_errno();
        m_error = QStringLiteral("unreadable rule: ") + text.rule;
        return;
    }
    // libical orders its frequencies from secondly up to yearly, so anything below daily is
    // sub-daily.
    if (plan->rule.freq < ICAL_DAILY_RECURRENCE) {
        m_error = QStringLiteral("more often than daily: ") + text.rule;
        return;
    }
    if (plan->rule.interval < 1 || plan->rule.count < 0) {
        m_error = QStringLiteral("absurd interval or count: ") + text.rule;
        return;
    }
    // A date-only UNTIL is widened to 23:59:59 of that day so an occurrence at any time on the
    // last day still counts.
    if (plan->rule.until.is_date) {
        plan->rule.until.is_date = 0;
        plan->rule.until.hour = 23;
        plan->rule.until.minute = 59;
        plan->rule.until.second = 59;
    }
    plan->zone = text.zone();
    const QDateTime start = RecurrenceText::toZoneTime(seriesStart, plan->zone);
    // Rebuilt without a zone or milliseconds, so all walk times compare as plain wall-clock times.
    plan->seriesStart =
        QDateTime(start.date(), QTime(start.time().hour(), start.time().minute(), start.time().second()));
    plan->interval = plan->rule.interval;
    for (const QDateTime &excluded : text.exceptionDates)
        plan->excludedDays.insert(excluded.date());
    plan->regular = plan->setUpPeriods();
    // Set before the probe, because walk dereferences m_plan.
    m_plan = plan;
    // A rule that names no day at all (30 February, an end before the start) would make libical
    // search for centuries at every query: it is found out once, here.
    bool occurs = false;
    walk(0, [&occurs](int, const QDateTime &) {
        occurs = true;
        return false;
    });
    if (!occurs) {
        m_plan.reset();
        m_namesNoDay = true;
        m_error = QStringLiteral("the rule names no day: ") + text.rule;
        return;
    }
    m_valid = true;
    // For example, weekly on MO,WE,FR starting on a Wednesday: the first period holds WE and FR,
    // so inFirstPeriod is 2 and perPeriod is 3.
    if (plan->regular) {
        // Count the first period's occurrences once: every later period holds perPeriod.
        const QDate secondPeriod = plan->periodStart(1);
        int inFirst = 0;
        walk(0, [&](int, const QDateTime &occurrence) {
            if (occurrence.date() >= secondPeriod)
                return false;
            ++inFirst;
            return true;
        });
        plan->inFirstPeriod = inFirst;
    }
    if (!icaltime_is_null_time(plan->rule.until))
        plan->lastStartBound = RecurrenceText::fromZoneTime(RecurrenceText::fromIcal(plan->rule.until), plan->zone);
    else if (plan->rule.count > 0 && plan->regular)
        plan->lastStartBound = startOf(plan->rule.count - 1, false);
}

template <typename Visit> void RecurrenceExpander::walk(qint64 period, Visit visit) const
{
    const Plan &plan = *m_plan;
    icalrecurrencetype rule = plan.rule;
    QDateTime dtstart = plan.seriesStart;
    int index = 0;
    int remaining = -1; // occurrences left by COUNT, -1 = no limit beyond the rule's own
    // Jumps to `period`: skipped is the number of occurrences before it. With the numbers above,
    // period 4 gives 2 + 3 × 3 = 11, so its first occurrence gets index 11.
    if (plan.regular && period >= 1) {
        const qint64 skipped = plan.inFirstPeriod + (period - 1) * plan.perPeriod;
        if (skipped > std::numeric_limits<int>::max())
            return;
        const QDate day = plan.periodStart(period);
        if (!day.isValid())
            return;
        if (plan.rule.count > 0) {
            remaining = int(plan.rule.count - skipped);
            if (remaining <= 0)
                return;
        }
        // periodRule has its implicit parts written out and no COUNT, so starting at the period's
        // first day, at the series' time of day, yields the same days.
        rule = plan.periodRule;
        dtstart = QDateTime(day, plan.seriesStart.time());
        index = int(skipped);
    }
    icalrecur_iterator *iterator = icalrecur_iterator_new(rule, RecurrenceText::toIcal(dtstart));
    if (!iterator)
        return;
    // remaining is decremented only while positive, so -1 never reaches 0 and the loop then ends
    // only through the visitor, the iterator's end or MaxWalk.
    for (int walked = 0; remaining != 0; ++walked, ++index) {
        if (!plan.regular && walked >= MaxWalk) {
            if (!plan.walkLimitReported)
                qCWarning(lcRecurrence) << "series expanded only to its" << MaxWalk << "th occurrence";
            plan.walkLimitReported = true;
            break;
        }
        // libical returns a null time once the rule is exhausted; fromIcal makes that invalid,
        // which ends the walk.
        const QDateTime start = RecurrenceText::fromIcal(icalrecur_iterator_next(iterator));
        if (!start.isValid() || !visit(index, start))
            break;
        if (remaining > 0)
            --remaining;
    }
    icalrecur_iterator_free(iterator);
}

QList<RecurrenceExpander::Instance> RecurrenceExpander::instancesStartingIn(const QDateTime &from,
                                                                            const QDateTime &to) const
{
    QList<Instance> instances;
    if (!m_valid || !from.isValid() || !to.isValid() || to <= from)
        return instances;
    const Plan &plan = *m_plan;
    // The walk goes in the series' time; a day either way covers any difference of zones.
    const bool zoned = plan.zone.isValid();
    const QDateTime walkFrom = zoned ? RecurrenceText::toZoneTime(from, plan.zone).addDays(-1) : from;
    const QDateTime walkTo = zoned ? RecurrenceText::toZoneTime(to, plan.zone).addDays(1) : to;
    // Occurrences of earlier periods fall on earlier days, so the walk may start with the period of `from`.
    const qint64 period = plan.regular ? std::max<qint64>(plan.periodOf(walkFrom.date()), 0) : 0;
    walk(period, [&](int index, const QDateTime &start) {
        if (start >= walkTo)
            return false;
        // Returning true skips an excluded occurrence but still uses up its index.
        if (plan.excludedDays.contains(start.date()))
            return true;
        const QDateTime local = zoned ? RecurrenceText::fromZoneTime(start, plan.zone) : start;
        // The widened walk range is narrowed again to the exact range, in local time.
        if (local >= from && local < to)
            instances.append({index, local});
        return true;
    });
    return instances;
}

QDateTime RecurrenceExpander::instanceStart(int index) const
{
    // An occurrence removed by EXDATE gives an invalid time.
    return startOf(index, true);
}

QDateTime RecurrenceExpander::lastStartBound() const
{
    return m_valid ? m_plan->lastStartBound : QDateTime();
}

QDateTime RecurrenceExpander::startOf(int index, bool unlessExcluded) const
{
    if (!m_plan || index < 0)
        return {};
    const Plan &plan = *m_plan;
    qint64 period = 0;
    // For example, with inFirstPeriod 2 and perPeriod 3, index 11 gives (11 - 2) / 3 + 1 = 4, and
    // period 4's first occurrence is index 11.
    if (plan.regular && index >= plan.inFirstPeriod && plan.perPeriod > 0)
        period = (index - plan.inFirstPeriod) / plan.perPeriod + 1;
    QDateTime found;
    walk(period, [&](int at, const QDateTime &start) {
        if (at < index)
            return true;
        if (at == index && !(unlessExcluded && plan.excludedDays.contains(start.date())))
            found = RecurrenceText::fromZoneTime(start, plan.zone);
        // The walk stops at the first index at or past `index`; an index beyond the series' end
        // leaves found invalid.
        return false;
    });
    return found;
}

} // namespace quorv::scheduler
