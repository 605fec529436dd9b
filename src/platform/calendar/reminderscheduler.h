#pragma once

#include "platform/calendar/eventstorage.h"
#include "platform/calendar/reminder.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <functional>

namespace quorv::scheduler {

// Decides which reminders are due, from the storage and a clock that tests can replace.
//
// An event's reminder (option ReminderOn) falls due at its start less its lead time, and not
// before its reminder date when one is set. Snoozing sets the reminder date to now plus the
// chosen minutes; dismissing switches a single event's reminder off, and moves a series'
// reminder date on to its next occurrence's reminder, so each occurrence reminds once. Of a
// series only its latest due occurrence is shown. Both go through the storage.
//
// Reminders are looked for among events that ended at most a day ago and start at most two
// weeks (the longest lead time offered) ahead.
class ReminderScheduler : public QObject
{
    Q_OBJECT

public:
    using Clock = std::function<QDateTime()>;

    static constexpr int lookBackDays = 1;
    static constexpr int longestLeadDays = 14;

    explicit ReminderScheduler(EventStorage *storage, QObject *parent = nullptr);

    void setClock(Clock clock);
    QDateTime now() const;

    // The reminders due now, by due time.
    QList<Reminder> dueReminders() const;
    // The reminders found by the last check().
    QList<Reminder> currentReminders() const { return m_current; }

    bool dismiss(const Reminder &reminder);
    bool snooze(const Reminder &reminder, int minutes);
    // Checks every `intervalMs` milliseconds, and soon after the events change.
    void start(int intervalMs = 15000);
    void stop();

public Q_SLOTS:
    // Looks for due reminders; emits remindersChanged() when the list differs from the last one.
    void check();

Q_SIGNALS:
    void remindersChanged(const QList<Reminder> &due);

private:
    static Reminder reminderFor(const Occurrence &occurrence, const QDateTime &dueAt);
    QDateTime nextReminderOfSeries(qint64 seriesId, int afterIndex, const QDateTime &after) const;

    QPointer<EventStorage> m_storage;
    Clock m_clock;
    QTimer m_timer;
    QTimer m_afterChanges;
    QList<Reminder> m_current;
};

} // namespace quorv::scheduler
