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
