/*
 * Turns stored occurrences into due reminders, and writes a dismiss or snooze back as a change of
 * the stored event. check() recomputes the list with dueReminders(). It runs on each tick of the
 * periodic timer, and on a zero-delay single-shot timer that storage signals restart once start()
 * has connected them. It emits only when the list differs from m_current.
 */
#include "platform/calendar/reminderscheduler.h"

#include "platform/calendar/eventstorage.h"

#include <QHash>

#include <algorithm>

namespace quorv::scheduler {

namespace {

// The start less the lead time, with a negative lead counting as none: a 10:00 start with a
// 15-minute lead gives 09:45.
QDateTime reminderTime(const Occurrence &occurrence)
{
    return occurrence.start().addSecs(-60LL * std::max(0, occurrence.event().reminderMinutesBeforeStart));
}

} // namespace

ReminderScheduler::ReminderScheduler(EventStorage *storage, QObject *parent)
    : QObject(parent), m_storage(storage), m_clock([] { return QDateTime::currentDateTime(); })
{
    connect(&m_timer, &QTimer::timeout, this, &ReminderScheduler::check);
    m_afterChanges.setSingleShot(true);
    m_afterChanges.setInterval(0);
    connect(&m_afterChanges, &QTimer::timeout, this, &ReminderScheduler::check);
}

void ReminderScheduler::setClock(Clock clock)
{
    m_clock = clock ? std::move(clock) : Clock([] { return QDateTime::currentDateTime(); });
}

QDateTime ReminderScheduler::now() const
{
    return m_clock();
}

QList<Reminder> ReminderScheduler::dueReminders() const
{
    QList<Reminder> due;
    if (!m_storage)
        return due;
    const QDateTime current = now();
    // At Monday 12:00 this asks for occurrences from Sunday 12:00 to the Monday two weeks on, at
    // 12:00:01.
    const QList<Occurrence> candidates =
        m_storage->occurrencesInRange(current.addDays(-lookBackDays), current.addDays(longestLeadDays).addSecs(1));
    // A series shows only its latest due occurrence.
    QHash<qint64, Reminder> latestOfSeries;
    for (const Occurrence &occurrence : candidates) {
        const SchedulerEvent &event = occurrence.event();
        if (!event.isReminderOn() || !occurrence.start().isValid())
            continue;
        const QDateTime leadTime = reminderTime(occurrence);
        // A reminder is held back until its lead time and any reminder date set by a snooze or a
        // dismiss have both passed.
        if (leadTime > current || (event.reminderDate.isValid() && event.reminderDate > current))
            continue;
        // Once both have passed, the later one is when it fell due: a 09:45 lead time and a snooze
        // to 10:05 give 10:05.
        const QDateTime dueAt = std::max(leadTime, event.reminderDate.isValid() ? event.reminderDate : leadTime);
        const Reminder reminder = reminderFor(occurrence, dueAt);
        if (!occurrence.isGenerated()) {
            due.append(reminder);
            continue;
        }
        // Of a series' due occurrences, the one that starts latest wins: if yesterday's and
        // today's 10:00 are both due, only today's is kept.
        auto latest = latestOfSeries.find(occurrence.eventId());
        if (latest == latestOfSeries.end())
            latestOfSeries.insert(occurrence.eventId(), reminder);
        else if (latest->start < reminder.start)
            *latest = reminder;
    }
    due.append(latestOfSeries.values());
    // The hash gives its values in no set order. Sorting by due time, then by id, keeps an
    // unchanged set of reminders equal for check().
    std::sort(due.begin(), due.end(), [](const Reminder &a, const Reminder &b) {
        return a.dueAt != b.dueAt ? a.dueAt < b.dueAt : a.eventId < b.eventId;
    });
    return due;
}

bool ReminderScheduler::dismiss(const Reminder &reminder)
{
    if (!m_storage)
        return false;
    SchedulerEvent event = m_storage->event(reminder.eventId);
    if (event.id == 0)
        return false;
    // recurrenceIndex is 0 or more only for a generated occurrence (see reminderFor), so any other
    // reminder is switched off below.
    if (event.isPattern() && reminder.recurrenceIndex >= 0) {
        const QDateTime next = nextReminderOfSeries(event.id, reminder.recurrenceIndex, reminder.start);
        // Moving the date on to the next occurrence's reminder keeps the series quiet until then.
        // With no later occurrence within 367 days, the reminder is switched off.
        if (next.isValid())
            event.reminderDate = next;
        else
            event.options.setFlag(SchedulerEvent::ReminderOn, false);
    } else {
        event.options.setFlag(SchedulerEvent::ReminderOn, false);
    }
    return m_storage->changeEvent(event);
}

bool ReminderScheduler::snooze(const Reminder &reminder, int minutes)
{
    if (!m_storage)
        return false;
    SchedulerEvent event = m_storage->event(reminder.eventId);
    if (event.id == 0)
        return false;
    // Minutes below 1 count as 1: snooze(r, 0) sets now plus 60 seconds. Until then, the reminder
    // date holds the event back in dueReminders().
    event.reminderDate = now().addSecs(60LL * std::max(1, minutes));
    return m_storage->changeEvent(event);
}

void ReminderScheduler::start(int intervalMs)
{
    if (m_storage) {
        // A burst of changes (a drag, a reload) is looked at once, when control returns to the event loop.
        const auto checkSoon = [this] { m_afterChanges.start(); };
        // Earlier connections are dropped first, so a second start() does not connect each signal
        // twice.
        disconnect(m_storage, nullptr, this, nullptr);
        for (auto notification :
             {&EventStorage::eventCreated, &EventStorage::eventChanged, &EventStorage::eventDeleted})
            connect(m_storage, notification, this, checkSoon);
        connect(m_storage, &EventStorage::reset, this, checkSoon);
    }
    // Checks run at least a second apart. The immediate check reports the present state at once.
    m_timer.start(std::max(1000, intervalMs));
    check();
}

void ReminderScheduler::stop()
{
    m_timer.stop();
    m_afterChanges.stop();
    if (m_storage)
        disconnect(m_storage, nullptr, this, nullptr);
}

void ReminderScheduler::check()
{
    const QList<Reminder> due = dueReminders();
    if (due == m_current)
        return;
    m_current = due;
    Q_EMIT remindersChanged(m_current);
}

Reminder ReminderScheduler::reminderFor(const Occurrence &occurrence, const QDateTime &dueAt)
{
    Reminder reminder;
    reminder.eventId = occurrence.eventId();
    reminder.recurrenceIndex = occurrence.isGenerated() ? occurrence.recurrenceIndex() : -1;
    reminder.start = occurrence.start();
    reminder.finish = occurrence.finish();
    reminder.caption = occurrence.caption();
    reminder.location = occurrence.location();
    reminder.dueAt = dueAt;
    return reminder;
}

QDateTime ReminderScheduler::nextReminderOfSeries(qint64 seriesId, int afterIndex, const QDateTime &after) const
{
    // Widening windows: a daily or weekly series is answered by the first, a yearly one by the last.
    for (const int days : {1, 8, 32, 367}) {
        // Asking from one second after this occurrence's start leaves that occurrence out, and
        // only a higher index of the same series counts.
        const QList<Occurrence> occurrences = m_storage->occurrencesInRange(after.addSecs(1), after.addDays(days));
        for (const Occurrence &occurrence : occurrences) {
            if (occurrence.isGenerated() && occurrence.eventId() == seriesId &&
                occurrence.recurrenceIndex() > afterIndex)
                return reminderTime(occurrence);
        }
    }
    return {};
}

} // namespace quorv::scheduler
