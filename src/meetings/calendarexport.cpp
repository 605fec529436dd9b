/*
 * Exports every meeting to an iCalendar file in two passes. The first pass reads all rows into
 * memory and indexes each deleted occurrence under its parent's id. The second pass writes each
 * pattern or single meeting as one event, with its stored UID and its deleted occurrences as
 * exceptions. Meetings without a start or with a time past the writer's last year are counted and
 * left out. Every failure returns nullopt and writes the message through error, so error must not
 * be null.
 */
#include "calendarexport.h"

#include "exchangeevent.h"
#include "meetinguids.h"
#include "roomdirectory.h"

#include "db/meetingevent.h"

#include "i18n/programtexts.h"
#include "platform/data/connection.h"
#include "platform/data/dataset.h"
#include "platform/ical/calendarwriter.h"
#include "platform/ical/icaltime.h"

#include <QCoreApplication>
#include <QMultiHash>
#include <QSet>

namespace quorv::meetings {

QString calendarProductId()
{
    // When no application version is set, the literal fallback is written instead.
    return QStringLiteral("-//Quorv//Quorv %1//EN").arg(QCoreApplication::applicationVersion().isEmpty()
                                                             ? QStringLiteral("0.1")
                                                             : QCoreApplication::applicationVersion());
}

std::optional<ExportResult> exportCalendar(data::Connection &connection, const QString &path, const ExchangeProgress &progress,
                                  QString *error)
{
    // Checked before anything is read, so a refused path costs no database access.
    if (const QString refusal = connection.ownFileRefusal(path); !refusal.isEmpty()) {
        *error = refusal;
        return std::nullopt;
    }
    RoomDirectory rooms(connection);
    if (!rooms.load(error))
        return std::nullopt;
    // Meetings that came with a UID are written with it again, and the others with a new one. A
    // file names each UID once: of a file imported twice, the first copy keeps it.
    std::optional<QHash<qint64, QString>> uids = meetinguids::byMeeting(connection, error);
    if (!uids)
        return std::nullopt;
    QSet<QString> uidsWritten;
    data::Dataset rows(connection);
    // Ordered by ID, so with a UID shared by two meetings the lower ID writes it first and keeps
    // it.
    rows.setSql(QStringLiteral("SELECT %1 FROM MEETING ORDER BY ID").arg(db::meetingevent::columns().join(QLatin1String(", "))));
    rows.setReadOnly(true);
    if (!rows.open()) {
        *error = i18n::text(QStringLiteral("exchangeCannotReadMeetings")).arg(rows.lastError());
        return std::nullopt;
    }

    const db::meetingevent::RowReader reader(rows);
    // Deleted occurrences are not events of their own but gaps in their pattern.
    QList<scheduler::SchedulerEvent> meetings;
    QMultiHash<qint64, QDateTime> deletedOccurrences;
    const int total = rows.recordCount();
    meetings.reserve(total);
    // Both passes use the same row index, which is why every row is appended here, including those
    // skipped later.
    for (int row = 0; row < total; ++row) {
        meetings.append(reader.event(row));
        const scheduler::SchedulerEvent &meeting = meetings.last();
        if (meeting.eventType == scheduler::SchedulerEvent::DeletedOccurrence && meeting.parentId != 0)
            deletedOccurrences.insert(meeting.parentId, meeting.start);
    }
    // All rows are now in meetings, so the dataset can be closed before the file opens.
    rows.close();

    ical::CalendarWriter writer(calendarProductId());
    if (!writer.open(path)) {
        *error = writer.errorString();
        return std::nullopt;
    }
    ExportResult result;
    for (int row = 0; row < total; ++row) {
        const scheduler::SchedulerEvent &meeting = meetings.at(row);
        // Deleted and plain occurrences are covered by their pattern's event.
        if (meeting.eventType == scheduler::SchedulerEvent::DeletedOccurrence ||
            meeting.eventType == scheduler::SchedulerEvent::Occurrence)
            continue;
        if (!meeting.start.isValid()) {
            ++result.withoutStart;
            continue;
        }
        // libical would write such a time as 00000000T000000, which no reader takes back.
        if (meeting.start.date().year() > ical::lastYear || meeting.shownFinish().date().year() > ical::lastYear) {
            ++result.beyondLastYear;
            continue;
        }
        ical::CalendarEvent event = calendarEventOf(meeting, rooms.nameOf(meeting.resourceId));
        // A later meeting whose UID was already written gets no UID from the store and keeps the
        // one calendarEventOf produced.
        if (const QString uid = uids->value(meeting.id); !uid.isEmpty() && !uidsWritten.contains(uid)) {
            event.uid = uid;
            uidsWritten.insert(uid);
        }
        // Gaps are added only to events with a recurrence rule; those of a non-recurring parent
        // are dropped.
        if (!event.recurrenceRule.isEmpty())
            for (const QDateTime &gap : deletedOccurrences.values(meeting.id))
                addDeletedOccurrence(&event, gap);
        if (!writer.write(event)) {
            *error = writer.errorString();
            return std::nullopt;
        }
        // Reports at rows 0, 500, 1000 and so on, but only for rows written, since skipped rows
        // continue earlier.
        if (progress && (row % 500 == 0))
            progress(row, total);
    }
    if (!writer.commit()) {
        *error = writer.errorString();
        return std::nullopt;
    }
    // The final call reports completion even when no multiple of 500 was reached.
    if (progress)
        progress(total, total);
    // Taken from the writer, so it counts only events actually written, not rows read.
    result.events = writer.eventCount();
    return result;
}

} // namespace quorv::meetings
