/*
 * Builds the named datasets that the main window binds to, plus the SQL and field list of the
 * assignments report. Every query's fields come from the schema's table definitions, so they
 * follow each table's declared order. The report's SQL and its field definitions walk the same
 * column ranges in the same order, so a field's position matches its select item. The constructor
 * registers each dataset in m_all in creation order and points the detail queries at meeting 0.
 * openAtStartup then opens them, and reopenForMeeting later rebinds one detail query to another
 * meeting.
 */
#include "meetingqueries.h"

#include "meetingschema.h"

namespace quorv::db {

using data::Dataset;
using data::FieldDef;
using data::FieldDefs;
using data::FieldType;

namespace {

FieldDefs columnsOf(const QString &table)
{
    return meetingTable(table).columns;
}

// Meeting columns by position: MEET_DATE..MEET_PRIORITY are 1..8, ACTUAL_FINISH..TASK_STATUS_FIELD 9..29.
FieldDefs meetingColumns(int from, int to)
{
    // mid takes the positions from..to inclusive, so meetingColumns(1, 8) yields 8 columns and
    // skips ID at position 0, and meetingColumns(9, 29) yields 21.
    return columnsOf(QStringLiteral("MEETING")).mid(from, to - from + 1);
}

// The field is taken by value, so marking it read-only changes only the copy and never the
// schema's definition.
FieldDef readOnly(FieldDef field)
{
    field.readOnly = true;
    return field;
}

} // namespace

// The order must match reportQuerySql item for item: assignment columns, p.FIO, m.ID, meeting
// columns 1..8, K, AssignmentID, DN, meeting columns 9..29. Only m.ID, K and AssignmentID stay
// writable counters.
FieldDefs reportQueryFields()
{
    FieldDefs fields;
    const FieldDefs assignment = columnsOf(QStringLiteral("ASSIGNMENT"));
    for (const FieldDef &column : assignment) {
        FieldDef field = column;
        // Both ID and FIO appear again in the join as m.ID and p.FIO, so the assignment's copies
        // get the a. prefix to keep every name distinct.
        if (field.name == QLatin1String("ID") || field.name == QLatin1String("FIO"))
            field.name = QStringLiteral("a.") + field.name;
        fields << readOnly(field);
    }
    fields << readOnly(FieldDef::text(QStringLiteral("p.FIO"))) << FieldDef::counter(QStringLiteral("m.ID"));
    for (const FieldDef &column : meetingColumns(1, 8))
        fields << readOnly(column);
    // K and AssignmentID are two fields holding the same a.ID value (see the SQL below).
    fields << FieldDef::counter(QStringLiteral("K")) << FieldDef::counter(QStringLiteral("AssignmentID"))
           << readOnly(FieldDef::text(QStringLiteral("DN")));
    for (const FieldDef &column : meetingColumns(9, 29))
        fields << readOnly(column);
    return fields;
}

QString reportQuerySql()
{
    // The agenda and the minutes are no column of the report and by far the meeting's largest
    // values (each of a meeting's assignments would carry its minutes again): they keep their
    // places, empty.
    const auto meetingColumn = [](const FieldDef &column) -> QString {
        // The two long texts become NULL under their own names, so the column still exists at its
        // position and the field list stays aligned.
        const bool unread = column.name == QLatin1String("MEET_DESCR") || column.name == QLatin1String("MEET_MOM");
        return (unread ? QStringLiteral("NULL AS ") : QStringLiteral("m.")) + column.name;
    };
    QStringList select;
    for (const FieldDef &column : columnsOf(QStringLiteral("ASSIGNMENT"))) {
        const bool clashes = column.name == QLatin1String("ID") || column.name == QLatin1String("FIO");
        // The quoted alias makes the returned name contain the dot itself, for example a.ID rather
        // than ID.
        select << (clashes ? QStringLiteral("a.%1 AS \"a.%1\"") : QStringLiteral("a.%1")).arg(column.name);
    }
    select << QStringLiteral("p.FIO AS \"p.FIO\"") << QStringLiteral("m.ID AS \"m.ID\"");
    for (const FieldDef &column : meetingColumns(1, 8))
        select << meetingColumn(column);
    // The CASE has no ELSE, so a DONE other than 0 or 1, including null, gives a null DN.
    select << QStringLiteral("a.ID AS \"K\"") << QStringLiteral("a.ID AS \"AssignmentID\"")
           << QStringLiteral("CASE WHEN a.DONE = 0 THEN 'N' WHEN a.DONE = 1 THEN 'Y' END AS \"DN\"");
    for (const FieldDef &column : meetingColumns(9, 29))
        select << meetingColumn(column);
    // The join is written in the WHERE clause, giving one row per assignment whose participant and
    // meeting both exist. An assignment lacking either is left out.
    return QStringLiteral("SELECT %1\nFROM ASSIGNMENT a, PARTICIPANT p, MEETING m\n"
                          "WHERE a.PARTICIPANT_ID = p.ID AND a.MEETING_ID = m.ID")
        .arg(select.join(QStringLiteral(", ")));
}

MeetingQueries::MeetingQueries(data::Connection &connection, QObject *parent) : QObject(parent)
{
    // Each dataset gets this object as parent and its name as objectName. byName looks queries up
    // by that name.
    auto add = [&](const char *name, const QString &sql, const FieldDefs &fields) {
        auto *query = new Dataset(connection, this);
        query->setObjectName(QLatin1String(name));
        query->setSql(sql);
        query->setFieldDefs(fields);
        m_all << query;
        return query;
    };
    // One field definition is shared by the two queries that return only FIO.
    const FieldDef distinctName = FieldDef::text(QStringLiteral("FIO"));
    DsetMeetings = add("DsetMeetings", QStringLiteral("SELECT * FROM MEETING"), columnsOf(QStringLiteral("MEETING")));
    // The calendar needs every meeting at start, but only the current meeting's agenda and minutes.
    DsetMeetings->setFieldsReadOnDemand({QStringLiteral("MEET_DESCR"), QStringLiteral("MEET_MOM")});
    adressList = add("adressList", QStringLiteral("SELECT DISTINCT A.MEET_ADRESS FROM MEETING A"),
                     {readOnly(FieldDef::text(QStringLiteral("MEET_ADRESS")))});
    dsetParticipants = add("dsetParticipants", QStringLiteral("SELECT * FROM PARTICIPANT WHERE MEETING_ID = :MID"),
                           columnsOf(QStringLiteral("PARTICIPANT")));
    dsetParticipantList = add("dsetParticipantList", QStringLiteral("SELECT DISTINCT A.FIO FROM PARTICIPANT A"),
                              {readOnly(distinctName)});
    JobList = add("JobList", QStringLiteral("SELECT DISTINCT A.JOB_TITLE FROM PARTICIPANT A"),
                  {readOnly(FieldDef::text(QStringLiteral("JOB_TITLE")))});
    dsetAssignments = add("dsetAssignments", QStringLiteral("SELECT * FROM ASSIGNMENT WHERE MEETING_ID = :MID"),
                          columnsOf(QStringLiteral("ASSIGNMENT")));
    dsetCompanyList = add("dsetCompanyList", QStringLiteral("SELECT DISTINCT A.COMPANY FROM PARTICIPANT A"),
                          {readOnly(FieldDef::text(QStringLiteral("COMPANY")))});
    dsetParticipantFIO = add("dsetParticipantFIO",
                             QStringLiteral("SELECT FIO FROM PARTICIPANT WHERE MEETING_ID = :MID AND ID = :AID"),
                             {readOnly(distinctName)});
    dsetRepAssignments = add("dsetRepAssignments", reportQuerySql(), reportQueryFields());
    dsetResources = add("dsetResources", QStringLiteral("SELECT * FROM RESOURCES"), columnsOf(QStringLiteral("RESOURCES")));
    dsetAttachment = add("dsetAttachment", QStringLiteral("SELECT * FROM ATTACHMENT WHERE MEETING_ID = :MID"),
                         columnsOf(QStringLiteral("ATTACHMENT")));
    dsetMeeting = add("dsetMeeting", QStringLiteral("SELECT * FROM MEETING WHERE ID = :MID"),
                      columnsOf(QStringLiteral("MEETING")));
    // Until a meeting is chosen the detail lists show none (no meeting has ID 0), rather than a
    // meeting that may be years away from what the calendar shows.
    for (Dataset *query : {dsetParticipants, dsetAssignments, dsetParticipantFIO, dsetAttachment})
        query->setParameter(0, 0);
}

QList<Dataset *> MeetingQueries::all() const
{
    return m_all;
}

// A linear search that returns the first query with that objectName, or nullptr. The constructor
// gives every query a distinct name.
Dataset *MeetingQueries::byName(const QString &name) const
{
    for (Dataset *query : m_all)
        if (query->objectName() == name)
            return query;
    return nullptr;
}

bool MeetingQueries::openAtStartup(QString *error)
{
    // The first five are listed again when m_all is appended, so each of them is passed to open
    // twice.
    QList<Dataset *> order = {adressList, dsetParticipants, dsetParticipantList, dsetCompanyList, JobList};
    order += m_all;
    // The report joins every assignment with its meeting: it is read when it is first shown.
    order.removeAll(dsetRepAssignments);
    for (Dataset *query : order) {
        // Opening stops at the first failure and queries already opened stay open. error is
        // written through without a check, so it must not be null.
        if (!query->open()) {
            *error = QStringLiteral("%1: %2").arg(query->objectName(), query->lastError());
            return false;
        }
    }
    return true;
}

bool MeetingQueries::reopenForMeeting(Dataset *query, const QVariant &meetingId)
{
    // A pending row that cannot be stored keeps the query where it is.
    if (!query->close())
        return false;
    // A null id gives a null parameter. Any other value is converted with toLongLong, which yields
    // 0 for a non-numeric value, and 0 names no meeting.
    query->setParameter(0, meetingId.isNull() ? QVariant() : QVariant(meetingId.toLongLong()));
    return query->open();
}

} // namespace quorv::db
