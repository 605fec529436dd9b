#include "teamchanges.h"

#include "meetingqueries.h"
#include "meetingschema.h"

#include "platform/data/changenotifier.h"
#include "platform/data/dataset.h"

#include <QLoggingCategory>

namespace quorv::db {

namespace {

Q_LOGGING_CATEGORY(lcTeam, "quorv.db.team")

} // namespace

TeamChanges::TeamChanges(data::Connection &connection, MeetingQueries &queries, QObject *parent)
    : QObject(parent), m_notifier(new data::ChangeNotifier(connection, this)), m_queries(queries)
{
    connect(m_notifier, &data::ChangeNotifier::rowChanged, this, &TeamChanges::follow);
}

bool TeamChanges::start(QString *error)
{
    if (m_notifier->start(QString::fromLatin1(changeChannel)))
        return true;
    if (error)
        *error = m_notifier->lastError();
    return false;
}

bool TeamChanges::isListening() const
{
    return m_notifier->isListening();
}

void TeamChanges::follow(const QString &table, const QVariant &key, bool ownConnection)
{
    // What this program stored itself, its queries know already.
    if (ownConnection)
        return;
    // The queries that show rows of that table and can read one again by its key; the report and
    // the suggestion lists, read-only, show their last reading.
    const QList<data::Dataset *> queries = m_queries.all();
    for (data::Dataset *query : queries) {
        if (!query->isOpen() || query->isReadOnly() || query->tableName().compare(table, Qt::CaseInsensitive) != 0)
            continue;
        if (query->refreshKey(key) == data::Dataset::RefreshOutcome::Failed)
            qCWarning(lcTeam).noquote() << "a change of" << table << key.toString()
                                        << "could not be read:" << query->lastError();
    }
}

} // namespace quorv::db
