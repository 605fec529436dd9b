#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

namespace quorv::scheduler {

// Expands a series' stored rule (RRULE plus EXDATE lines, see RecurrencePattern) into the
// occurrences that start inside a range, with libical. The work follows the range, not the
// series: a daily series of a million occurrences, or one without end, costs only the
// occurrences asked for, because the expansion jumps to the range instead of walking there.
//
// An occurrence's index is its position in the series (0 = the first), counting occurrences
// removed by EXDATE too, so an index names the same occurrence however the range is chosen.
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
    // (FREQ=SECONDLY, INTERVAL=0, …), is invalid and expands to nothing.
    RecurrenceExpander(const QString &recurrenceInfo, const QDateTime &seriesStart);

    bool isValid() const { return m_valid; }
    QString error() const { return m_error; }

    // Occurrences whose start lies in [from, to), in order.
    QList<Instance> instancesStartingIn(const QDateTime &from, const QDateTime &to) const;
    // The start of occurrence `index`, invalid when the series has none such (or it is excluded).
    QDateTime instanceStart(int index) const;

private:
    QString m_rule;
    QList<QDateTime> m_exceptions;
    QDateTime m_seriesStart;
    bool m_valid = false;
    QString m_error;
};

} // namespace quorv::scheduler
