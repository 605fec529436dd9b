#pragma once

#include "meetingfixture.h"

#include "platform/data/field.h"

#include <QFile>
#include <QSqlQuery>

namespace quorv::test {

// The calendar columns of every meeting, one text line per meeting in ID order, rooms by name:
// what an export followed by an import must keep.
inline QStringList meetingLines(data::Connection &connection)
{
    QSqlQuery query(connection.database());
    query.exec(QStringLiteral(
        "SELECT m.MEET_SUBJECT, m.MEET_ADRESS, m.MEET_DESCR, m.START, m.FINISH, r.RESOURCE_NAME, m.EVENT_TYPE, m.OPTIONS, "
        "m.STATE, m.LABEL_COLOR, m.RECURRENCE_INFO, m.REMINDER_MINUTES_BEFORE_START "
        "FROM MEETING m LEFT JOIN RESOURCES r ON r.RESOURCE_ID = m.RESOURCE_ID ORDER BY m.ID"));
    QStringList lines;
    while (query.next()) {
        QStringList values;
        for (int i = 0; i < 12; ++i) {
            const QVariant value = query.value(i);
            if (value.isNull())
                values << QStringLiteral("-");
            else if (value.metaType().id() == QMetaType::QDateTime)
                values << data::dateTimeToStorage(value.toDateTime());
            else if (value.metaType().id() == QMetaType::QByteArray)
                values << QString::fromUtf8(value.toByteArray());
            else
                values << value.toString();
        }
        lines << values.join(QStringLiteral(" | "));
    }
    return lines;
}

// A calendar file with the given events.
inline QByteArray calendar(const QList<QByteArray> &events)
{
    QByteArray text = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Elsewhere//EN\r\n";
    for (const QByteArray &e : events)
        text += e;
    return text + "END:VCALENDAR\r\n";
}

// An event in Berlin's zone that ends at 23:59 of its day, with more properties if given; its UID
// is made from the summary unless given.
inline QByteArray meetingEvent(const QByteArray &summary, const QByteArray &start, const QByteArray &more = {},
                               const QByteArray &uid = {})
{
    return "BEGIN:VEVENT\r\nUID:" + (uid.isEmpty() ? summary + "@elsewhere" : uid) + "\r\nDTSTAMP:20260101T000000Z\r\n"
           + "DTSTART;TZID=Europe/Berlin:" + start + "\r\nDTEND;TZID=Europe/Berlin:" + start.left(9) + "235900\r\nSUMMARY:"
           + summary + "\r\n" + more + "END:VEVENT\r\n";
}

inline bool writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

inline QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace quorv::test
