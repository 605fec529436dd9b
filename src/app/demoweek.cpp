#include "demoweek.h"

#include "platform/calendar/memoryeventstorage.h"

#include <QColor>

namespace quorv::app {

namespace {

using scheduler::SchedulerEvent;

struct DemoMeeting
{
    int day; // 0 = Monday
    int startHour;
    int startMinute;
    int minutes;
    int room; // 0-based, -1 for none
    const char *caption;
    const char *location;
    int label;
};

const DemoMeeting meetings[] = {
    {0, 10, 0, 90, 0, "Quarterly planning", "Boardroom", 2},
    {0, 11, 0, 60, 1, "Supplier call: packaging", "Berlin", 10},
    {0, 14, 0, 60, 2, "Hiring: backend developer", "Moscow", 3},
    {1, 9, 0, 60, 1, "Design review", "Berlin", 2},
    {1, 11, 30, 30, 0, "Budget sign-off", "Boardroom", 1},
    {1, 11, 45, 45, 0, "Legal: contract wording", "Boardroom", 7},
    {1, 15, 0, 120, 2, "Workshop: customer journeys", "Moscow", 5},
    {2, 10, 0, 60, 0, "Board meeting", "Boardroom", 1},
    {2, 13, 0, 90, -1, "Lunch with the Hamburg office", "Restaurant Alster", 4},
    {2, 16, 0, 30, 1, "One-to-one: Anna", "Berlin", 3},
    {3, 9, 0, 240, 2, "Training: new minutes template", "Moscow", 7},
    {3, 14, 0, 60, 0, "Marketing campaign kick-off", "Boardroom", 2},
    {3, 14, 30, 60, 1, "Release go/no-go", "Berlin", 1},
    {4, 10, 0, 60, 1, "Retrospective", "Berlin", 2},
    {4, 12, 0, 45, 2, "Team lunch", "Moscow", 4},
    {4, 15, 0, 60, 0, "Weekly report to management", "Boardroom", 1},
};

} // namespace

void fillDemoWeek(scheduler::MemoryEventStorage &storage, const QDate &monday)
{
    storage.clear();
    storage.setResources({{1, QStringLiteral("Boardroom"), QColor(0xB4, 0xD2, 0xF0), -1},
                          {2, QStringLiteral("Room Berlin"), QColor(0xC8, 0xE6, 0xC0), -1},
                          {3, QStringLiteral("Room Moscow"), QColor(0xF5, 0xD8, 0xB0), -1}});

    for (const DemoMeeting &meeting : meetings) {
        SchedulerEvent event;
        event.caption = QString::fromUtf8(meeting.caption);
        event.location = QString::fromUtf8(meeting.location);
        event.start = QDateTime(monday.addDays(meeting.day), QTime(meeting.startHour, meeting.startMinute));
        event.finish = event.start.addSecs(meeting.minutes * 60);
        if (meeting.room >= 0)
            event.resourceId = meeting.room + 1;
        event.labelColor = meeting.label;
        storage.createEvent(event);
    }

    SchedulerEvent standup;
    standup.caption = QStringLiteral("Stand-up");
    standup.location = QStringLiteral("Room Berlin");
    standup.start = QDateTime(monday, QTime(9, 30));
    standup.finish = standup.start.addSecs(15 * 60);
    standup.resourceId = 2;
    standup.eventType = SchedulerEvent::Pattern;
    standup.recurrenceInfo = QStringLiteral("RRULE:FREQ=WEEKLY;BYDAY=MO,TU,WE,TH,FR");
    standup.labelColor = 6;
    standup.state = SchedulerEvent::Tentative;
    storage.createEvent(standup);

    SchedulerEvent fair;
    fair.caption = QStringLiteral("Trade fair");
    fair.location = QStringLiteral("Messe Frankfurt");
    fair.start = QDateTime(monday.addDays(3), QTime(0, 0));
    fair.finish = QDateTime(monday.addDays(5), QTime(0, 0));
    fair.options = SchedulerEvent::AllDay;
    fair.state = SchedulerEvent::OutOfOffice;
    fair.labelColor = 6;
    storage.createEvent(fair);

    SchedulerEvent review;
    review.caption = QStringLiteral("Minutes review");
    review.location = QStringLiteral("Boardroom");
    review.start = QDateTime(monday.addDays(4), QTime(11, 0));
    review.finish = review.start.addSecs(30 * 60);
    review.resourceId = 1;
    review.options = SchedulerEvent::ReminderOn;
    review.reminderDate = review.start.addSecs(-10 * 60);
    storage.createEvent(review);
}

} // namespace quorv::app
