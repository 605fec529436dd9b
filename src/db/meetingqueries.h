#pragma once

#include "platform/data/dataset.h"

#include <QList>
#include <QObject>

namespace quorv::db {

// The named queries that the main window's grids, editors and calendar are bound to. Parameters
// are set by position; each MID starts as 0, which names no meeting, AID as null.
class MeetingQueries : public QObject
{
    Q_OBJECT
public:
    explicit MeetingQueries(data::Connection &connection, QObject *parent = nullptr);

    data::Dataset *DsetMeetings;
    data::Dataset *adressList;
    data::Dataset *dsetParticipants;
    data::Dataset *dsetParticipantList;
    data::Dataset *JobList;
    data::Dataset *dsetAssignments;
    data::Dataset *dsetCompanyList;
    data::Dataset *dsetParticipantFIO;
    data::Dataset *dsetRepAssignments;
    data::Dataset *dsetResources;
    data::Dataset *dsetAttachment;
    // The one row of the meeting whose details are shown, with its minutes and agenda.
    data::Dataset *dsetMeeting;

    // In the order the main window declares them.
    QList<data::Dataset *> all() const;
    data::Dataset *byName(const QString &name) const;

    // The opening of start-up: the suggestion lists and the participants first, then every query in
    // declaration order (an open one stays as it is) but the report, which is read when it is
    // first shown. False with the failing query's message.
    bool openAtStartup(QString *error);

    // Closes a detail query, sets its first parameter to the meeting and opens it again; false, and
    // the query as it was, when a pending row in it cannot be stored first.
    static bool reopenForMeeting(data::Dataset *query, const QVariant &meetingId);

private:
    QList<data::Dataset *> m_all;
};

// The SQL of the assignments report, written out column by column so that both engines return
// the same names: a.ID, a.FIO, …, p.FIO, m.ID, …, K, AssignmentID, DN, ….
QString reportQuerySql();
data::FieldDefs reportQueryFields();

} // namespace quorv::db
