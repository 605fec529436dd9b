/*
 * Reads and writes the MEETING_UID table, which pairs meeting IDs with UIDs. byMeeting reads every
 * pair into a hash keyed by meeting ID, record inserts new pairs through a MeetingInserter, and
 * isKept decides which UIDs are worth keeping.
 */
#include "meetinguids.h"

#include "meetinginserter.h"

#include "db/meetingschema.h"

#include "i18n/programtexts.h"
#include "platform/data/connection.h"

#include <QSqlError>
#include <QSqlQuery>

namespace quorv::meetings::meetinguids {

bool isKept(const QString &uid)
{
    // A UID of exactly meetingUidLength characters is kept; one character more and it is not.
    return !uid.isEmpty() && uid.size() <= db::meetingUidLength;
}

std::optional<QHash<qint64, QString>> byMeeting(data::Connection &connection, QString *error)
{
    QSqlQuery query(connection.database());
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral("SELECT MEETING_ID, UID FROM MEETING_UID"))) {
        *error = i18n::text(QStringLiteral("exchangeCannotReadMeetings")).arg(connection.errorText(query.lastError()));
        return std::nullopt;
    }
    QHash<qint64, QString> uids;
    // If a meeting ID appears twice, the UID read last replaces the earlier one in the hash.
    while (query.next())
        uids.insert(query.value(0).toLongLong(), query.value(1).toString());
    return uids;
}

bool record(data::Connection &connection, const QList<qint64> &meetings, const QStringList &uids, QString *error)
{
    const db::TableDef &table = db::meetingUidTable();
    MeetingInserter insert(connection, table.name, {table.columns.at(0).name, table.columns.at(1).name});
    bool stored = insert.isValid();
    // The loop stops at the first failed insert, and finish runs only when every insert succeeded;
    // either failure reports the inserter's error.
    for (qsizetype i = 0; stored && i < meetings.size(); ++i)
        if (!uids.at(i).isEmpty())
            stored = insert.insert({meetings.at(i), uids.at(i)});
    if (stored && insert.finish())
        return true;
    *error = insert.errorString();
    return false;
}

} // namespace quorv::meetings::meetinguids
