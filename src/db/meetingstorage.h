#pragma once

#include "meetingevent.h"

#include "platform/calendar/eventstorage.h"

#include <QPointer>

#include <optional>

namespace quorv::data {
class Connection;
class Dataset;
} // namespace quorv::data

namespace quorv::db {

// The calendar's storage over the meetings query (`evStorage` over `DsetMeetings`): one event per
// MEETING row, mapped by meetingevent, and the resources of the resources query.
//
// Every edit of the calendar is written through the query (append, edit, post, delete), so that
// the query's notifications run, and an edit that writes several rows (a series and its
// exceptions) is one transaction: the calendar hears of it once it is committed. A failed edit
// leaves rows, query and calendar as they were. Edits leave the query's current row (the current
// meeting) where it was; only makeFocused moves it.
//
// Changes made to the query by others (a delete through the query, a refreshed row, a reopen) are
// followed: the calendar shows what the query holds.
class MeetingStorage : public scheduler::EventStorage
{
    Q_OBJECT

public:
    MeetingStorage(data::Connection &connection, data::Dataset *meetings, data::Dataset *resources,
                   QObject *parent = nullptr);

    // The event with its agenda and minutes, read from its row: the calendar keeps them out of
    // memory, since its views never draw them.
    scheduler::SchedulerEvent event(qint64 id) const override;

    // Makes the event's row the current row of the meetings query; false when there is none or
    // the pending row there cannot be stored first.
    bool makeFocused(qint64 id);
    // The event of the query's current row, 0 when there is none.
    qint64 focusedId() const;

protected:
    bool storeWrites(QList<RowWrite> &writes) override;

private:
    bool storeWrite(RowWrite &write);
    int rowOf(qint64 id) const;
    void loadEvents();
    void readBeforeEditing();
    void loadResources();
    void followRow(int row);
    bool isPendingRow(int row) const;

    data::Connection &m_connection;
    QPointer<data::Dataset> m_meetings;
    QPointer<data::Dataset> m_resources;
    // Reads what the calendar keeps: the rows without their long texts.
    std::optional<meetingevent::RowReader> m_reader;
    // Reads a whole row.
    std::optional<meetingevent::RowReader> m_wholeReader;
    bool m_writing = false;
    qint64 m_removing = 0;
};

} // namespace quorv::db
