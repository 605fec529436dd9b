#include "calendarimport.h"

#include "meetingevent.h"
#include "meetinginserter.h"
#include "roomdirectory.h"

#include "platform/data/connection.h"
#include "platform/data/field.h"
#include "platform/ical/calendarreader.h"

#include <QFileInfo>

namespace quorv::meetings {

namespace {

// The bound of MEET_SUBJECT, MEET_ADRESS and RESOURCE_NAME.
constexpr int textColumnSize = 255;

QVariant dateTimeValue(const QDateTime &value)
{
    return value.isValid() ? QVariant(data::dateTimeToStorage(value)) : QVariant();
}

QVariant textValue(const QString &value)
{
    return value.isEmpty() ? QVariant() : QVariant(value);
}

QString tooLong(const char *what, const QString &value)
{
    return QStringLiteral("the %1 \"%2…\" is %3 characters long; at most %4 fit")
        .arg(QLatin1String(what), value.left(40))
        .arg(value.size())
        .arg(textColumnSize);
}

} // namespace

std::optional<ImportResult> importCalendar(data::Connection &connection, const QString &path,
                                           const ExchangeProgress &progress, QString *error)
{
    const QString shownPath = QFileInfo(path).absoluteFilePath();
    ical::CalendarReader reader;
    if (!reader.open(path)) {
        *error = reader.errorString();
        return std::nullopt;
    }
    auto failed = [&](const QString &why) {
        *error = QStringLiteral("Nothing was imported from %1: %2").arg(shownPath, why);
        return std::nullopt;
    };

    data::Transaction transaction(connection);
    if (!transaction.isActive())
        return failed(connection.lastError());
    RoomDirectory rooms(connection);
    QString why;
    if (!rooms.load(&why))
        return failed(why);

    MeetingInserter insert(connection, QStringLiteral("MEETING"),
                           {QStringLiteral("MEET_SUBJECT"), QStringLiteral("MEET_ADRESS"), QStringLiteral("MEET_DESCR"),
                            QStringLiteral("START"), QStringLiteral("FINISH"), QStringLiteral("RESOURCE_ID"),
                            QStringLiteral("EVENT_TYPE"), QStringLiteral("OPTIONS"), QStringLiteral("STATE"),
                            QStringLiteral("LABEL_COLOR"), QStringLiteral("RECURRENCE_INFO"), QStringLiteral("REMINDER_DATE"),
                            QStringLiteral("REMINDER_MINUTES_BEFORE_START")});
    if (!insert.isValid())
        return failed(insert.errorString());

    ImportResult result;
    const qint64 size = reader.size();
    while (const std::optional<ical::CalendarEvent> event = reader.next()) {
        // Only a failure needs the place; most events never do.
        const auto at = [line = event->line] { return QStringLiteral("line %1: ").arg(line); };
        MeetingRecord meeting = meetingFromEvent(*event);
        if (meeting.subject.size() > textColumnSize)
            return failed(at() + tooLong("subject", meeting.subject));
        if (meeting.address.size() > textColumnSize)
            return failed(at() + tooLong("location", meeting.address));
        if (!event->resources.isEmpty()) {
            const QString &room = event->resources.first();
            if (room.size() > textColumnSize)
                return failed(at() + tooLong("room name", room));
            meeting.resourceId = rooms.idFor(room, &why);
            if (!meeting.resourceId.isValid())
                return failed(at() + why);
        }
        const QVariantList values = {textValue(meeting.subject),   textValue(meeting.address),
                                     textValue(meeting.description), dateTimeValue(meeting.start),
                                     dateTimeValue(meeting.finish), meeting.resourceId,
                                     meeting.eventType,              meeting.options,
                                     meeting.state,                  meeting.labelColor,
                                     meeting.recurrenceInfo.isEmpty() ? QVariant() : QVariant(meeting.recurrenceInfo),
                                     dateTimeValue(meeting.reminderDate), meeting.reminderMinutesBeforeStart};
        if (!insert.insert(values))
            return failed(QStringLiteral("storing the events up to line %1: %2").arg(event->line).arg(insert.errorString()));
        ++result.meetings;
        if (progress && result.meetings % 500 == 0)
            progress(reader.bytesRead(), size);
    }
    if (reader.hasError())
        return failed(reader.errorString());
    if (!insert.finish())
        return failed(insert.errorString());
    if (!transaction.commit())
        return failed(connection.lastError());
    if (progress)
        progress(size, size);
    result.roomsAdded = rooms.addedCount();
    return result;
}

} // namespace quorv::meetings
