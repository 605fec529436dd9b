/*
 * Tests that committed row changes are announced to other connections. A ChangeNotifier on a
 * second connection listens on db::changeChannel and emits rowChanged with table, key and an
 * own-change flag, which a QSignalSpy collects. Changes are made on the fixture's connection and
 * committed. heardUntilTheEnd then commits an end mark through pg_notify and waits for it, so
 * every earlier report has arrived before the comparison. Other cases check that change triggers
 * exist only on PostgreSQL and that ensureSchema restores them when an older schema is upgraded.
 * The notification cases skip on other engines.
 */
#include "meetingfixture.h"

#include "db/meetingschema.h"
#include "platform/data/changenotifier.h"

#include <QSignalSpy>
#include <QSqlQuery>

using namespace quorv;
using data::ChangeNotifier;

namespace {

// "TABLE KEY" for each report a spy caught, sorted: one statement may touch rows in any order.
QStringList reports(const QSignalSpy &spy)
{
    // The first signal argument is the table and the second the key, joined by a blank.
    QStringList lines;
    for (const QList<QVariant> &arguments : spy)
        lines << arguments.at(0).toString() + QLatin1Char(' ') + arguments.at(1).toString();
    lines.sort();
    return lines;
}

// Compared against the reports() output, so it has the same table-blank-key shape as a real
// report.
const QString endMark = QStringLiteral("END 0");

} // namespace

#define QUORV_REQUIRE_NOTIFICATIONS()                                                               \
    do {                                                                                            \
        if (test::testEngine() != data::Engine::PostgreSql)                                         \
            QSKIP("only PostgreSQL announces changes");                                             \
    } while (false)

// A team's database tells every open Quorv which rows changed, once they are committed.
class ChangeNotificationsTest : public QObject
{
    Q_OBJECT
    test::MeetingFixture m_fixture; // its connection is the teammate's
    // Second connection on the same target, opened in init, on which the notifiers listen.
    std::unique_ptr<data::Connection> m_listener;

    // What the listener hears up to a mark committed after everything else, so that nothing sent
    // before it can still be on its way.
    QStringList heardUntilTheEnd(QSignalSpy &spy)
    {
        // The mark is sent in its own committed transaction. PostgreSQL delivers notifications at
        // commit, in commit order, so the mark arrives after every change committed before it.
        data::Transaction transaction(*m_fixture.connection);
        if (!m_fixture.connection->exec(QStringLiteral("SELECT pg_notify(?, ?)"), {QLatin1String(db::changeChannel), endMark})
            || !transaction.commit())
            return {m_fixture.connection->lastError()};
        // qWaitFor keeps processing events until the mark shows up or its default timeout passes.
        if (!QTest::qWaitFor([&] { return reports(spy).contains(endMark); }))
            return {QStringLiteral("the end mark did not arrive")};
        QStringList heard = reports(spy);
        // Removes only the mark, leaving the row reports to compare.
        heard.removeOne(endMark);
        return heard;
    }

    QStringList triggerNames()
    {
        QStringList names;
        QSqlQuery query(m_fixture.connection->database());
        const bool sqlite = m_fixture.connection->engine() == data::Engine::Sqlite;
        // PostgreSQL names are upper-cased and internal triggers skipped, so the list compares
        // with expectedTriggerNames.
        query.exec(sqlite ? QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'trigger'")
                          : QStringLiteral("SELECT upper(tgname) FROM pg_trigger WHERE NOT tgisinternal"));
        while (query.next())
            names << query.value(0).toString();
        names.sort();
        return names;
    }

    static QStringList expectedTriggerNames()
    {
        // Any engine but PostgreSQL is expected to have no triggers; on PostgreSQL there is one
        // per meeting table.
        if (test::testEngine() != data::Engine::PostgreSql)
            return {};
        QStringList names;
        for (const db::TableDef &table : db::meetingTables())
            names << db::changeTriggerName(table);
        names.sort();
        return names;
    }

private Q_SLOTS:
    void init()
    {
        QUORV_MEETING_FIXTURE_INIT(m_fixture);
        // One row in each table, all with the key 1.
        const int meeting = m_fixture.meeting(QStringLiteral("Planning"));
        // The database is new, so each first row gets key 1; the checks confirm it before the
        // tests rely on it.
        QVERIFY(m_fixture.assignment(meeting, m_fixture.participant(meeting, QStringLiteral("Anna")), 0) == 1);
        QVERIFY(m_fixture.attachment(meeting, QStringLiteral("plan.pdf")) == 1);
        QVERIFY(m_fixture.insert(QStringLiteral("INSERT INTO RESOURCES (RESOURCE_NAME) VALUES ('Blue room')"), {}) == 1);
        m_listener = std::make_unique<data::Connection>();
        QVERIFY2(m_listener->open(m_fixture.target()), qPrintable(m_listener->lastError()));
    }

    void cleanup()
    {
        // The listener closes before the fixture removes the database it is connected to.
        m_listener.reset();
        m_fixture.tearDown();
    }

    void everyTableHasItsTriggerOnPostgreSqlOnly() { QCOMPARE(triggerNames(), expectedTriggerNames()); }

    void committedChangesReachAnotherConnection_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QStringList>("heard");
        // Expected lists are sorted as reports() sorts them. Deleting a meeting also reports each
        // row removed with it, and a statement matching nothing reports nothing.
        QTest::newRow("meeting created") << "INSERT INTO MEETING (MEET_SUBJECT) VALUES ('Review')" << QStringList{"MEETING 2"};
        QTest::newRow("meeting moved") << "UPDATE MEETING SET START = '2026-12-15 10:00:00' WHERE ID = 1" << QStringList{"MEETING 1"};
        QTest::newRow("meeting deleted with what belongs to it")
            << "DELETE FROM MEETING WHERE ID = 1" << QStringList{"ASSIGNMENT 1", "ATTACHMENT 1", "MEETING 1", "PARTICIPANT 1"};
        QTest::newRow("participant renamed") << "UPDATE PARTICIPANT SET FIO = 'Boris' WHERE ID = 1" << QStringList{"PARTICIPANT 1"};
        QTest::newRow("assignment done") << "UPDATE ASSIGNMENT SET DONE = 1 WHERE ID = 1" << QStringList{"ASSIGNMENT 1"};
        QTest::newRow("attachment added") << "INSERT INTO ATTACHMENT (MEETING_ID, ATTACH_FILE_NAME) VALUES (1, 'b.pdf')"
                                          << QStringList{"ATTACHMENT 2"};
        QTest::newRow("room removed") << "DELETE FROM RESOURCES WHERE RESOURCE_ID = 1" << QStringList{"RESOURCES 1"};
        // A row that moves to another key is gone under the old one and new under the other.
        QTest::newRow("room given another key") << "UPDATE RESOURCES SET RESOURCE_ID = 40 WHERE RESOURCE_ID = 1"
                                                << QStringList{"RESOURCES 1", "RESOURCES 40"};
        QTest::newRow("nothing matched") << "UPDATE MEETING SET MEET_SUBJECT = 'x' WHERE ID = 99" << QStringList{};
    }

    void committedChangesReachAnotherConnection()
    {
        QUORV_REQUIRE_NOTIFICATIONS();
        QFETCH(QString, sql);
        QFETCH(QStringList, heard);
        ChangeNotifier notifier(*m_listener);
        QVERIFY2(notifier.start(QLatin1String(db::changeChannel)), qPrintable(notifier.lastError()));
        QSignalSpy spy(&notifier, &ChangeNotifier::rowChanged);
        data::Transaction transaction(*m_fixture.connection);
        QVERIFY2(m_fixture.connection->exec(sql), qPrintable(m_fixture.connection->lastError()));
        QVERIFY(transaction.commit());
        QCOMPARE(heardUntilTheEnd(spy), heard);
        // The third argument is false for every report, since the change came from another
        // connection.
        for (const QList<QVariant> &arguments : spy)
            QVERIFY(!arguments.at(2).toBool());
    }

    // Meeting 2 is inserted and then updated in the same transaction, so one report covers both.
    void severalChangesInOneTransactionAreAllHeard()
    {
        QUORV_REQUIRE_NOTIFICATIONS();
        ChangeNotifier notifier(*m_listener);
        QVERIFY(notifier.start(QLatin1String(db::changeChannel)));
        QSignalSpy spy(&notifier, &ChangeNotifier::rowChanged);
        {
            data::Transaction transaction(*m_fixture.connection);
            QCOMPARE(m_fixture.meeting(QStringLiteral("Created")), 2);
            QVERIFY(m_fixture.connection->exec(QStringLiteral("UPDATE MEETING SET MEET_SUBJECT = 'Changed' WHERE ID = 2")));
            QVERIFY(m_fixture.connection->exec(QStringLiteral("UPDATE MEETING SET MEET_SUBJECT = 'Changed' WHERE ID = 1")));
            QVERIFY(m_fixture.connection->exec(QStringLiteral("DELETE FROM ATTACHMENT WHERE ID = 1")));
            QVERIFY(transaction.commit());
        }
        // Changing a row twice in one transaction is told once.
        QCOMPARE(heardUntilTheEnd(spy), (QStringList{"ATTACHMENT 1", "MEETING 1", "MEETING 2"}));
    }

    // The block ends without commit, so the insert and the delete are rolled back and only the end
    // mark arrives.
    void rolledBackChangesAreNotHeard()
    {
        QUORV_REQUIRE_NOTIFICATIONS();
        ChangeNotifier notifier(*m_listener);
        QVERIFY(notifier.start(QLatin1String(db::changeChannel)));
        QSignalSpy spy(&notifier, &ChangeNotifier::rowChanged);
        {
            data::Transaction transaction(*m_fixture.connection);
            QCOMPARE(m_fixture.meeting(QStringLiteral("Never")), 2);
            QVERIFY(m_fixture.connection->exec(QStringLiteral("DELETE FROM MEETING WHERE ID = 1")));
        }
        QCOMPARE(heardUntilTheEnd(spy), QStringList{});
    }

    // Both notifiers hear the same update. The one on the connection that made it flags it as own,
    // the other does not.
    void ownChangesAreMarkedOwn()
    {
        QUORV_REQUIRE_NOTIFICATIONS();
        ChangeNotifier own(*m_fixture.connection);
        ChangeNotifier other(*m_listener);
        QVERIFY(own.start(QLatin1String(db::changeChannel)) && other.start(QLatin1String(db::changeChannel)));
        QSignalSpy ownSpy(&own, &ChangeNotifier::rowChanged);
        QSignalSpy otherSpy(&other, &ChangeNotifier::rowChanged);
        QVERIFY(m_fixture.connection->exec(QStringLiteral("UPDATE MEETING SET MEET_SUBJECT = 'Mine' WHERE ID = 1")));
        // QTRY_COMPARE keeps processing events until each spy has its one report.
        QTRY_COMPARE(ownSpy.size(), 1);
        QTRY_COMPARE(otherSpy.size(), 1);
        QCOMPARE(ownSpy.first(), (QList<QVariant>{QStringLiteral("MEETING"), qlonglong(1), true}));
        QCOMPARE(otherSpy.first(), (QList<QVariant>{QStringLiteral("MEETING"), qlonglong(1), false}));
    }

    // Drops the triggers with their functions and the MEETING_UID table, and sets the version back
    // to 1. ensureSchema must then upgrade the database to the current version.
    void olderDatabaseGetsTheTriggersWhenOpened()
    {
        // The database as the version before announced changes left it.
        if (test::testEngine() == data::Engine::PostgreSql)
            for (const db::TableDef &table : db::meetingTables())
                QVERIFY(m_fixture.connection->exec(QStringLiteral("DROP TRIGGER %1 ON %2; DROP FUNCTION %1()")
                                                       .arg(db::changeTriggerName(table), table.name)));
        QVERIFY(m_fixture.connection->exec(QStringLiteral("DROP TABLE MEETING_UID"))); // came later still
        QVERIFY(m_fixture.connection->exec(QStringLiteral("UPDATE QUORV_SCHEMA SET VERSION = 1")));
        QCOMPARE(triggerNames(), QStringList{});

        QString error;
        QVERIFY2(db::ensureSchema(*m_fixture.connection, &error), qPrintable(error));
        QCOMPARE(m_fixture.connection->scalar(QStringLiteral("SELECT VERSION FROM QUORV_SCHEMA")).toInt(), db::currentSchemaVersion);
        QCOMPARE(triggerNames(), expectedTriggerNames());
        // The upgrade keeps existing rows: the one meeting from init is still there.
        QCOMPARE(m_fixture.count(QStringLiteral("MEETING")), 1);
        if (test::testEngine() != data::Engine::PostgreSql)
            return;
        ChangeNotifier notifier(*m_listener);
        QVERIFY(notifier.start(QLatin1String(db::changeChannel)));
        QSignalSpy spy(&notifier, &ChangeNotifier::rowChanged);
        QVERIFY(m_fixture.connection->exec(QStringLiteral("UPDATE PARTICIPANT SET FIO = 'Boris' WHERE ID = 1")));
        // Reports flow again after the upgrade, so the re-created triggers work and do not merely
        // exist.
        QCOMPARE(heardUntilTheEnd(spy), QStringList{"PARTICIPANT 1"});
    }
};

QTEST_GUILESS_MAIN(ChangeNotificationsTest)
#include "tst_changenotifications.moc"
