/*
 * Converts between a MEETING row and a calendar event, in both directions, for export and import.
 * Two local helpers map the stored state to a busy status and back. Recurrence travels as
 * RecurrenceInfo text in the row and as a rule plus exception dates in the event.
 */
#include "meetingevent.h"

#include "recurrenceinfo.h"

namespace quorv::meetings {

using ical::BusyStatus;

namespace {

// A null state, or a number outside the four known states, gives no busy status at all.
std::optional<BusyStatus> busyStatusOf(const QVariant &state)
{
    if (state.isNull())
        return std::nullopt;
    switch (state.toInt()) {
    case FreeState: return BusyStatus::Free;
    case TentativeState: return BusyStatus::Tentative;
    case BusyState: return BusyStatus::Busy;
    case OutOfOfficeState: return BusyStatus::OutOfOffice;
    default: return std::nullopt;
    }
}

// An event without a busy status is stored as busy. The return after the switch covers a value
// outside the enumeration.
int stateOf(std::optional<BusyStatus> status)
{
    switch (status.value_or(BusyStatus::Busy)) {
    case BusyStatus::Free: return FreeState;
    case BusyStatus::Tentative: return TentativeState;
    case BusyStatus::Busy: return BusyState;
    case BusyStatus::OutOfOffice: return OutOfOfficeState;
    }
    return BusyState;
}

} // namespace

ical::CalendarEvent eventFromMeeting(const MeetingRecord &meeting, const QString &room)
{
    ical::CalendarEvent event;
    const int options = meeting.options.toInt();
    event.summary = meeting.subject;
    event.description = meeting.description;
    event.location = meeting.address;
    event.allDay = options & AllDayOption;
    event.start = meeting.start;
    // The end is never before the start. A missing finish, or one earlier than the start, gives a
    // zero-length event: a start at 10:00 with a finish at 09:00 ends at 10:00.
    event.end = meeting.finish.isValid() && meeting.finish >= meeting.start ? meeting.finish : meeting.start;
    // Only a pattern row carries the rule and its exceptions. Occurrence rows export without them.
    if (meeting.eventType.toInt() == RecurrencePattern) {
        const RecurrenceInfo recurrence = RecurrenceInfo::fromText(meeting.recurrenceInfo);
        event.recurrenceRule = recurrence.rule;
        event.exceptionDates = recurrence.exceptionDates;
    }
    event.busyStatus = busyStatusOf(meeting.state);
    if (!meeting.labelColor.isNull())
        event.label = meeting.labelColor.toInt();
    if (!room.isEmpty())
        event.resources << room;
    // A reminder is exported only with the option bit set. A null lead time gives
    // defaultReminderMinutes, and a negative one is raised to 0: -5 gives 0.
    if (options & ReminderOption)
        event.alarmMinutesBeforeStart = meeting.reminderMinutesBeforeStart.isNull()
                                            ? defaultReminderMinutes
                                            : qMax(0, meeting.reminderMinutesBeforeStart.toInt());
    return event;
}

MeetingRecord meetingFromEvent(const ical::CalendarEvent &event)
{
    MeetingRecord meeting;
    meeting.subject = event.summary;
    meeting.address = event.location;
    meeting.description = event.description;
    meeting.start = event.start;
    meeting.finish = event.end;
    const RecurrenceInfo recurrence{event.recurrenceRule, event.exceptionDates};
    // An event without a rule or exceptions becomes a single event.
    meeting.eventType = recurrence.isEmpty() ? SingleEvent : RecurrencePattern;
    meeting.recurrenceInfo = recurrence.toText(event.allDay);
    // The reminder bit follows whether an alarm is present, so an alarm of 0 minutes still sets
    // it.
    meeting.options = (event.allDay ? AllDayOption : 0) | (event.alarmMinutesBeforeStart ? ReminderOption : 0);
    meeting.state = stateOf(event.busyStatus);
    // An event without a label is stored with label 0.
    meeting.labelColor = event.label.value_or(0);
    if (event.alarmMinutesBeforeStart) {
        meeting.reminderMinutesBeforeStart = *event.alarmMinutesBeforeStart;
        // The reminder date is the start minus the lead: 15 minutes before 09:00 gives 08:45. The
        // qint64 keeps the multiplication from overflowing an int.
        meeting.reminderDate = event.start.addSecs(-60 * qint64(*event.alarmMinutesBeforeStart));
    }
    return meeting;
}

} // namespace quorv::meetings
