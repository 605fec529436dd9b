/*
 * Converts between the scheduler's meeting record and the iCalendar event record, in both
 * directions. calendarEventOf builds an event for export and parses the meeting's stored
 * recurrence text into a rule, exception dates and a zone. meetingOf composes that text again from
 * an imported event. addDeletedOccurrence adds a skipped occurrence to the exception dates of an
 * event that calendarEventOf built. Busy states map one to one both ways, with Busy as the
 * fallback.
 */
#include "exchangeevent.h"

#include "platform/calendar/recurrencetext.h"

namespace quorv::meetings {

using ical::BusyStatus;
using scheduler::SchedulerEvent;

namespace {

BusyStatus busyStatusOf(SchedulerEvent::BusyState state)
{
    switch (state) {
    case SchedulerEvent::Free:
        return BusyStatus::Free;
    case SchedulerEvent::Tentative:
        return BusyStatus::Tentative;
    case SchedulerEvent::Busy:
        return BusyStatus::Busy;
    case SchedulerEvent::OutOfOffice:
        return BusyStatus::OutOfOffice;
    }
    // Reached only for a value outside the four listed states.
    return BusyStatus::Busy;
}

SchedulerEvent::BusyState stateOf(std::optional<BusyStatus> status)
{
    // An event that carries no busy status is read as Busy.
    switch (status.value_or(BusyStatus::Busy)) {
    case BusyStatus::Free:
        return SchedulerEvent::Free;
    case BusyStatus::Tentative:
        return SchedulerEvent::Tentative;
    case BusyStatus::Busy:
        return SchedulerEvent::Busy;
    case BusyStatus::OutOfOffice:
        return SchedulerEvent::OutOfOffice;
    }
    return SchedulerEvent::Busy;
}

} // namespace

ical::CalendarEvent calendarEventOf(const SchedulerEvent &meeting, const QString &room)
{
    ical::CalendarEvent event;
    event.summary = meeting.caption;
    event.description = meeting.message;
    event.location = meeting.location;
    event.allDay = meeting.isAllDay();
    event.start = meeting.start;
    event.end = meeting.shownFinish();
    if (meeting.isPattern()) {
        const auto recurrence = scheduler::RecurrenceText::parse(meeting.recurrenceInfo);
        event.recurrenceRule = recurrence.rule;
        event.exceptionDates = recurrence.exceptionDates;
        // Only a timed series whose stored zone is valid carries a zone name; all-day series and
        // single meetings carry none.
        if (!event.allDay && recurrence.zone().isValid())
            event.timeZone = recurrence.timeZone;
    }
    event.busyStatus = busyStatusOf(meeting.state);
    event.label = meeting.labelColor;
    if (!room.isEmpty())
        event.resources << room;
    if (meeting.isReminderOn())
        event.alarmMinutesBeforeStart = qMax(0, meeting.reminderMinutesBeforeStart);
    return event;
}

void addDeletedOccurrence(ical::CalendarEvent *event, const QDateTime &localStart)
{
    // An empty zone name passes a default-constructed QTimeZone to the conversion.
    const QTimeZone zone = event->timeZone.isEmpty() ? QTimeZone() : QTimeZone(event->timeZone);
    const QDateTime gap = scheduler::RecurrenceText::toZoneTime(localStart, zone);
    // A start that is already listed is not added again, so deleting the same occurrence twice
    // leaves one exception date.
    if (!event->exceptionDates.contains(gap))
        event->exceptionDates << gap;
}

SchedulerEvent meetingOf(const ical::CalendarEvent &event)
{
    SchedulerEvent meeting;
    meeting.caption = event.summary;
    meeting.location = event.location;
    meeting.message = event.description;
    meeting.start = event.start;
    meeting.finish = event.end;
    const scheduler::RecurrenceText recurrence{event.timeZone, event.recurrenceRule, event.exceptionDates, false};
    // The type follows the rule alone: an event with exception dates but no rule becomes a Single
    // meeting.
    meeting.eventType = recurrence.rule.isEmpty() ? SchedulerEvent::Single : SchedulerEvent::Pattern;
    meeting.recurrenceInfo = recurrence.compose(event.allDay, event.start);
    if (event.allDay)
        meeting.options |= SchedulerEvent::AllDay;
    meeting.state = stateOf(event.busyStatus);
    // An event without a label gets colour 0.
    meeting.labelColor = event.label.value_or(0);
    if (event.alarmMinutesBeforeStart) {
        meeting.options |= SchedulerEvent::ReminderOn;
        meeting.reminderMinutesBeforeStart = *event.alarmMinutesBeforeStart;
        // For a start at 10:00 and a 15-minute alarm, the reminder date is 09:45; the qint64 cast
        // keeps the multiplication out of int range.
        meeting.reminderDate = event.start.addSecs(-60 * qint64(*event.alarmMinutesBeforeStart));
    }
    return meeting;
}

} // namespace quorv::meetings
