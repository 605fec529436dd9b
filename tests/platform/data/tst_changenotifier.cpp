#include "support/testdatabase.h"

#include "platform/data/changenotifier.h"
#include "platform/data/connection.h"

#include <QSignalSpy>
#include <QSqlDriver>
#include <QTest>

using namespace quorv;
using data::ChangeNotifier;
using data::Connection;

namespace {

const QString channel = QStringLiteral("test_changes");

// "TABLE KEY own|other" for each report a spy caught, in order.
QStringList reports(const QSignalSpy &spy)
{
    QStringList lines;
    for (const QList<QVariant> &arguments : spy)
        lines << QStringLiteral("%1 %2 %3")
                     .arg(arguments.at(0).toString(), arguments.at(1).toString(),
                          arguments.at(2).toBool() ? QStringLiteral("own") : QStringLiteral("other"));
    return lines;
}

} // namespace

#define QUORV_REQUIRE_NOTIFICATIONS()                                                               \
    do {                                                                                            \
        if (test::testEngine() != data::Engine::PostgreSql)                                         \
            QSKIP("only PostgreSQL announces changes");                                             \
    } while (false)

// Hearing of the rows other programs change: what is reported, how it is marked, and what is not.
class ChangeNotifierTest : public QObject
{
    Q_OBJECT
    std::unique_ptr<test::TestDatabase> m_database;
    std::unique_ptr<Connection> m_writer; // another program's connection
    std::unique_ptr<Connection> m_reader; // the one that listens

    // Sends a notification the way a trigger does: at the commit of the writer's transaction.
    bool announce(const QString &payload, const QString &on = channel)
    {
        data::Transaction transaction(*m_writer);
        return m_writer->exec(QStringLiteral("SELECT pg_notify(?, ?)"), {on, payload}) && transaction.commit();
    }

private Q_SLOTS:
    void init()
    {
        QUORV_REQUIRE_ENGINE();
        m_database = std::make_unique<test::TestDatabase>();
        QVERIFY2(m_database->isValid(), qPrintable(m_database->error()));
        m_writer = std::make_unique<Connection>();
        m_reader = std::make_unique<Connection>();
        QVERIFY2(m_writer->open(m_database->target(), Connection::OpenMode::CreateIfMissing), qPrintable(m_writer->lastError()));
        QVERIFY2(m_reader->open(m_database->target()), qPrintable(m_reader->lastError()));
    }

    void cleanup()
    {
        m_reader.reset();
        m_writer.reset();
        m_database.reset();
    }

    void payloadsAreRead_data()
    {
        QTest::addColumn<QString>("payload");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QList<qlonglong>>("keys");
        QTest::newRow("one key") << "MEETING 42" << true << "MEETING" << QList<qlonglong>{42};
        QTest::newRow("key changed") << "RESOURCES 7 40" << true << "RESOURCES" << QList<qlonglong>{7, 40};
        QTest::newRow("key updated to itself") << "ITEM 7 7" << true << "ITEM" << QList<qlonglong>{7}; // one row, told once
        QTest::newRow("negative key") << "item_2 -5" << true << "item_2" << QList<qlonglong>{-5};
        QTest::newRow("largest key") << "ITEM 999999999999999999" << true << "ITEM" << QList<qlonglong>{999999999999999999LL};
        QTest::newRow("empty") << "" << false << "" << QList<qlonglong>{};
        QTest::newRow("no key") << "MEETING" << false << "" << QList<qlonglong>{};
        QTest::newRow("text key") << "MEETING forty-two" << false << "" << QList<qlonglong>{};
        QTest::newRow("fraction") << "MEETING 4.5" << false << "" << QList<qlonglong>{};
        QTest::newRow("three keys") << "MEETING 1 2 3" << false << "" << QList<qlonglong>{};
        QTest::newRow("two blanks") << "MEETING  42" << false << "" << QList<qlonglong>{};
        QTest::newRow("leading blank") << " MEETING 42" << false << "" << QList<qlonglong>{};
        QTest::newRow("trailing line break") << "MEETING 42\n" << false << "" << QList<qlonglong>{};
        QTest::newRow("table starts with a digit") << "1MEETING 42" << false << "" << QList<qlonglong>{};
        QTest::newRow("statement") << "MEETING; DROP TABLE MEETING 1" << false << "" << QList<qlonglong>{};
        QTest::newRow("key beyond 64 bits") << "MEETING 99999999999999999999" << false << "" << QList<qlonglong>{};
    }

    void payloadsAreRead()
    {
        QFETCH(QString, payload);
        QFETCH(bool, valid);
        QFETCH(QString, table);
        QFETCH(QList<qlonglong>, keys);
        const auto change = ChangeNotifier::parsePayload(payload);
        QCOMPARE(change.has_value(), valid);
        if (change) {
            QCOMPARE(change->table, table);
            QCOMPARE(change->keys, keys);
        }
    }

    void sqliteHasNothingToListenTo()
    {
        if (test::testEngine() != data::Engine::Sqlite)
            QSKIP("SQLite's case");
        ChangeNotifier notifier(*m_reader);
        QVERIFY(!notifier.isSupported());
        QVERIFY(notifier.start(channel));
        QVERIFY(notifier.lastError().isEmpty());
        QVERIFY(!notifier.isListening());
    }

    void committedChangesOfOthersAreReported()
    {
        QUORV_REQUIRE_NOTIFICATIONS();
        ChangeNotifier notifier(*m_reader);
        QVERIFY(notifier.isSupported());
        QVERIFY2(notifier.start(channel), qPrintable(notifier.lastError()));
        QSignalSpy spy(&notifier, &ChangeNotifier::rowChanged);
        QVERIFY(announce(QStringLiteral("MEETING 42")));
        QVERIFY(announce(QStringLiteral("RESOURCES 7 40")));
        QTRY_COMPARE(reports(spy), (QStringList{"MEETING 42 other", "RESOURCES 7 other", "RESOURCES 40 other"}));
        QCOMPARE(spy.first().at(1).typeId(), QMetaType::LongLong);
    }

    void ownChangesAreMarkedOwn()
    {
        QUORV_REQUIRE_NOTIFICATIONS();
        ChangeNotifier own(*m_writer);
        ChangeNotifier other(*m_reader);
        QVERIFY(own.start(channel) && other.start(channel));
        QSignalSpy ownSpy(&own, &ChangeNotifier::rowChanged);
        QSignalSpy otherSpy(&other, &ChangeNotifier::rowChanged);
        QVERIFY(announce(QStringLiteral("MEETING 1")));
        QTRY_COMPARE(reports(ownSpy), QStringList{"MEETING 1 own"});
        QTRY_COMPARE(reports(otherSpy), QStringList{"MEETING 1 other"});
    }

    // Each case does something that must not be reported, then commits a change that must: when
    // that one arrives, anything the first had caused would have arrived before it.
    void whatIsNotAChangeIsIgnored_data()
    {
        QTest::addColumn<QString>("action");
        QTest::newRow("rolled back") << "rollback";
        QTest::newRow("malformed payload") << "malformed";
        QTest::newRow("empty payload") << "empty";
        QTest::newRow("another channel") << "other channel";
    }

    void whatIsNotAChangeIsIgnored()
    {
        QUORV_REQUIRE_NOTIFICATIONS();
        QFETCH(QString, action);
        ChangeNotifier notifier(*m_reader);
        QVERIFY(notifier.start(channel));
        QSignalSpy spy(&notifier, &ChangeNotifier::rowChanged);
        if (action == QLatin1String("rollback")) {
            data::Transaction transaction(*m_writer);
            QVERIFY(m_writer->exec(QStringLiteral("SELECT pg_notify(?, ?)"), {channel, QStringLiteral("MEETING 1")}));
        } else if (action == QLatin1String("other channel")) {
            QVERIFY(announce(QStringLiteral("MEETING 1"), QStringLiteral("someone_elses")));
        } else {
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("ignored a notification on test_changes")));
            QVERIFY(announce(action == QLatin1String("malformed") ? QStringLiteral("MEETING; DROP TABLE") : QString()));
        }
        QVERIFY(announce(QStringLiteral("MEETING 2")));
        QTRY_COMPARE(reports(spy), QStringList{"MEETING 2 other"});
    }

    void startIsRefusedWhereItWouldNotHold()
    {
        QUORV_REQUIRE_NOTIFICATIONS();
        ChangeNotifier notifier(*m_reader);
        QVERIFY(!notifier.start(QString()));
        QVERIFY2(notifier.lastError().contains(QStringLiteral("no channel")), qPrintable(notifier.lastError()));
        {
            // Undoing the transaction would undo the subscription behind the notifier's back.
            data::Transaction transaction(*m_reader);
            QVERIFY(!notifier.start(channel));
            QVERIFY2(notifier.lastError().contains(QStringLiteral("transaction")), qPrintable(notifier.lastError()));
            QVERIFY(!notifier.isListening());
        }
        Connection closed;
        QVERIFY(closed.open(m_database->target()));
        closed.close();
        ChangeNotifier unopened(closed);
        QVERIFY(!unopened.start(channel));
        QVERIFY2(unopened.lastError().contains(QStringLiteral("not open")), qPrintable(unopened.lastError()));
        QVERIFY2(notifier.start(channel), qPrintable(notifier.lastError()));
    }

    void notifiersOfOneConnectionShareItsSubscription()
    {
        QUORV_REQUIRE_NOTIFICATIONS();
        QSqlDriver *driver = m_reader->database().driver();
        auto first = std::make_unique<ChangeNotifier>(*m_reader);
        ChangeNotifier second(*m_reader);
        QVERIFY(first->start(channel) && second.start(channel));
        QSignalSpy spy(&second, &ChangeNotifier::rowChanged);
        first.reset();
        QCOMPARE(driver->subscribedToNotifications(), QStringList{channel});
        QVERIFY(announce(QStringLiteral("MEETING 3")));
        QTRY_COMPARE(reports(spy), QStringList{"MEETING 3 other"});
        second.stop();
        QVERIFY(driver->subscribedToNotifications().isEmpty());
        // Restarting on another channel leaves the first one.
        QVERIFY(second.start(channel) && second.start(QStringLiteral("other_changes")));
        QCOMPARE(driver->subscribedToNotifications(), QStringList{QStringLiteral("other_changes")});
    }

    void closingTheConnectionFirstIsHarmless()
    {
        QUORV_REQUIRE_NOTIFICATIONS();
        ChangeNotifier notifier(*m_reader);
        QVERIFY(notifier.start(channel));
        m_reader->close();
        notifier.stop();
        QVERIFY(!notifier.isListening());
    }
};

QTEST_GUILESS_MAIN(ChangeNotifierTest)
#include "tst_changenotifier.moc"
