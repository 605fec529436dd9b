#pragma once

#include "platform/ical/calendarevent.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QVariant>

namespace quorv::meetings {

// MEETING.EVENT_TYPE
enum EventType { SingleEvent = 0, RecurrencePattern = 1, Occurrence = 2, ChangedOccurrence = 3, DeletedOccurrence = 4 };
// MEETING.OPTIONS bit flags
enum EventOption { AllDayOption = 1, ReminderOption = 2 };
// MEETING.STATE
enum EventState { FreeState = 0, TentativeState = 1, BusyState = 2, OutOfOfficeState = 3 };

// The columns of a MEETING row that a calendar file carries. Null columns are invalid variants.
struct MeetingRecord
{
    QVariant id;
    QString subject;     // MEET_SUBJECT
    QString address;     // MEET_ADRESS
    QString description; // MEET_DESCR
    QDateTime start;
    QDateTime finish;
    QVariant resourceId;
    QVariant eventType;
    QVariant options;
    QVariant state;
    QVariant labelColor;
    QVariant parentId;
    QByteArray recurrenceInfo;
    QVariant reminderMinutesBeforeStart;
    QDateTime reminderDate;
};

// A reminder without a stored lead time goes off this long before the start.
inline constexpr int defaultReminderMinutes = 10;

// The event of a meeting; room is the name of its RESOURCE_ID (empty for none).
ical::CalendarEvent eventFromMeeting(const MeetingRecord &meeting, const QString &room);
// The meeting row of an imported event, without its room (the caller finds it by name).
MeetingRecord meetingFromEvent(const ical::CalendarEvent &event);

} // namespace quorv::meetings
