#pragma once

#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QVariantList>

namespace quorv::data {
class ChangeNotifier;
class Connection;
} // namespace quorv::data

namespace quorv::db {

class MeetingQueries;

// Keeps the open queries in step with what teammates store in a shared PostgreSQL database: each
// row another program changes (reported by the server once committed) is read again in the queries
// that show its table, so the calendar and the detail lists follow without a restart. A row being
// edited here is left as typed; posting it finds the conflict if the same columns changed. The
// report is not among them: it shows its last refresh. On SQLite nothing happens.
//
// The notices of one burst (a teammate's import of thousands of meetings) are read together once
// the burst has been taken in, a few hundred rows a statement, rather than one statement a row.
class TeamChanges : public QObject
{
    Q_OBJECT

public:
    TeamChanges(data::Connection &connection, MeetingQueries &queries, QObject *parent = nullptr);

    // Starts listening; false with the server's message when it refuses.
    bool start(QString *error);
    bool isListening() const;

private:
    void follow(const QString &table, const QVariant &key, bool ownConnection);
    void readChanged();

    data::ChangeNotifier *m_notifier;
    MeetingQueries &m_queries;
    // The changed rows not read yet, by table, in the order they were announced.
    QList<QPair<QString, QVariantList>> m_changed;
    bool m_readQueued = false;
};

} // namespace quorv::db
