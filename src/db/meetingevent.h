#pragma once

#include "platform/calendar/schedulerevent.h"

#include <QBitArray>
#include <QStringList>
#include <QVariantList>

namespace quorv::data {
class Dataset;
}

namespace quorv::db {

// The one mapping between a MEETING row and a calendar event, both ways: every column that carries
// an event property (ID, MEET_SUBJECT as the caption, MEET_ADRESS, MEET_DESCR, START, FINISH,
// RESOURCE_ID, the calendar's own columns). The minutes (MEET_MOM) are no property of an event:
// they are the shown meeting's text (meetings/shownmeeting.h), which no calendar edit writes. The
// legacy columns MEET_DATE, MEET_TIME_FROM, MEET_TIME_TO, MEET_PRIORITY and MESSAGE are not mapped.
//
// Values are in the form the data layer reads and writes them: null, int, QString, QDateTime,
// QByteArray. What an event leaves empty is null in the row (an empty text, no parent, no
// resource), so that reading a row and writing the event back changes nothing.
namespace meetingevent {

// The mapped columns, ID first.
const QStringList &columns();
// The row values of an event, in the order of columns().
QVariantList values(const scheduler::SchedulerEvent &event);
// The event of a row's values in the order of columns(). An odd value (an unknown event type or
// state, a date that is no date) is read as well as it can be and logged, naming the row's ID.
scheduler::SchedulerEvent event(const QVariantList &values);

// Reads the mapped columns of the rows of one query of MEETING ("SELECT * FROM MEETING" or any
// query that returns the mapped columns), looking each column up once.
class RowReader
{
public:
    // The agenda (MEET_DESCR) is the long text of a row: read it, or leave it out of the event
    // when it is only to be shown on the calendar.
    enum class Texts { Read, LeftOut };

    explicit RowReader(const data::Dataset &rows, Texts texts = Texts::Read);
    bool isValid() const { return m_missing.isEmpty(); }
    // The columns the query lacks, for a message.
    QStringList missingColumns() const { return m_missing; }
    scheduler::SchedulerEvent event(int row) const;
    // The outline of a row's event: its id, start, finish, type, series and recurrence index, what
    // the calendar needs to place it; the other properties stay as a new event has them.
    scheduler::SchedulerEvent outline(int row) const;

private:
    scheduler::SchedulerEvent read(int row, const QBitArray &wanted) const;

    const data::Dataset &m_rows;
    QList<int> m_fields;       // the query's field of each mapped column
    QBitArray m_wanted;        // the query's fields to read
    QBitArray m_outlineWanted; // the query's fields that hold an outline
    QStringList m_missing;
    mutable QVariantList m_outlineValues; // reused from row to row: outlines are read for every row
};

// Writes into the pending row of a MEETING query (in edit or insert state) the columns whose
// values differ between `before` and `after`; an insert passes no `before` and writes every
// column that is not null. ID is never written. False with the dataset's message when a value
// does not fit its column.
bool writeChanges(data::Dataset &rows, const scheduler::SchedulerEvent *before, const scheduler::SchedulerEvent &after,
                  QString *error);

} // namespace meetingevent
} // namespace quorv::db
