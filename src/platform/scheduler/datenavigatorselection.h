#pragma once

#include <QDate>
#include <QList>

namespace quorv::scheduler {

// The days chosen in the date navigator, as the mouse chooses them: a click chooses one day, a drag
// the run of days from where it began, Ctrl+click adds or removes a day and Ctrl+drag adds a run.
// The choice is never empty once a day was chosen, and never longer than `maximumDays`.
class DateNavigatorSelection
{
public:
    static constexpr int maximumDays = 42;

    QList<QDate> dates() const { return m_dates; }
    void setDates(const QList<QDate> &dates);

    void press(QDate date, bool addToChoice);
    void dragTo(QDate date);
    void release() { m_dragging = false; }
    bool isDragging() const { return m_dragging; }

private:
    static QList<QDate> normalized(QList<QDate> dates);

    QList<QDate> m_dates;
    QList<QDate> m_before; // the choice a Ctrl+drag adds to
    QDate m_anchor;
    QDate m_lastDragged;
    bool m_dragging = false;
    bool m_adding = false;
};

} // namespace quorv::scheduler
