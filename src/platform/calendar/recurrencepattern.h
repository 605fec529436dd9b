#pragma once

#include <QDateTime>
#include <QFlags>
#include <QList>
#include <QString>

#include <optional>

namespace quorv::scheduler {

// A series' rule in the terms of the recurrence editor, convertible to and from the text a series
// stores (an RFC 5545 RRULE line plus EXDATE lines, local times without a zone):
//     RRULE:FREQ=MONTHLY;BYDAY=MO,TU,WE,TH,FR;BYSETPOS=-1;COUNT=10
//     EXDATE:20261221T100000
struct RecurrencePattern
{
    enum class Frequency { Daily, Weekly, Monthly, Yearly };
    enum class EndKind { Never, Count, Until };
    enum Weekday {
        NoWeekday = 0,
        Monday = 1 << 0,
        Tuesday = 1 << 1,
        Wednesday = 1 << 2,
        Thursday = 1 << 3,
        Friday = 1 << 4,
        Saturday = 1 << 5,
        Sunday = 1 << 6,
        WorkDays = Monday | Tuesday | Wednesday | Thursday | Friday,
        WeekendDays = Saturday | Sunday,
        AllDays = WorkDays | WeekendDays
    };
    Q_DECLARE_FLAGS(Weekdays, Weekday)

    Frequency frequency = Frequency::Weekly;
    int interval = 1; // every n days, weeks, months or years
    // Daily: the days it falls on (WorkDays for "every weekday", none for every day). Weekly: the
    // days of the week. Monthly/yearly with weekOfMonth: the days among which to pick.
    Weekdays weekdays;
    int dayOfMonth = 0;  // monthly/yearly on a day of the month: 1..31, -1 = last day; 0 = not used
    int weekOfMonth = 0; // monthly/yearly on the nth of `weekdays`: 1..4, -1 = last; 0 = not used
    int month = 0;       // yearly: 1..12
    EndKind endKind = EndKind::Never;
    int count = 0; // EndKind::Count: how many occurrences
    QDate until;   // EndKind::Until: the last day an occurrence may fall on
    QList<QDateTime> exceptionDates;
    QByteArray timeZone; // a series kept in the zone it came in (see RecurrenceText); empty: local

    // Parses a series' stored text. Lines other than RRULE and EXDATE are ignored; a rule that
    // libical cannot read, or one outside daily..yearly, gives nothing and the reason in `error`.
    static std::optional<RecurrencePattern> fromText(const QString &text, QString *error = nullptr);
    // The stored text; all-day series give their exception dates as dates. A series with a zone
    // records its start (local time) in its DTSTART line.
    QString toText(bool allDay = false, const QDateTime &localStart = {}) const;
    // Only the RRULE value ("FREQ=WEEKLY;BYDAY=MO").
    QString toRule() const;

    static Weekday weekdayOf(const QDate &date);
    // The pattern the editor proposes for a series starting at `start`: weekly on its weekday.
    static RecurrencePattern defaultFor(const QDateTime &start);

    bool operator==(const RecurrencePattern &other) const = default;
};

} // namespace quorv::scheduler

Q_DECLARE_OPERATORS_FOR_FLAGS(quorv::scheduler::RecurrencePattern::Weekdays)
