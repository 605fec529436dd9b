/*
 * Subscribes the connection's driver to a notification channel and turns each notification on it
 * into one rowChanged() per key. Notifiers that share a driver share one subscription. A count,
 * kept as a dynamic property on the driver, rises in start() and falls in stop(), and the server
 * subscription ends only when it reaches zero. start() calls stop() first, and the destructor
 * calls stop().
 */
#include "changenotifier.h"

#include "connection.h"

#include "platform/strings/stringsstore.h"

#include <QLoggingCategory>
#include <QRegularExpression>
#include <QSqlError>

namespace quorv::data {

namespace {

Q_LOGGING_CATEGORY(lcChanges, "quorv.data.changes")

// Notifiers that share a connection share its subscription: the last one to stop ends it. The
// count lives on the driver, which goes away with the connection and its subscriptions.
QByteArray listenerCountName(const QString &channel)
{
    return QByteArrayLiteral("quorvChangeListeners:") + channel.toUtf8();
}

// Returns the new count, and removes the property at zero. Two notifiers on one channel make 2;
// the first stop leaves 1 and keeps the subscription, and the second reaches 0.
int addListener(QSqlDriver *driver, const QString &channel, int delta)
{
    const QByteArray name = listenerCountName(channel);
    const int count = driver->property(name.constData()).toInt() + delta;
    driver->setProperty(name.constData(), count > 0 ? QVariant(count) : QVariant());
    return count;
}

} // namespace

ChangeNotifier::ChangeNotifier(Connection &connection, QObject *parent) : QObject(parent), m_connection(connection) {}

ChangeNotifier::~ChangeNotifier()
{
    stop();
}

bool ChangeNotifier::isSupported() const
{
    return m_connection.engine() == Engine::PostgreSql;
}

bool ChangeNotifier::fail(const QString &message)
{
    m_lastError = message;
    return false;
}

bool ChangeNotifier::start(const QString &channel)
{
    stop();
    m_lastError.clear();
    if (!isSupported())
        return true;
    if (channel.isEmpty())
        return fail(strings::text(QStringLiteral("notifyNoChannel")));
    if (!m_connection.isOpen())
        return fail(strings::text(QStringLiteral("notifyDatabaseNotOpen")).arg(channel));
    if (m_connection.transactionDepth() > 0)
        return fail(strings::text(QStringLiteral("notifyTransactionOpen")).arg(channel));
    QSqlDriver *driver = m_connection.database().driver();
    // An existing subscription from another notifier is joined, not requested again. The count
    // rises only after success, so a refused subscription leaves it as it was.
    if (!driver->subscribedToNotifications().contains(channel) && !driver->subscribeToNotification(channel))
        return fail(strings::text(QStringLiteral("notifyCannotListen"))
                        .arg(channel, m_connection.target().displayName(), describe(driver->lastError())));
    addListener(driver, channel, +1);
    m_driver = driver;
    m_channel = channel;
    // The kept handle lets stop() cut just this notifier's link to the shared driver.
    m_signalConnection = connect(driver, &QSqlDriver::notification, this, &ChangeNotifier::onNotification);
    return true;
}

void ChangeNotifier::stop()
{
    if (m_channel.isEmpty())
        return;
    disconnect(m_signalConnection);
    // A driver that is already gone took its count with it; a null m_driver skips both the count
    // and the unsubscribe.
    if (m_driver && addListener(m_driver, m_channel, -1) == 0 && m_driver->isOpen()
        && m_driver->subscribedToNotifications().contains(m_channel))
        m_driver->unsubscribeFromNotification(m_channel);
    m_driver.clear();
    m_channel.clear();
}

std::optional<ChangeNotifier::Change> ChangeNotifier::parsePayload(const QString &payload)
{
    // The pattern is anchored, so the whole payload must match. Keys have at most 18 digits, so
    // toLongLong always fits in 64 bits.
    static const QRegularExpression form(
        QRegularExpression::anchoredPattern(QStringLiteral("([A-Za-z_][A-Za-z0-9_]*) (-?[0-9]{1,18})(?: (-?[0-9]{1,18}))?")));
    const QRegularExpressionMatch match = form.match(payload);
    if (!match.hasMatch())
        return std::nullopt;
    Change change{match.captured(1), {match.captured(2).toLongLong()}};
    // "events 42 57" gives keys 42 and 57; "events 42 42" gives only 42, since an unchanged key
    // names one row.
    if (match.hasCaptured(3) && match.captured(3).toLongLong() != change.keys.first())
        change.keys << match.captured(3).toLongLong();
    return change;
}

void ChangeNotifier::onNotification(const QString &channel, QSqlDriver::NotificationSource source, const QVariant &payload)
{
    // The shared driver also delivers the channels of other notifiers on the same connection.
    if (channel != m_channel)
        return;
    const std::optional<Change> change = parsePayload(payload.toString());
    if (!change) {
        qCWarning(lcChanges).noquote() << "ignored a notification on" << channel << "that names no changed row:" << payload.toString().left(200);
        return;
    }
    const bool own = source == QSqlDriver::SelfSource;
    // A receiver may delete the notifier on the first of two keys.
    const QPointer<ChangeNotifier> alive(this);
    for (const qlonglong key : change->keys) {
        Q_EMIT rowChanged(change->table, QVariant(key), own);
        if (!alive)
            return;
    }
}

} // namespace quorv::data
