#pragma once

#include <QHash>
#include <QString>
#include <QVariant>

namespace quorv::data {
class Connection;
}

namespace quorv::meetings {

// The meeting rooms (RESOURCES) by identity and by name, as the calendar exchange names them.
class RoomDirectory
{
public:
    explicit RoomDirectory(data::Connection &connection) : m_connection(connection) {}

    bool load(QString *error);
    QString nameOf(const QVariant &resourceId) const;
    // The room of that name; one that does not exist yet is added to RESOURCES. An invalid variant
    // (with error set) when it cannot be added.
    QVariant idFor(const QString &name, QString *error);
    int addedCount() const { return m_added; }

private:
    data::Connection &m_connection;
    QHash<int, QString> m_names;
    QHash<QString, int> m_ids;
    int m_added = 0;
};

} // namespace quorv::meetings
