/*
 * Rewrites the event columns of meetings found by the UID they were imported with, then removes
 * the occurrences of series whose recurrence was redrawn. The constructor prepares one UPDATE for
 * the thirteen event columns. load reads the stored UID matches together with what each series
 * needs for comparison, update runs the prepared statement once per match, and finish deletes
 * occurrences in batches. Calls go constructor, load, update for each event, then finish. Any
 * failure keeps its message in m_error, and once that is set load returns false.
 */
#include "meetingupdater.h"

#include "db/meetingevent.h"

#include "platform/calendar/schedulerevent.h"
#include "platform/data/connection.h"

#include <QDateTime>
#include <QSqlError>

namespace quorv::meetings {

using scheduler::SchedulerEvent;

namespace {

// The columns of a meeting row that an iCalendar event carries.
const QStringList &eventColumns()
{
    static const QStringList names = {
        QStringLiteral("MEET_SUBJECT"), QStringLiteral("MEET_ADRESS"),   QStringLiteral("MEET_DESCR"),
        QStringLiteral("START"),        QStringLiteral("FINISH"),        QStringLiteral("EVENT_TYPE"),
        QStringLiteral("OPTIONS"),      QStringLiteral("RECURRENCE_INFO"), QStringLiteral("REMINDER_DATE"),
        QStringLiteral("REMINDER_MINUTES_BEFORE_START"), QStringLiteral("RESOURCE_ID"), QStringLiteral("STATE"),
        QStringLiteral("LABEL_COLOR"),
    };
    return names;
}

// The place of a column in a row without its ID.
int placeOf(const QString &column)
{
    // Values come without the ID, so a column's place is its index in the full column list less
    // one: the column at index 3 sits at place 2 in values.
    return int(db::meetingevent::columns().indexOf(column)) - 1;
}

// The day of a stored start: SQLite keeps the text "yyyy-MM-dd HH:mm:ss", PostgreSQL a timestamp.
QString dayOf(const QVariant &start)
{
    if (start.typeId() == QMetaType::QDateTime)
        return start.toDateTime().toString(QStringLiteral("yyyy-MM-dd"));
    // For text such as "yyyy-MM-dd HH:mm:ss" the first ten characters, the day part, are kept.
    return start.toString().left(10);
}

} // namespace

MeetingUpdater::MeetingUpdater(data::Connection &connection) : m_connection(connection), m_update(connection.database())
{
    QStringList assignments;
    for (const QString &column : eventColumns()) {
        m_columns << placeOf(column);
        assignments << column + QStringLiteral(" = ?");
    }
    // The statement has thirteen placeholders for the event columns and a fourteenth for the ID,
    // and update binds them in that order.
    if (!m_update.prepare(QStringLiteral("UPDATE MEETING SET %1 WHERE ID = ?").arg(assignments.join(QLatin1String(", ")))))
        failed(m_update);
}

bool MeetingUpdater::load()
{
    if (!m_error.isEmpty())
        return false;
    QSqlQuery query(m_connection.database());
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral("SELECT u.UID, m.ID, m.EVENT_TYPE, m.START, m.RECURRENCE_INFO "
                                   "FROM MEETING_UID u JOIN MEETING m ON m.ID = u.MEETING_ID")))
        return failed(query);
    // A UID imported more than once gathers several meetings in its list; the start day and the
    // recurrence text are kept for the comparison in update.
    while (query.next())
        m_byUid[query.value(0).toString()].append({query.value(1).toLongLong(),
                                                   query.value(2).toInt() == SchedulerEvent::Pattern,
                                                   dayOf(query.value(3)), query.value(4).toByteArray()});
    return true;
}

bool MeetingUpdater::update(const QString &uid, const QVariantList &values)
{
    // These places are computed on the first call only.
    static const int eventType = placeOf(QStringLiteral("EVENT_TYPE"));
    static const int recurrence = placeOf(QStringLiteral("RECURRENCE_INFO"));
    static const int start = placeOf(QStringLiteral("START"));
    const bool pattern = values.at(eventType).toInt() == SchedulerEvent::Pattern;
    // An unknown UID finds an empty list, so nothing is updated and the call still succeeds.
    for (const Stored &meeting : m_byUid.value(uid)) {
        for (int i = 0; i < m_columns.size(); ++i)
            m_update.bindValue(i, values.at(m_columns.at(i)));
        m_update.bindValue(int(m_columns.size()), meeting.id);
        if (!m_update.exec())
            return failed(m_update);
        // A stored series counts as redrawn when the new event is no longer a pattern, when its
        // recurrence text differs byte for byte, or when its start falls on another day; a changed
        // time of day alone keeps the occurrences.
        if (meeting.pattern
            && (!pattern || values.at(recurrence).toByteArray() != meeting.recurrence
                || dayOf(values.at(start)) != meeting.startDay))
            m_redrawnSeries << meeting.id;
    }
    return true;
}

bool MeetingUpdater::finish()
{
    // PARENT_ID has no index: one statement for many series reads the table once.
    constexpr qsizetype seriesPerStatement = 500;
    // With 1200 redrawn series this runs three statements, of 500, 500 and 200 IDs.
    for (qsizetype first = 0; first < m_redrawnSeries.size(); first += seriesPerStatement) {
        const QList<qint64> series = m_redrawnSeries.mid(first, seriesPerStatement);
        QVariantList parameters;
        for (qint64 id : series)
            parameters << id;
        const QString sql = QStringLiteral("DELETE FROM MEETING WHERE EVENT_TYPE IN (%1, %2, %3) AND PARENT_ID IN (%4)")
                                .arg(SchedulerEvent::Occurrence)
                                .arg(SchedulerEvent::ChangedOccurrence)
                                .arg(SchedulerEvent::DeletedOccurrence)
                                .arg(QStringList(series.size(), QStringLiteral("?")).join(u','));
        if (!m_connection.exec(sql, parameters)) {
            m_error = m_connection.lastError();
            return false;
        }
    }
    // On failure the list is kept, so a second call starts again from the first batch.
    m_redrawnSeries.clear();
    return true;
}

bool MeetingUpdater::failed(const QSqlQuery &query)
{
    m_error = m_connection.errorText(query.lastError());
    // Always returns false, so callers can return its result directly.
    return false;
}

} // namespace quorv::meetings
