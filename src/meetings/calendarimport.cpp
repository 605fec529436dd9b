#include "calendarimport.h"

#include "exchangeevent.h"
#include "meetinginserter.h"
#include "meetinguids.h"
#include "meetingupdater.h"
#include "roomdirectory.h"

#include "db/meetingevent.h"
#include "db/meetingschema.h"

#include "i18n/programtexts.h"
#include "platform/data/connection.h"
#include "platform/data/field.h"
#include "platform/calendar/recurrenceexpander.h"
#include "platform/ical/calendarreader.h"

#include <QFileInfo>
#include <QRegularExpression>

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

// Whether a rule could name no day at all: only one with day numbers or positions (the sixth
// Monday, the 31st of February) or an end before its start can. Most series are told apart by
// their text, without the expansion that finds it out.
bool mayNameNoDay(const QString &rule, const QDateTime &start)
{
    static const QRegularExpression risky(QStringLiteral("BYMONTHDAY|BYYEARDAY|BYWEEKNO|BYSETPOS|BYDAY=[^;]*\\d"),
                                          QRegularExpression::CaseInsensitiveOption);
    if (risky.match(rule).hasMatch())
        return true;
    static const QRegularExpression until(QStringLiteral("UNTIL=(\\d{8})"), QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch end = until.match(rule);
    return end.hasMatch() && end.captured(1) < start.date().toString(QStringLiteral("yyyyMMdd"));
}

} // namespace

std::optional<ImportResult> importCalendar(data::Connection &connection, const QString &path, ImportMode mode,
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
    MeetingUpdater updater(connection);
    if (mode == ImportMode::Update && !updater.load())
        return failed(updater.errorString());

    MeetingInserter insert(connection, QStringLiteral("MEETING"), db::meetingevent::columns().mid(1), QStringLiteral("ID"));
    if (!insert.isValid())
        return failed(insert.errorString());

    ImportResult result;
    QHash<QString, int> uidLines; // where each UID of the file was first seen
    QStringList newUids;          // the UID each new meeting keeps, empty for none
    int events = 0;
    const qint64 size = reader.size();
    while (const std::optional<ical::CalendarEvent> event = reader.next()) {
        // Only a failure needs the place; most events never do.
        const auto at = [line = event->line](const QString &message) {
            return i18n::text(QStringLiteral("exchangeAtLine")).arg(QString::number(line), message);
        };
        scheduler::SchedulerEvent meeting = meetingOf(*event);
        if (meeting.isPattern()) {
            // A series whose rule names no day (the sixth Monday of a month) would be a meeting no
            // one ever sees: it is kept as its first meeting. Rules the calendar cannot expand
            // (more often than daily) are kept as they came, for the export.
            if (mayNameNoDay(event->recurrenceRule, event->start)
                && scheduler::RecurrenceExpander(meeting.recurrenceInfo, meeting.start).namesNoDay()) {
                result.notices << at(i18n::text(QStringLiteral("exchangeRuleShownAsSingle")).arg(event->recurrenceRule.left(80)));
                meeting.eventType = scheduler::SchedulerEvent::Single;
                meeting.recurrenceInfo.clear();
            }
        }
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

        // A UID names one event: the first of the file to carry it keeps it, and an update, which
        // would otherwise write one meeting twice, is refused.
        const QString &uid = event->uid;
        const bool kept = meetinguids::isKept(uid) && !uidLines.contains(uid);
        if (mode == ImportMode::Update && !uid.isEmpty()) {
            if (!meetinguids::isKept(uid))
                return failed(at(i18n::text(QStringLiteral("exchangeUidTooLong"))
                                     .arg(uid.left(40), QString::number(uid.size()), QString::number(db::meetingUidLength))));
            if (!kept)
                return failed(at(i18n::text(QStringLiteral("exchangeUidRepeated")).arg(uid.left(80)).arg(uidLines.value(uid))));
        }
        if (kept)
            uidLines.insert(uid, event->line);

        const QVariantList values = rowValues(meeting);
        if (mode == ImportMode::Update && kept && updater.matchCount(uid) > 0) {
            if (!updater.update(uid, values))
                return failed(at(updater.errorString()));
            result.updated += updater.matchCount(uid);
        } else {
            if (!insert.insert(values))
                return failed(i18n::text(QStringLiteral("exchangeStoringFailed")).arg(event->line).arg(insert.errorString()));
            newUids << (kept ? uid : QString());
            ++result.meetings;
        }
        if (progress && ++events % 500 == 0)
            progress(reader.bytesRead(), size);
    }
    if (reader.hasError())
        return failed(reader.errorString());
    result.notices = reader.notices() + result.notices;
    if (!insert.finish())
        return failed(insert.errorString());
    if (!meetinguids::record(connection, insert.keys(), newUids, &why))
        return failed(why);
    if (!updater.finish())
        return failed(updater.errorString());
    if (!transaction.commit())
        return failed(connection.lastError());
    if (progress)
        progress(size, size);
    result.roomsAdded = rooms.addedCount();
    return result;
}

} // namespace quorv::meetings
