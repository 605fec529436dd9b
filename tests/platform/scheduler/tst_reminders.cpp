/*
 * Tests ReminderScheduler, which reads events from a MemoryEventStorage, and ReminderWindow, which
 * shows the scheduler's reminders. The fixture replaces the scheduler's clock with a lambda that
 * returns its now field, so tests move time by assigning now before calling dueReminders or check.
 * The tests cover when a reminder falls due and how dismiss and snooze write back to the stored
 * event. They also cover recurring series, which remind once per occurrence, and remindersChanged,
 * which is emitted only when the list changes. The window tests check its text, its buttons and a
 * language switch.
 */
#include "platform/calendar/memoryeventstorage.h"
#include "platform/calendar/reminderscheduler.h"
#include "platform/scheduler/reminderwindow.h"
#include "platform/strings/calendarstrings.h"
#include "platform/strings/stringsstore.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTreeWidget>

using quorv::scheduler::MemoryEventStorage;
using quorv::scheduler::Reminder;
using quorv::scheduler::ReminderScheduler;
using quorv::scheduler::ReminderWindow;
using quorv::scheduler::SchedulerEvent;

namespace {

QDateTime at(int day, int hour, int minute = 0)
{
    // Every test date lies in December 2026, so callers give only the day and the time.
    return QDateTime(QDate(2026, 12, day), QTime(hour, minute));
}

// Builds a one-hour event with a reminder lead of 10 minutes unless given otherwise. For example,
// a start at 10:00 falls due at 9:50.
SchedulerEvent meeting(const QString &caption, const QDateTime &start, bool reminderOn = true, int minutes = 10)
{
    SchedulerEvent event;
    event.caption = caption;
    event.start = start;
    event.finish = start.addSecs(3600);
    event.options.setFlag(SchedulerEvent::ReminderOn, reminderOn);
    event.reminderMinutesBeforeStart = minutes;
    return event;
}

// Reminders with a clock the test sets.
struct ReminderFixture
{
    MemoryEventStorage storage;
    // storage is declared before scheduler, so it is built first and destroyed last. The scheduler
    // keeps a pointer to it.
    ReminderScheduler scheduler{&storage};
    QDateTime now;

    ReminderFixture()
    {
        // The lambda reads now on every call, so a change to now takes effect at the next
        // dueReminders or check without rebuilding anything.
        scheduler.setClock([this] { return now; });
    }

    QStringList dueCaptions()
    {
        QStringList captions;
        const QList<Reminder> due = scheduler.dueReminders();
        for (const Reminder &reminder : due)
            captions << reminder.caption;
        return captions;
    }
};

} // namespace

class RemindersTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void fallsDueAtTheLeadTime_data();
    void fallsDueAtTheLeadTime();
    void dismissSwitchesTheReminderOff();
    void snoozeRemindsAgainLater();
    void seriesRemindsOncePerOccurrence();
    void checkTellsOnlyOfChanges();

    void windowShowsHowSoon_data();
    void windowShowsHowSoon();
    void windowDismissesSnoozesAndOpens();
};

void RemindersTest::fallsDueAtTheLeadTime_data()
{
    QTest::addColumn<SchedulerEvent>("event");
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<bool>("due");
    // Stand-up starts at 10:00 with a 10-minute lead, so 9:49 is too early and 9:50 is due. It
    // ends at 11:00 on the 14th. At 9:00 on the 15th, 22 hours later, it is still due; at noon on
    // the 16th, 49 hours later, it is not.
    const SchedulerEvent standup = meeting(QStringLiteral("Stand-up"), at(14, 10));
    QTest::newRow("before the lead time") << standup << at(14, 9, 49) << false;
    QTest::newRow("at the lead time") << standup << at(14, 9, 50) << true;
    QTest::newRow("while it runs") << standup << at(14, 10, 30) << true;
    QTest::newRow("ended within the day") << standup << at(15, 9, 0) << true;
    QTest::newRow("ended two days ago") << standup << at(16, 12, 0) << false;
    QTest::newRow("reminder off") << meeting(QStringLiteral("Stand-up"), at(14, 10), false) << at(14, 9, 55) << false;
    // Leads are in minutes: 1440 is one day before 8:00 on the 20th, and 20160 is fourteen days
    // before 8:00 on the 30th, which is 8:00 on the 16th.
    QTest::newRow("a day ahead") << meeting(QStringLiteral("Trip"), at(20, 8), true, 1440) << at(19, 8, 0) << true;
    QTest::newRow("two weeks ahead") << meeting(QStringLiteral("Fair"), at(30, 8), true, 20160) << at(16, 8, 0) << true;
    SchedulerEvent snoozed = standup;
    // A set reminderDate replaces the lead time. Although 10:00 is past the 9:50 lead, the
    // reminder waits until 10:05.
    snoozed.reminderDate = at(14, 10, 5);
    QTest::newRow("snoozed until later") << snoozed << at(14, 10, 0) << false;
    QTest::newRow("snooze over") << snoozed << at(14, 10, 5) << true;
}

void RemindersTest::fallsDueAtTheLeadTime()
{
    QFETCH(SchedulerEvent, event);
    QFETCH(QDateTime, now);
    QFETCH(bool, due);
    ReminderFixture fixture;
    const qint64 id = fixture.storage.createEvent(event);
    // A zero id is taken as a failed insert.
    QVERIFY(id != 0);
    fixture.now = now;
    const QList<Reminder> reminders = fixture.scheduler.dueReminders();
    QCOMPARE(reminders.size(), due ? 1 : 0);
    if (due) {
        QCOMPARE(reminders.first().eventId, id);
        QCOMPARE(reminders.first().start, event.start);
        QCOMPARE(reminders.first().caption, event.caption);
        // A single event, not part of a series, reports recurrenceIndex -1.
        QCOMPARE(reminders.first().recurrenceIndex, -1);
    }
}

void RemindersTest::dismissSwitchesTheReminderOff()
{
    ReminderFixture fixture;
    const qint64 standup = fixture.storage.createEvent(meeting(QStringLiteral("Stand-up"), at(14, 10)));
    fixture.storage.createEvent(meeting(QStringLiteral("Review"), at(14, 10, 5)));
    fixture.now = at(14, 9, 56);
    // At 9:56 both are due (leads end at 9:50 and 9:55), with Stand-up listed first.
    QCOMPARE(fixture.dueCaptions(), (QStringList{QStringLiteral("Stand-up"), QStringLiteral("Review")}));

    // Dismissing a single event clears its ReminderOn flag in storage. So at 10:30, while Stand-up
    // is still running, only Review stays due.
    QVERIFY(fixture.scheduler.dismiss(fixture.scheduler.dueReminders().first()));
    QVERIFY(!fixture.storage.event(standup).isReminderOn());
    fixture.now = at(14, 10, 30);
    QCOMPARE(fixture.dueCaptions(), QStringList{QStringLiteral("Review")});
}

void RemindersTest::snoozeRemindsAgainLater()
{
    ReminderFixture fixture;
    const qint64 id = fixture.storage.createEvent(meeting(QStringLiteral("Stand-up"), at(14, 10)));
    fixture.now = at(14, 9, 52);
    // Snoozing 5 minutes from 9:52 stores reminderDate 9:57 and keeps the reminder on. The
    // returning reminder then reports 9:57 as dueAt.
    QVERIFY(fixture.scheduler.snooze(fixture.scheduler.dueReminders().first(), 5));
    QCOMPARE(fixture.storage.event(id).reminderDate, at(14, 9, 57));
    QVERIFY(fixture.storage.event(id).isReminderOn());
    fixture.now = at(14, 9, 56);
    QVERIFY(fixture.dueCaptions().isEmpty());
    fixture.now = at(14, 9, 57);
    QCOMPARE(fixture.dueCaptions(), QStringList{QStringLiteral("Stand-up")});
    QCOMPARE(fixture.scheduler.dueReminders().first().dueAt, at(14, 9, 57));
}

void RemindersTest::seriesRemindsOncePerOccurrence()
{
    ReminderFixture fixture;
    SchedulerEvent daily = meeting(QStringLiteral("Daily"), at(1, 10));
    daily.eventType = SchedulerEvent::Pattern;
    daily.recurrenceInfo = QStringLiteral("RRULE:FREQ=DAILY;COUNT=10");
    const qint64 id = fixture.storage.createEvent(daily);
    QVERIFY(id != 0);

    // Of the occurrences not yet reminded only the latest is shown.
    fixture.now = at(3, 9, 55);
    // The series starts on 1 December at 10:00. By 9:55 on the 3rd the occurrences of the 1st, 2nd
    // and 3rd have all passed their 9:50 lead, but only the newest, index 2 counting from zero, is
    // returned.
    QList<Reminder> due = fixture.scheduler.dueReminders();
    QCOMPARE(due.size(), 1);
    QCOMPARE(due.first().eventId, id);
    QCOMPARE(due.first().start, at(3, 10));
    QCOMPARE(due.first().recurrenceIndex, 2);

    // Dismissed, the series reminds again before its next occurrence.
    QVERIFY(fixture.scheduler.dismiss(due.first()));
    // For a series, dismiss keeps the flag on so that later occurrences still remind. The next one
    // falls due at 9:50 on the 4th as index 3.
    QVERIFY(fixture.storage.event(id).isReminderOn());
    fixture.now = at(4, 9, 49);
    QVERIFY(fixture.scheduler.dueReminders().isEmpty());
    fixture.now = at(4, 9, 50);
    due = fixture.scheduler.dueReminders();
    QCOMPARE(due.size(), 1);
    QCOMPARE(due.first().recurrenceIndex, 3);

    // Snoozed, the same occurrence comes back.
    QVERIFY(fixture.scheduler.snooze(due.first(), 15));
    fixture.now = at(4, 10, 4);
    QVERIFY(fixture.scheduler.dueReminders().isEmpty());
    fixture.now = at(4, 10, 5);
    QCOMPARE(fixture.scheduler.dueReminders().value(0).recurrenceIndex, 3);

    // Dismissing the last occurrence switches the series' reminder off.
    fixture.now = at(10, 9, 55);
    due = fixture.scheduler.dueReminders();
    // COUNT=10 from the 1st makes the 10th day index 9, the last occurrence, so dismissing it
    // turns the series' reminder off.
    QCOMPARE(due.value(0).recurrenceIndex, 9);
    QVERIFY(fixture.scheduler.dismiss(due.first()));
    QVERIFY(!fixture.storage.event(id).isReminderOn());
}

void RemindersTest::checkTellsOnlyOfChanges()
{
    ReminderFixture fixture;
    fixture.storage.createEvent(meeting(QStringLiteral("Stand-up"), at(14, 10)));
    QSignalSpy spy(&fixture.scheduler, &ReminderScheduler::remindersChanged);
    fixture.now = at(14, 9, 0);
    // At 9:00 nothing is due and the empty list is unchanged, so no signal is sent.
    fixture.scheduler.check();
    QCOMPARE(spy.count(), 0);
    fixture.now = at(14, 9, 50);
    fixture.scheduler.check();
    // A second check with the same due list emits nothing more, so the count stays at one.
    fixture.scheduler.check();
    QCOMPARE(spy.count(), 1);
    QCOMPARE(fixture.scheduler.currentReminders().size(), 1);

    // Once running, a dismissal is noticed through the storage without waiting for the timer.
    fixture.scheduler.start(60 * 60 * 1000);
    QVERIFY(fixture.scheduler.dismiss(fixture.scheduler.currentReminders().first()));
    QTRY_COMPARE(spy.count(), 2);
    // The signal's first argument carries the new list, which is empty after the dismissal.
    QVERIFY(spy.last().at(0).value<QList<Reminder>>().isEmpty());
}

void RemindersTest::windowShowsHowSoon_data()
{
    QTest::addColumn<int>("secondsAhead");
    QTest::addColumn<QString>("shown");
    // The expected texts show the rounding: 30 seconds ahead reads as 1 minute, 90 minutes as 1
    // hour, and a start 20 seconds ago as 0 minutes overdue.
    QTest::newRow("half a minute") << 30 << "1 minute";
    QTest::newRow("ten minutes") << 600 << "10 minutes";
    QTest::newRow("ninety minutes") << 5400 << "1 hour";
    QTest::newRow("two days") << 2 * 86400 << "2 days";
    QTest::newRow("three weeks") << 21 * 86400 << "3 weeks";
    QTest::newRow("started ten minutes ago") << -600 << "10 minutes overdue";
    QTest::newRow("started just now") << -20 << "0 minutes overdue";
}

void RemindersTest::windowShowsHowSoon()
{
    QFETCH(int, secondsAhead);
    QFETCH(QString, shown);
    quorv::strings::StringsStore strings;
    quorv::strings::registerCalendarStrings(strings);
    ReminderFixture fixture;
    ReminderWindow window(&fixture.scheduler, &strings);
    // dueInText takes the event start first and the current time second.
    QCOMPARE(window.dueInText(at(14, 10).addSecs(secondsAhead), at(14, 10)), shown);
}

void RemindersTest::windowDismissesSnoozesAndOpens()
{
    quorv::strings::StringsStore strings;
    quorv::strings::registerCalendarStrings(strings);
    ReminderFixture fixture;
    const qint64 standup = fixture.storage.createEvent(meeting(QStringLiteral("Stand-up"), at(14, 10)));
    const qint64 review = fixture.storage.createEvent(meeting(QStringLiteral("Review"), at(14, 10, 5)));
    fixture.storage.createEvent(meeting(QStringLiteral("Lunch"), at(14, 12)));
    ReminderWindow window(&fixture.scheduler, &strings);
    auto *list = window.findChild<QTreeWidget *>(QStringLiteral("reminders"));
    const auto button = [&](const char *name) { return window.findChild<QPushButton *>(QString::fromLatin1(name)); };

    // At 9:58 Stand-up (due 9:50) and Review (due 9:55) are due, but Lunch (due 11:50) is not. The
    // check opens the window by itself, and Review's row shows 10:05 minus 9:58, that is 7
    // minutes.
    fixture.now = at(14, 9, 58);
    fixture.scheduler.check();
    QVERIFY(window.isVisible());
    QCOMPARE(window.windowTitle(), QStringLiteral("2 Reminders"));
    QCOMPARE(list->topLevelItemCount(), 2);
    QCOMPARE(list->topLevelItem(0)->text(0), QStringLiteral("Stand-up"));
    QCOMPARE(list->topLevelItem(1)->text(1), QStringLiteral("7 minutes"));
    QCOMPARE(window.findChild<QLabel *>(QStringLiteral("caption"))->text(), QStringLiteral("Stand-up"));

    QSignalSpy open(&window, &ReminderWindow::openRequested);
    button("openItem")->click();
    QCOMPARE(open.count(), 1);
    QCOMPARE(open.first().at(0).value<Reminder>().eventId, standup);

    // Snoozing the chosen reminder by 10 minutes leaves the other one in the window.
    auto *snoozeTime = window.findChild<QComboBox *>(QStringLiteral("snoozeTime"));
    // The snooze choice starts at 5 minutes. Choosing 10 from 9:58 stores 10:08 on the selected
    // Stand-up.
    QCOMPARE(snoozeTime->currentData().toInt(), 5);
    snoozeTime->setCurrentIndex(snoozeTime->findData(10));
    button("snooze")->click();
    QCOMPARE(fixture.storage.event(standup).reminderDate, at(14, 10, 8));
    QCOMPARE(window.windowTitle(), QStringLiteral("1 Reminder"));
    QCOMPARE(window.reminders().value(0).eventId, review);

    // Dismiss acts on the one remaining reminder, Review. With the list empty, the window hides.
    button("dismiss")->click();
    QVERIFY(!fixture.storage.event(review).isReminderOn());
    QVERIFY(!window.isVisible());

    // The snoozed one returns; Dismiss All ends it.
    fixture.now = at(14, 10, 8);
    fixture.scheduler.check();
    QVERIFY(window.isVisible());
    button("dismissAll")->click();
    QVERIFY(!fixture.storage.event(standup).isReminderOn());
    QVERIFY(!window.isVisible());

    // A language switch reaches the open window.
    strings.setOverride(QStringLiteral("scxrDismissButton"), QStringLiteral("&Schließen"));
    QCOMPARE(button("dismiss")->text(), QStringLiteral("&Schließen"));
}

QTEST_MAIN(RemindersTest)
#include "tst_reminders.moc"
