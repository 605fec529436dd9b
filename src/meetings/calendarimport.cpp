#include "calendarimport.h"

#include "exchangeevent.h"
#include "meetinginserter.h"
#include "roomdirectory.h"

#include "db/meetingevent.h"

#include "i18n/programtexts.h"
#include "platform/data/connection.h"
#include "platform/data/field.h"
#include "platform/ical/calendarreader.h"

#include <QFileInfo>

namespace quorv::meetings {

namespace {

// The bound of MEET_SUBJECT, MEET_ADRESS and RESOURCE_NAME.
constexpr int textColumnSize = 255;

// The row of a meeting without its ID, date/times in their stored form as the inserter takes them.
QVariantList rowValues(const scheduler::SchedulerEvent &meeting)
{
    QVariantList values = db::meetingevent::values(meeting).mid(1);
    for (QVariant &value : values) {
        if (value.typeId() == QMetaType::QDateTime)
            value = data::dateTimeToStorage(value.toDateTime());
    }
    return values;
}

// identity names the message of the too long field: its subject, its location or its room.
QString tooLong(const char *identity, const QString &value)
{
    return i18n::text(QString::fromLatin1(identity))
        .arg(value.left(40), QString::number(value.size()), QString::number(textColumnSize));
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
        *error = i18n::text(QStringLiteral("exchangeNothingImported")).arg(shownPath, why);
        return std::nullopt;
    };

    data::Transaction transaction(connection);
    if (!transaction.isActive())
        return failed(connection.lastError());
    RoomDirectory rooms(connection);
    QString why;
    if (!rooms.load(&why))
        return failed(why);

    MeetingInserter insert(connection, QStringLiteral("MEETING"), db::meetingevent::columns().mid(1));
    if (!insert.isValid())
        return failed(insert.errorString());

    ImportResult result;
    const qint64 size = reader.size();
    while (const std::optional<ical::CalendarEvent> event = reader.next()) {
        // Only a failure needs the place; most events never do.
        const auto at = [line = event->line](const QString &why) {
            return i18n::text(QStringLiteral("exchangeAtLine")).arg(QString::number(line), why);
        };
        scheduler::SchedulerEvent meeting = meetingOf(*event);
        if (meeting.caption.size() > textColumnSize)
            return failed(at(tooLong("exchangeSubjectTooLong", meeting.caption)));
        if (meeting.location.size() > textColumnSize)
            return failed(at(tooLong("exchangeLocationTooLong", meeting.location)));
        if (!event->resources.isEmpty()) {
            const QString &room = event->resources.first();
            if (room.size() > textColumnSize)
                return failed(at(tooLong("exchangeRoomTooLong", room)));
            meeting.resourceId = rooms.idFor(room, &why);
            if (!meeting.resourceId.isValid())
                return failed(at(why));
        }
        if (!insert.insert(rowValues(meeting)))
            return failed(
                i18n::text(QStringLiteral("exchangeStoringFailed")).arg(event->line).arg(insert.errorString()));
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
