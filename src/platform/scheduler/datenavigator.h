#pragma once

#include "platform/scheduler/datenavigatorlayout.h"
#include "platform/scheduler/datenavigatorselection.h"
#include "platform/calendar/eventstorage.h"
#include "platform/calendar/holidays.h"

#include <QDate>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QTimer>
#include <QWidget>

#include <functional>

namespace quorv::scheduler {

// The date navigator: two rows of months, as many columns as fit, weeks beginning on Monday. Today
// is framed, days with events are bold, holidays of the shown locations are drawn in colour (with
// their names as a tool tip). Click, drag and Ctrl+click choose the days the views show; the arrows
// in the titles and the mouse wheel scroll by a month.
class DateNavigator : public QWidget
{
    Q_OBJECT

public:
    // The days between `from` and `to` (inclusive) that have at least one event.
    using EventDaysProvider = std::function<QSet<QDate>(QDate from, QDate to)>;

    explicit DateNavigator(QWidget *parent = nullptr);

    void setEventDaysProvider(EventDaysProvider provider);
    // Takes the days with events from the storage and reads them again whenever its events change.
    void setEventStorage(EventStorage *storage);
    // Redraws whenever the shown locations change.
    void setHolidays(Holidays *holidays);
    // The day drawn as today; a null date follows the system's date.
    void setToday(QDate today);
    QDate today() const;

    QDate firstMonth() const { return m_firstMonth; }
    void setFirstMonth(QDate month);
    void scrollMonths(int months);

    QList<QDate> selectedDates() const { return m_selection.dates(); }
    // Sets the chosen days without the selectionChanged() notification, scrolling them into view.
    void setSelectedDates(const QList<QDate> &dates);

    // The geometry of what is drawn now, for hit tests.
    DateNavigatorLayout currentLayout() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

public Q_SLOTS:
    // Reads again, now, which days have events.
    void refreshEventDays();
    // The events changed: the days are read again once control returns to the event loop, and
    // not at all while the navigator is hidden (until it is shown), so a burst of changes or a
    // hidden navigator costs no queries.
    void eventDaysChanged();

Q_SIGNALS:
    // The user chose other days.
    void selectionChanged(const QList<QDate> &dates);
    void firstMonthChanged(QDate month);

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    DateNavigatorMetrics metrics() const;
    void paintMonth(QPainter &painter, const DateNavigatorLayout &layout, int index) const;
    void paintArrow(QPainter &painter, const QRect &rect, bool forward) const;
    void ensureVisible(QDate date);

    QDate m_firstMonth;
    QDate m_today;
    DateNavigatorSelection m_selection;
    QList<QDate> m_selectionAtPress;
    EventDaysProvider m_eventDaysProvider;
    QSet<QDate> m_eventDays;
    bool m_eventDaysStale = false;
    QTimer m_eventDaysTimer;
    QPointer<Holidays> m_holidays;
    QPointer<EventStorage> m_storage;
};

} // namespace quorv::scheduler
