#include "teamchanges.h"

#include "meetingqueries.h"
#include "meetingschema.h"

#include "platform/data/changenotifier.h"
#include "platform/data/dataset.h"

#include <QLoggingCategory>
#include <QTimer>

#include <utility>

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
    if (m_changed.isEmpty() || m_changed.last().first != table)
        m_changed.append({table, {}});
    m_changed.last().second << key;
    // The rest of the burst is in the same read from the server: it is taken in first.
    if (!std::exchange(m_readQueued, true))
        QTimer::singleShot(0, this, &TeamChanges::readChanged);
}

void TeamChanges::readChanged()
{
    m_readQueued = false;
    const QList<QPair<QString, QVariantList>> changed = std::exchange(m_changed, {});
    // The queries that show rows of that table and can read one again by its key; the report and
    // the suggestion lists, read-only, show their last reading.
    const QList<data::Dataset *> queries = m_queries.all();
    for (const auto &[table, keys] : changed) {
        for (data::Dataset *query : queries) {
            if (!query->isOpen() || query->isReadOnly() || query->tableName().compare(table, Qt::CaseInsensitive) != 0)
                continue;
            if (!query->refreshKeys(keys))
                qCWarning(lcTeam).noquote() << "a change of" << keys.size() << "rows of" << table
                                            << "could not be read:" << query->lastError();
        }
    }
}

} // namespace quorv::db
