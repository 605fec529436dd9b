/*
 * Maps meeting rooms from the RESOURCES table both ways, ID to name and name to ID, as load()
 * reads them, and adds rooms that idFor() cannot find. load() has to run first: idFor() looks only
 * in its name map, so before a load it would insert every name as a new room.
 */
#include "roomdirectory.h"

#include "i18n/programtexts.h"
#include "platform/data/connection.h"

#include <QSqlError>
#include <QSqlQuery>

namespace quorv::meetings {

bool RoomDirectory::load(QString *error)
{
    QSqlQuery query(m_connection.database());
    query.setForwardOnly(true);
    // Ordering by ID makes the lowest ID the one kept for a repeated name.
    if (!query.exec(QStringLiteral("SELECT RESOURCE_ID, RESOURCE_NAME FROM RESOURCES ORDER BY RESOURCE_ID"))) {
        *error = i18n::text(QStringLiteral("exchangeCannotReadRooms")).arg(m_connection.errorText(query.lastError()));
        return false;
    }
    while (query.next()) {
        const int id = query.value(0).toInt();
        const QString name = query.value(1).toString();
        m_names.insert(id, name);
        // Of rooms with the same name the first one counts.
        if (!m_ids.contains(name))
            m_ids.insert(name, id);
    }
    return true;
}

QString RoomDirectory::nameOf(const QVariant &resourceId) const
{
    // A null ID and an ID that was never loaded both give an empty name.
    return resourceId.isNull() ? QString() : m_names.value(resourceId.toInt());
}

QVariant RoomDirectory::idFor(const QString &name, QString *error)
{
    const auto known = m_ids.constFind(name);
    if (known != m_ids.constEnd())
        return *known;
    const QVariant id = m_connection.scalar(
        QStringLiteral("INSERT INTO RESOURCES (RESOURCE_NAME) VALUES (?) RETURNING RESOURCE_ID"), {name});
    if (!id.isValid()) {
        *error = i18n::text(QStringLiteral("exchangeCannotAddRoom")).arg(name, m_connection.lastError());
        return {};
    }
    m_ids.insert(name, id.toInt());
    m_names.insert(id.toInt(), name);
    // Only rooms inserted here count toward addedCount().
    ++m_added;
    return id.toInt();
}

} // namespace quorv::meetings
