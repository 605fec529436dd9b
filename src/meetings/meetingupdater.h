#pragma once

#include <QHash>
#include <QList>
#include <QSqlQuery>
#include <QString>
#include <QVariantList>

namespace quorv::data {
class Connection;
}

namespace quorv::meetings {

// Brings the meetings an earlier import made up to date with their events in a new file, finding
// them by the UID their event came with. What an iCalendar event carries is replaced: subject,
// location, agenda, start and finish, recurrence, reminder, room, busy state and label. The rest
// stays: the ID, participants, assignments, minutes and attachments. As on the calendar, a series
// whose rule or first day changes loses its changed and deleted occurrences (their indexes would
// name other occurrences). Works inside the caller's transaction.
class MeetingUpdater
{
public:
    explicit MeetingUpdater(data::Connection &connection);

    // Reads which meetings carry which UID.
    bool load();
    // How many meetings came with that UID: more than one when a file was imported twice.
    int matchCount(const QString &uid) const { return int(m_byUid.value(uid).size()); }
    // Replaces the event's columns of every meeting with that UID; values are a new meeting's row
    // without its ID, in the order and the stored form MeetingInserter takes them.
    bool update(const QString &uid, const QVariantList &values);
    // Removes the occurrences of the series whose rule or first day changed.
    bool finish();
    QString errorString() const { return m_error; }

private:
    struct Stored
    {
        qint64 id = 0;
        bool pattern = false;
        QString startDay; // yyyy-MM-dd
        QByteArray recurrence;
    };

    bool failed(const QSqlQuery &query);

    data::Connection &m_connection;
    QHash<QString, QList<Stored>> m_byUid;
    QList<int> m_columns; // the updated columns' places in a row without ID
    QSqlQuery m_update;
    QList<qint64> m_redrawnSeries;
    QString m_error;
};

} // namespace quorv::meetings
