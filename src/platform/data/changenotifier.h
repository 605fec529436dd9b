#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QSqlDriver>
#include <QString>

#include <optional>

namespace quorv::data {

class Connection;

// Reports the rows that any program changes in a PostgreSQL database, as the server announces them
// on a notification channel. The server delivers a notification when the transaction that made it
// commits, so only committed changes are reported and a rolled-back one never is. Each change comes
// once per key, marked as this connection's own echo or another's; a payload that does not read as
// a change is logged and ignored. SQLite has no notifications: there start() does nothing and
// succeeds, and rowChanged() never fires.
//
// Notifications are read from the connection's socket by the event loop of the connection's thread,
// so rowChanged() only fires while that loop runs; a notifier is used in the connection's thread.
// The notifier follows one opening of its connection: after the connection is closed and opened
// again, start() has to be called again.
//
// The payload is "TABLE KEY", or "TABLE OLDKEY NEWKEY" when an update changed the row's key: a table
// name of letters, digits and underscores, and whole-number keys, separated by single blanks.
class ChangeNotifier : public QObject
{
    Q_OBJECT

public:
    // What one payload says: a table and the keys of its changed row (two when the key changed).
    struct Change
    {
        QString table;
        QList<qlonglong> keys;
    };

    // The connection must stay alive for as long as the notifier.
    explicit ChangeNotifier(Connection &connection, QObject *parent = nullptr);
    ~ChangeNotifier() override;
    ChangeNotifier(const ChangeNotifier &) = delete;
    ChangeNotifier &operator=(const ChangeNotifier &) = delete;

    // True on PostgreSQL, the engine that announces changes.
    bool isSupported() const;
    // Starts listening on a channel (case matters), in place of any earlier one. Refused while the
    // connection has a transaction open: a rollback would silently undo the subscription.
    bool start(const QString &channel);
    void stop();
    bool isListening() const { return !m_channel.isEmpty(); }
    QString channel() const { return m_channel; }
    QString lastError() const { return m_lastError; }

    // The change a payload names, or nothing for a payload of another form.
    static std::optional<Change> parsePayload(const QString &payload);

Q_SIGNALS:
    // One row of a table was inserted, updated or deleted; ownConnection marks the echo of a change
    // that this notifier's own connection committed.
    void rowChanged(const QString &table, const QVariant &key, bool ownConnection);

private:
    void onNotification(const QString &channel, QSqlDriver::NotificationSource source, const QVariant &payload);
    bool fail(const QString &message);

    Connection &m_connection;
    QPointer<QSqlDriver> m_driver; // gone when the connection closes
    QString m_channel;
    bool m_ownsSubscription = false; // false when another notifier on the connection listened first
    QMetaObject::Connection m_signalConnection;
    QString m_lastError;
};

} // namespace quorv::data
