#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

#include <memory>

namespace quorv::scheduler {

// Expands a series' stored rule (RRULE plus EXDATE lines, see RecurrencePattern) into the
// occurrences that start inside a range, with libical. The work follows the range, not the
// series: a daily series of a million occurrences, or one without end, costs only the
// occurrences asked for, because the expansion jumps to the range instead of walking there.
//
// An occurrence's index is its position in the series (0 = the first), counting occurrences
// removed by EXDATE too, so an index names the same occurrence however the range is chosen.
// Rules whose periods all hold the same number of occurrences (every rule the recurrence editor
// makes, except a day of the month past the 28th) jump straight to the range; others are walked
// from their start, at most MaxWalk occurrences per call.
class RecurrenceExpander
{
public:
    struct Instance
    {
        int index = 0;
        QDateTime start;
        bool operator==(const Instance &other) const = default;
    };

    // Parses the rule once; a series without an RRULE line, or one that is malformed or absurd
    // (more often than daily, INTERVAL=0, …), is invalid and expands to nothing. Occurrences
    // fall only on days the rule names (a start that the rule does not name is not one), at most
    // one a day, so an EXDATE names the occurrence it removes by its day.
    RecurrenceExpander(const QString &recurrenceInfo, const QDateTime &seriesStart);

    static constexpr int MaxWalk = 200000;

    bool isValid() const { return m_valid; }
    // A well-formed rule that gives no occurrence at all (the sixth Monday of a month, an end
    // before the start).
    bool namesNoDay() const { return m_namesNoDay; }
    QString error() const { return m_error; }

    // Occurrences whose start lies in [from, to), in order.
    QList<Instance> instancesStartingIn(const QDateTime &from, const QDateTime &to) const;
    // The start of occurrence `index`, invalid when the series has none such (or it is excluded).
    QDateTime instanceStart(int index) const;
    // No occurrence starts after this; invalid when that is not known cheaply (no end, or a
    // COUNT on a rule that cannot jump).
    QDateTime lastStartBound() const;

private:
    struct Plan;
    // Walks the series from the start of period `period` (0 = from the series' start), handing
    // each occurrence with its index to `visit` until it returns false.
    template <typename Visit> void walk(qint64 period, Visit visit) const;
    QDateTime startOf(int index, bool unlessExcluded) const;

    std::shared_ptr<const Plan> m_plan;
    bool m_valid = false;
    bool m_namesNoDay = false;
    QString m_error;
};

} // namespace quorv::scheduler
