#include "calendarexport.h"

#include "meetingevent.h"
#include "roomdirectory.h"

#include "platform/data/connection.h"
#include "platform/data/dataset.h"
#include "platform/ical/calendarwriter.h"

#include <QCoreApplication>
#include <QMultiHash>

namespace quorv::meetings {

namespace {

using data::FieldDef;

data::FieldDefs exportedColumns()
{
    return {FieldDef::integer(QStringLiteral("ID")),
            FieldDef::text(QStringLiteral("MEET_SUBJECT")),
            FieldDef::text(QStringLiteral("MEET_ADRESS")),
            FieldDef::memo(QStringLiteral("MEET_DESCR")),
            FieldDef::dateTime(QStringLiteral("START")),
            FieldDef::dateTime(QStringLiteral("FINISH")),
            FieldDef::integer(QStringLiteral("RESOURCE_ID")),
            FieldDef::integer(QStringLiteral("EVENT_TYPE")),
            FieldDef::integer(QStringLiteral("OPTIONS")),
            FieldDef::integer(QStringLiteral("STATE")),
            FieldDef::integer(QStringLiteral("LABEL_COLOR")),
            FieldDef::integer(QStringLiteral("PARENT_ID")),
            FieldDef::blob(QStringLiteral("RECURRENCE_INFO")),
            FieldDef::integer(QStringLiteral("REMINDER_MINUTES_BEFORE_START"))};
}

enum Column { Id, Subject, Address, Description, Start, Finish, ResourceId, Type, Options, State, Label, ParentId,
              Recurrence, ReminderMinutes };

MeetingRecord recordAt(const data::Dataset &rows, int row)
{
    MeetingRecord meeting;
    meeting.id = rows.value(row, Id);
    meeting.subject = rows.value(row, Subject).toString();
    meeting.address = rows.value(row, Address).toString();
    meeting.description = rows.value(row, Description).toString();
    meeting.start = rows.value(row, Start).toDateTime();
    meeting.finish = rows.value(row, Finish).toDateTime();
    meeting.resourceId = rows.value(row, ResourceId);
    meeting.eventType = rows.value(row, Type);
    meeting.options = rows.value(row, Options);
    meeting.state = rows.value(row, State);
    meeting.labelColor = rows.value(row, Label);
    meeting.parentId = rows.value(row, ParentId);
    meeting.recurrenceInfo = rows.value(row, Recurrence).toByteArray();
    meeting.reminderMinutesBeforeStart = rows.value(row, ReminderMinutes);
    return meeting;
}

} // namespace

QString calendarProductId()
{
    return QStringLiteral("-//Quorv//Quorv %1//EN").arg(QCoreApplication::applicationVersion().isEmpty()
                                                             ? QStringLiteral("0.1")
                                                             : QCoreApplication::applicationVersion());
}

std::optional<ExportResult> exportCalendar(data::Connection &connection, const QString &path, const ExchangeProgress &progress,
                                  QString *error)
{
    RoomDirectory rooms(connection);
    if (!rooms.load(error))
        return std::nullopt;
    data::Dataset rows(connection);
    rows.setSql(QStringLiteral("SELECT ID, MEET_SUBJECT, MEET_ADRESS, MEET_DESCR, START, FINISH, RESOURCE_ID, EVENT_TYPE, "
                               "OPTIONS, STATE, LABEL_COLOR, PARENT_ID, RECURRENCE_INFO, REMINDER_MINUTES_BEFORE_START "
                               "FROM MEETING ORDER BY ID"));
    rows.setFieldDefs(exportedColumns());
    rows.setReadOnly(true);
    if (!rows.open()) {
        *error = QStringLiteral("Cannot read the meetings: %1").arg(rows.lastError());
        return std::nullopt;
    }

    // Deleted occurrences are not events of their own but gaps in their pattern.
    QMultiHash<int, QDateTime> deletedOccurrences;
    const int total = rows.recordCount();
    for (int row = 0; row < total; ++row)
        if (rows.value(row, Type).toInt() == DeletedOccurrence && !rows.value(row, ParentId).isNull())
            deletedOccurrences.insert(rows.value(row, ParentId).toInt(), rows.value(row, Start).toDateTime());

    ical::CalendarWriter writer(calendarProductId());
    if (!writer.open(path)) {
        *error = writer.errorString();
        return std::nullopt;
    }
    ExportResult result;
    for (int row = 0; row < total; ++row) {
        const int type = rows.value(row, Type).toInt();
        if (type == DeletedOccurrence || type == Occurrence)
            continue;
        const MeetingRecord meeting = recordAt(rows, row);
        if (!meeting.start.isValid()) {
            ++result.withoutStart;
            continue;
        }
        ical::CalendarEvent event = eventFromMeeting(meeting, rooms.nameOf(meeting.resourceId));
        if (!event.recurrenceRule.isEmpty())
            for (const QDateTime &gap : deletedOccurrences.values(meeting.id.toInt()))
                if (!event.exceptionDates.contains(gap))
                    event.exceptionDates << gap;
        if (!writer.write(event)) {
            *error = writer.errorString();
            return std::nullopt;
        }
        if (progress && (row % 500 == 0))
            progress(row, total);
    }
    if (!writer.commit()) {
        *error = writer.errorString();
        return std::nullopt;
    }
    if (progress)
        progress(total, total);
    result.events = writer.eventCount();
    return result;
}

} // namespace quorv::meetings
