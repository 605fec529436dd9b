/*
 * Checks the meeting database schema on the connection the fixture sets up in init and tears down
 * in cleanup. It covers the column order of each table, the stored schema version, and how opening
 * reacts to an older, a newer or a foreign database. Other tests write rows through the fixture
 * and plain SQL. They check that deleting a meeting cascades, that removing participants or rooms
 * leaves dangling references, that key counters are not reused, and that lookup columns are
 * indexed. columnsOf reads field names through a SELECT * dataset, so the order the database
 * itself reports is what gets compared.
 */
#include "meetingfixture.h"

#include "db/meetingschema.h"
#include "platform/data/dataset.h"

#include <QCryptographicHash>
#include <QFile>

using namespace quorv;

// The meeting database as it is created, versioned and refused.
class SchemaTest : public QObject
{
    Q_OBJECT
    test::MeetingFixture m_fixture;

    // Returns the upper-cased field names in the order the dataset reports them; if the open
    // fails, the list holds only the error text, so the comparison fails and prints the reason.
    QStringList columnsOf(const QString &table)
    {
        data::Dataset all(*m_fixture.connection);
        all.setSql(QStringLiteral("SELECT * FROM ") + table);
        if (!all.open())
            return {all.lastError()};
        QStringList names;
        // Upper-casing evens out engines that report unquoted names in lower case, as PostgreSQL
        // does.
        for (const auto &field : all.fields())
            names << field.name.toUpper();
        return names;
    }

private Q_SLOTS:
    void init() { QUORV_MEETING_FIXTURE_INIT(m_fixture); }
    void cleanup() { m_fixture.tearDown(); }

    void tablesHaveTheirColumnsInOrder_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QStringList>("columns");
        // The expected lists fix the order of the columns as well as their set, since QCOMPARE on
        // QStringList is order-sensitive.
        QTest::newRow("MEETING") << "MEETING" << QStringList{
            "ID", "MEET_DATE", "MEET_TIME_FROM", "MEET_TIME_TO", "MEET_SUBJECT", "MEET_ADRESS", "MEET_DESCR", "MEET_MOM",
            "MEET_PRIORITY", "ACTUAL_FINISH", "ACTUAL_START", "EVENT_TYPE", "FINISH", "GROUP_ID", "LABEL_COLOR", "MESSAGE",
            "OPTIONS", "PARENT_ID", "RECURRENCE_INDEX", "RECURRENCE_INFO", "REMINDER_DATE", "REMINDER_MINUTES_BEFORE_START",
            "REMINDER_RESOURCES_DATA", "RESOURCE_ID", "START", "STATE", "TASK_COMPLETE_FIELD", "TASK_INDEX_FIELD",
            "TASK_LINKS_FIELD", "TASK_STATUS_FIELD"};
        QTest::newRow("PARTICIPANT") << "PARTICIPANT" << QStringList{"ID", "FIO", "JOB_TITLE", "COMPANY", "MEETING_ID"};
        QTest::newRow("ASSIGNMENT") << "ASSIGNMENT" << QStringList{"ID", "FIO", "ASSIGNMENT", "DONE", "NOTE", "MEETING_ID",
                                                                  "PARTICIPANT_ID", "TERM_DATE"};
        QTest::newRow("ATTACHMENT") << "ATTACHMENT" << QStringList{"ID", "ATTACH_FILE_PATH", "FILE_CREATE_DATE", "MEETING_ID",
                                                                  "ATTACH_FILE_NAME"};
        QTest::newRow("RESOURCES") << "RESOURCES" << QStringList{"RESOURCE_ID", "RESOURCE_COLOR", "RESOURCE_IMAGE_INDEX",
                                                                "RESOURCE_NAME"};
        QTest::newRow("MEETING_UID, beside the five") << "MEETING_UID" << QStringList{"MEETING_ID", "UID"};
    }

    void tablesHaveTheirColumnsInOrder()
    {
        QFETCH(QString, table);
        QFETCH(QStringList, columns);
        QCOMPARE(columnsOf(table), columns);
    }

    void versionIsStoredAndOpeningAgainChangesNothing()
    {
        // A freshly created database must read as this program's schema, at the current version,
        // with no foreign tables.
        const db::SchemaState state = db::inspectSchema(*m_fixture.connection);
        QCOMPARE(state.kind, db::SchemaState::Kind::Quorv);
        QCOMPARE(state.version, db::currentSchemaVersion);
        QVERIFY(state.foreignTables.isEmpty());
        m_fixture.meeting(QStringLiteral("Kept"));
        QString error;
        data::Connection again;
        // A second connection opening the existing database must succeed and leave the one meeting
        // in place.
        QVERIFY2(db::openMeetingDatabase(again, m_fixture.target(), data::Connection::OpenMode::ExistingOnly, &error), qPrintable(error));
        QCOMPARE(m_fixture.count(QStringLiteral("MEETING")), 1);
    }

    // A database of the version before UIDs were kept gets their table when opened, and keeps its meetings.
    void olderDatabaseGetsTheUidTable()
    {
        m_fixture.meeting(QStringLiteral("Kept"));
        // Dropping the UID table and lowering the stored version turns the database back into the
        // older layout while it keeps one meeting.
        QVERIFY(m_fixture.connection->exec(QStringLiteral("DROP TABLE MEETING_UID")));
        QVERIFY(m_fixture.connection->exec(QStringLiteral("UPDATE QUORV_SCHEMA SET VERSION = 2")));
        QString error;
        // ensureSchema upgrades in place: the version rises to the current one, MEETING_UID comes
        // back with its two columns, and the meeting survives.
        QVERIFY2(db::ensureSchema(*m_fixture.connection, &error), qPrintable(error));
        QCOMPARE(m_fixture.connection->scalar(QStringLiteral("SELECT VERSION FROM QUORV_SCHEMA")).toInt(), db::currentSchemaVersion);
        QCOMPARE(columnsOf(QStringLiteral("MEETING_UID")), QStringList({"MEETING_ID", "UID"}));
        QCOMPARE(m_fixture.count(QStringLiteral("MEETING")), 1);
        // A UID names an existing meeting.
        QVERIFY(!m_fixture.connection->exec(QStringLiteral("INSERT INTO MEETING_UID (MEETING_ID, UID) VALUES (4242, 'x@y')")));
    }

    void newerSchemaIsRefusedNotDowngraded()
    {
        // A version above the current one must be refused with an error naming the version and the
        // word "newer", and the stored number must still read 99 afterwards.
        QVERIFY(m_fixture.connection->exec(QStringLiteral("UPDATE QUORV_SCHEMA SET VERSION = 99")));
        data::Connection again;
        QString error;
        QVERIFY(!db::openMeetingDatabase(again, m_fixture.target(), data::Connection::OpenMode::ExistingOnly, &error));
        QVERIFY2(error.contains(QStringLiteral("99")) && error.contains(QStringLiteral("newer")), qPrintable(error));
        QCOMPARE(m_fixture.connection->scalar(QStringLiteral("SELECT VERSION FROM QUORV_SCHEMA")).toInt(), 99);
    }

    void foreignDatabaseIsRefusedAndLeftAlone()
    {
        // A separate database holding a single unrelated table and nothing of the meeting schema.
        test::TestDatabase foreign;
        QVERIFY(foreign.isValid());
        data::Connection connection;
        QVERIFY(connection.open(foreign.target(), data::Connection::OpenMode::CreateIfMissing));
        QVERIFY(connection.exec(QStringLiteral("CREATE TABLE invoices (id integer)")));
        connection.close();
        QString error;
        // The refusal names the unknown table, and reopening shows exactly one table, so opening
        // created nothing in it.
        QVERIFY(!db::openMeetingDatabase(connection, foreign.target(), data::Connection::OpenMode::ExistingOnly, &error));
        QVERIFY2(error.contains(QStringLiteral("invoices")), qPrintable(error));
        QVERIFY(connection.open(foreign.target()));
        QCOMPARE(connection.tables().size(), 1);
    }

    void deletingAMeetingDeletesWhatBelongsToIt()
    {
        const int kept = m_fixture.meeting(QStringLiteral("Kept"));
        const int gone = m_fixture.meeting(QStringLiteral("Gone"));
        // Each meeting gets one participant, one assignment and one attachment, so the counts
        // after deleting one meeting show which rows went with it.
        for (int meeting : {kept, gone}) {
            const int person = m_fixture.participant(meeting, QStringLiteral("Анна Петрова"));
            QVERIFY(m_fixture.assignment(meeting, person, 0) > 0);
            QVERIFY(m_fixture.attachment(meeting, QStringLiteral("plan.pdf")) > 0);
        }
        QVERIFY(m_fixture.connection->exec(QStringLiteral("INSERT INTO MEETING_UID (MEETING_ID, UID) VALUES (?, 'k@x'), (?, 'g@x')"),
                                           {kept, gone}));
        // Only the MEETING row is deleted directly; its rows in the four dependent tables must go
        // with it, while the kept meeting still has one row in each.
        QVERIFY(m_fixture.connection->exec(QStringLiteral("DELETE FROM MEETING WHERE ID = ?"), {gone}));
        for (const QString &table : {QStringLiteral("PARTICIPANT"), QStringLiteral("ASSIGNMENT"), QStringLiteral("ATTACHMENT"),
                                     QStringLiteral("MEETING_UID")}) {
            QCOMPARE(m_fixture.count(table, QStringLiteral("WHERE MEETING_ID = %1").arg(gone)), 0);
            QCOMPARE(m_fixture.count(table, QStringLiteral("WHERE MEETING_ID = %1").arg(kept)), 1);
        }
    }

    void removedParticipantsAndRoomsLeaveTheirReferences()
    {
        const int room = m_fixture.insert(QStringLiteral("INSERT INTO RESOURCES (RESOURCE_NAME) VALUES (?)"), {QStringLiteral("Blue room")});
        const int meeting = m_fixture.meeting(QStringLiteral("Review"));
        QVERIFY(m_fixture.connection->exec(QStringLiteral("UPDATE MEETING SET RESOURCE_ID = ? WHERE ID = ?"), {room, meeting}));
        const int person = m_fixture.participant(meeting, QStringLiteral("Boris"));
        const int task = m_fixture.assignment(meeting, person, 0);
        // Removing the participant and the room leaves their ids in ASSIGNMENT and MEETING
        // untouched, so these references are neither enforced nor set to NULL.
        QVERIFY(m_fixture.connection->exec(QStringLiteral("DELETE FROM PARTICIPANT WHERE ID = ?"), {person}));
        QVERIFY(m_fixture.connection->exec(QStringLiteral("DELETE FROM RESOURCES WHERE RESOURCE_ID = ?"), {room}));
        QCOMPARE(m_fixture.connection->scalar(QStringLiteral("SELECT PARTICIPANT_ID FROM ASSIGNMENT WHERE ID = ?"), {task}).toInt(), person);
        QCOMPARE(m_fixture.connection->scalar(QStringLiteral("SELECT RESOURCE_ID FROM MEETING WHERE ID = ?"), {meeting}).toInt(), room);
        // Dangling references are expected, not damage.
        QVERIFY(m_fixture.connection->exec(QStringLiteral("INSERT INTO ASSIGNMENT (MEETING_ID, PARTICIPANT_ID) VALUES (?, 424242)"), {meeting}));
    }

    void countersAreNeverReused()
    {
        const int first = m_fixture.meeting(QStringLiteral("First"));
        const int last = m_fixture.meeting(QStringLiteral("Last"));
        // After deleting the highest key the next insert must take the following number: if "Last"
        // was 2, "New" must be 3, not 2 again.
        QVERIFY(m_fixture.connection->exec(QStringLiteral("DELETE FROM MEETING WHERE ID = ?"), {last}));
        // A new meeting must not inherit the deleted meeting's key, and with it its document folder.
        QCOMPARE(m_fixture.meeting(QStringLiteral("New")), last + 1);
        QVERIFY(first < last);
    }

    void lookupColumnsAreIndexed()
    {
        const bool sqlite = m_fixture.connection->engine() == data::Engine::Sqlite;
        // Indexes are found through each engine's catalogue: sqlite_master for SQLite, pg_indexes
        // for the other engine, with table names compared case-insensitively and definitions
        // upper-cased.
        const QString sql = sqlite ? QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'index' AND tbl_name = ? AND sql LIKE ?")
                                   : QStringLiteral("SELECT count(*) FROM pg_indexes WHERE lower(tablename) = lower(?) AND upper(indexdef) LIKE ?");
        const QList<QPair<QString, QString>> expected = {{"PARTICIPANT", "MEETING_ID"}, {"ASSIGNMENT", "MEETING_ID"},
                                                         {"ASSIGNMENT", "PARTICIPANT_ID"}, {"ATTACHMENT", "MEETING_ID"},
                                                         {"MEETING", "START"}, {"MEETING_UID", "UID"}};
        for (const auto &[table, column] : expected)
            QVERIFY2(m_fixture.connection->scalar(sql, {table, QString(QStringLiteral("%(") + column + QStringLiteral(")%"))}).toInt() == 1,
                     qPrintable(table + QLatin1Char('.') + column));
    }
};

// Runs the tests with a QCoreApplication, as no widgets are needed.
QTEST_GUILESS_MAIN(SchemaTest)
#include "tst_schema.moc"
