/*
 * Reads one meeting and its participant and assignment rows into hashes keyed by column name, and
 * finds a participant's name among the rows read. read checks that the ID is a number, fetches the
 * MEETING row and then the two child tables; participantName depends on read having filled
 * participants.
 */
#include "minutesrecord.h"

#include "db/meetingschema.h"
#include "i18n/programtexts.h"
#include "platform/data/dataset.h"

namespace quorv::exporting {

namespace {

bool readRows(data::Connection &connection, const QString &table, const QString &keyColumn, const QVariant &meetingId,
              QList<QVariantHash> *rows, QString *error)
{
    data::Dataset query(connection);
    // The table and key column go into the SQL text through arg; only the meeting ID is bound, as
    // parameter 0 (:MID).
    query.setSql(QStringLiteral("SELECT * FROM %1 WHERE %2 = :MID ORDER BY ID").arg(table, keyColumn));
    query.setFieldDefs(db::meetingTable(table).columns);
    query.setReadOnly(true);
    query.setParameter(0, meetingId);
    if (!query.open()) {
        *error = query.lastError();
        return false;
    }
    rows->reserve(query.recordCount());
    for (int row = 0; row < query.recordCount(); ++row) {
        QVariantHash values;
        for (int field = 0; field < query.fieldCount(); ++field)
            values.insert(query.field(field).name, query.value(row, field));
        rows->append(values);
    }
    return true;
}

} // namespace

bool MinutesRecord::read(data::Connection &connection, const QVariant &meetingId, MinutesRecord *record, QString *error)
{
    bool isNumber = false;
    // Any value that converts to a whole number is accepted: "42" given as text becomes 42, while
    // "abc" fails here before any query runs.
    const qlonglong id = meetingId.toLongLong(&isNumber);
    if (!isNumber) {
        *error = i18n::text(QStringLiteral("minutesNotMeetingId")).arg(meetingId.toString());
        return false;
    }
    QList<QVariantHash> meetings;
    if (!readRows(connection, QStringLiteral("MEETING"), QStringLiteral("ID"), id, &meetings, error))
        return false;
    if (meetings.isEmpty()) {
        *error = i18n::text(QStringLiteral("minutesNoMeeting")).arg(id);
        return false;
    }
    record->meeting = meetings.first();
    // Cleared because readRows appends; a record reused for another meeting would otherwise keep
    // the earlier meeting's rows.
    record->participants.clear();
    record->assignments.clear();
    // The assignments query runs only if the participants query succeeded; on failure, the rows
    // read so far stay in the record.
    return readRows(connection, QStringLiteral("PARTICIPANT"), QStringLiteral("MEETING_ID"), id, &record->participants, error)
           && readRows(connection, QStringLiteral("ASSIGNMENT"), QStringLiteral("MEETING_ID"), id, &record->assignments, error);
}

QString MinutesRecord::participantName(const QVariant &participantId) const
{
    if (participantId.isNull())
        return {};
    for (const QVariantHash &participant : participants)
        if (participant.value(QStringLiteral("ID")).toLongLong() == participantId.toLongLong())
            return participant.value(QStringLiteral("FIO")).toString();
    return {};
}

} // namespace quorv::exporting
