#pragma once

#include "platform/calendar/schedulerevent.h"
#include "platform/ical/calendarevent.h"

namespace quorv::meetings {

// A meeting (the calendar event of a MEETING row) as an iCalendar file carries it, and back.
// room is the name of the meeting's RESOURCE_ID, empty for none.
ical::CalendarEvent calendarEventOf(const scheduler::SchedulerEvent &meeting, const QString &room);
// Adds an occurrence deleted from the series (given by its local start) to its exception dates,
// in the series' own time.
void addDeletedOccurrence(ical::CalendarEvent *event, const QDateTime &localStart);
// The meeting of an imported event, without its room (the caller finds it by name) and without an id.
scheduler::SchedulerEvent meetingOf(const ical::CalendarEvent &event);

} // namespace quorv::meetings
