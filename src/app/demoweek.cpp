/*
 * Fills an in-memory event store with one fixed week that starts on the given Monday. It adds
 * three rooms as resources, then the table of one-off meetings, then a weekday stand-up series, a
 * two-day all-day fair and a meeting with a reminder. Every caption, location and room name is
 * looked up by text identity, so the week shows in the interface language.
 */
#include "demoweek.h"

#include "i18n/programtexts.h"
#include "platform/calendar/memoryeventstorage.h"

#include <QColor>

namespace quorv::app {

namespace {

using scheduler::SchedulerEvent;

// One row of the fixed week; its times are wall-clock times on the day counted from Monday.
struct DemoMeeting
{
    int day; // 0 = Monday
    int startHour;
    int startMinute;
    int minutes;
    int room; // 0-based, -1 for none
    const char *caption; // identities of the texts, so that the week speaks the interface language
    const char *location;
    // Label colour index, copied into the event's labelColor.
    int label;
};

const DemoMeeting meetings[] = {
    {0, 10, 0, 90, 0, "cliDemoQuarterlyPlanning", "cliDemoBoardroom", 2},
    {0, 11, 0, 60, 1, "cliDemoSupplierCall", "cliDemoBerlin", 10},
    {0, 14, 0, 60, 2, "cliDemoHiring", "cliDemoMoscow", 3},
    {1, 9, 0, 60, 1, "cliDemoDesignReview", "cliDemoBerlin", 2},
    {1, 11, 30, 30, 0, "cliDemoBudgetSignOff", "cliDemoBoardroom", 1},
    {1, 11, 45, 45, 0, "cliDemoLegal", "cliDemoBoardroom", 7},
    {1, 15, 0, 120, 2, "cliDemoWorkshop", "cliDemoMoscow", 5},
    {2, 10, 0, 60, 0, "cliDemoBoardMeeting", "cliDemoBoardroom", 1},
    {2, 13, 0, 90, -1, "cliDemoLunchHamburg", "cliDemoRestaurantAlster", 4},
    {2, 16, 0, 30, 1, "cliDemoOneToOne", "cliDemoBerlin", 3},
    {3, 9, 0, 240, 2, "cliDemoTraining", "cliDemoMoscow", 7},
    {3, 14, 0, 60, 0, "cliDemoCampaignKickOff", "cliDemoBoardroom", 2},
    {3, 14, 30, 60, 1, "cliDemoGoNoGo", "cliDemoBerlin", 1},
    {4, 10, 0, 60, 1, "cliDemoRetrospective", "cliDemoBerlin", 2},
    {4, 12, 0, 45, 2, "cliDemoTeamLunch", "cliDemoMoscow", 4},
    {4, 15, 0, 60, 0, "cliDemoWeeklyReport", "cliDemoBoardroom", 1},
};

} // namespace

void fillDemoWeek(scheduler::MemoryEventStorage &storage, const QDate &monday)
{
    // Clearing first means that a second fill leaves one week, not two copies.
    storage.clear();
    storage.setResources({{1, i18n::text(QStringLiteral("cliDemoBoardroom")), QColor(0xB4, 0xD2, 0xF0), -1},
                          {2, i18n::text(QStringLiteral("cliDemoRoomBerlin")), QColor(0xC8, 0xE6, 0xC0), -1},
                          {3, i18n::text(QStringLiteral("cliDemoRoomMoscow")), QColor(0xF5, 0xD8, 0xB0), -1}});

    for (const DemoMeeting &meeting : meetings) {
        SchedulerEvent event;
        event.caption = i18n::text(QString::fromLatin1(meeting.caption));
        event.location = i18n::text(QString::fromLatin1(meeting.location));
        event.start = QDateTime(monday.addDays(meeting.day), QTime(meeting.startHour, meeting.startMinute));
        // Example: 90 minutes is 5400 seconds, so Monday's planning runs from 10:00 to 11:30.
        event.finish = event.start.addSecs(meeting.minutes * 60);
        // Room index 0..2 becomes resource id 1..3, matching the resources set above, and the
        // Hamburg lunch (room -1) gets no resourceId. Example: Tuesday's budget sign-off (11:30,
        // 30 min) and legal meeting (11:45, 45 min) both land on resource 1 and overlap from 11:45
        // to 12:00.
        if (meeting.room >= 0)
            event.resourceId = meeting.room + 1;
        event.labelColor = meeting.label;
        storage.createEvent(event);
    }

    SchedulerEvent standup;
    standup.caption = i18n::text(QStringLiteral("cliDemoStandUp"));
    standup.location = i18n::text(QStringLiteral("cliDemoRoomBerlin"));
    standup.start = QDateTime(monday, QTime(9, 30));
    standup.finish = standup.start.addSecs(15 * 60);
    standup.resourceId = 2;
    standup.eventType = SchedulerEvent::Pattern;
    // The stand-up is stored once, on Monday from 9:30 to 9:45 in resource 2, and the rule repeats
    // it every weekday; on Tuesday it falls inside the 9:00 to 10:00 design review in the same
    // room.
    standup.recurrenceInfo = QStringLiteral("RRULE:FREQ=WEEKLY;BYDAY=MO,TU,WE,TH,FR");
    standup.labelColor = 6;
    standup.state = SchedulerEvent::Tentative;
    storage.createEvent(standup);

    SchedulerEvent fair;
    fair.caption = i18n::text(QStringLiteral("cliDemoTradeFair"));
    fair.location = i18n::text(QStringLiteral("cliDemoMesseFrankfurt"));
    fair.start = QDateTime(monday.addDays(3), QTime(0, 0));
    // Thursday 00:00 to Saturday 00:00 covers Thursday and Friday; the fair has no resource.
    fair.finish = QDateTime(monday.addDays(5), QTime(0, 0));
    fair.options = SchedulerEvent::AllDay;
    fair.state = SchedulerEvent::OutOfOffice;
    fair.labelColor = 6;
    storage.createEvent(fair);

    SchedulerEvent review;
    review.caption = i18n::text(QStringLiteral("cliDemoMinutesReview"));
    review.location = i18n::text(QStringLiteral("cliDemoBoardroom"));
    review.start = QDateTime(monday.addDays(4), QTime(11, 0));
    review.finish = review.start.addSecs(30 * 60);
    review.resourceId = 1;
    review.options = SchedulerEvent::ReminderOn;
    // The reminder is due ten minutes ahead, at Friday 10:50.
    review.reminderDate = review.start.addSecs(-10 * 60);
    storage.createEvent(review);
}

} // namespace quorv::app
