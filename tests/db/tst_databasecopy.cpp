/*
 * Fills an SQLite source with data in every stored table and copies it to the engine under test,
 * then back into a new SQLite file, comparing text dumps of all three databases. The data includes
 * Cyrillic text, HTML, binary bytes, nulls and a deleted row. dump turns each table into ordered
 * lines, so two databases compare with a single QCOMPARE whatever their engines. The other cases
 * check that the copy refuses a target already holding rows, and that a copy failing partway
 * leaves the target with no tables. init builds the source before each case, and cleanup tears it
 * down.
 */
#include "meetingfixture.h"

#include "db/databasecopy.h"
#include "db/meetingschema.h"
#include "platform/data/dataset.h"

using namespace quorv;

namespace {

// Every row of every table in key order, values in their text form: equal dumps mean equal data.
QStringList dump(data::Connection &connection)
{
    // Lines run table by table in storedTables order, and rows run in key order within each table.
    QStringList lines;
    for (const db::TableDef &table : db::storedTables()) {
        data::Dataset rows(connection);
        // Ordering by the table's key makes rows from different engines line up, however each
        // engine stores them.
        rows.setSql(QStringLiteral("SELECT * FROM %1 ORDER BY %2").arg(table.name, table.key()));
        // Field definitions come from the shared schema rather than from each connection, so both
        // sides are read column for column in the same way.
        rows.setFieldDefs(table.columns);
        if (!rows.open())
            return {rows.lastError()};
        for (int row = 0; row < rows.recordCount(); ++row) {
            QStringList values;
            for (int field = 0; field < rows.fieldCount(); ++field) {
                const QVariant value = rows.value(row, field);
                // Nulls get their own marker so they never equal an empty string. Byte arrays
                // become hex, so the 29-byte RECURRENCE_INFO value with its NUL and 0xff bytes
                // compares byte for byte.
                values << (value.isNull() ? QStringLiteral("<null>")
                           : value.typeId() == QMetaType::QByteArray ? QString::fromLatin1(value.toByteArray().toHex())
                                                                    : value.toString());
            }
            // The table name in front keeps equal rows of different tables apart.
            lines << table.name + QLatin1Char('|') + values.join(QLatin1Char('|'));
        }
    }
    return lines;
}

} // namespace

// Moving a team's data between an SQLite file and a PostgreSQL server, and back, without loss.
class DatabaseCopyTest : public QObject
{
    Q_OBJECT
    test::MeetingFixture m_source;
    // The id of the meeting that init inserts and then deletes. The round-trip case uses it to
    // check that the key sequence carries over.
    int m_deletedMeeting = 0;

private Q_SLOTS:
    void init()
    {
        QUORV_REQUIRE_ENGINE();
        // The source is always an SQLite file: the usual way is from one user's file to the team's server.
        QVERIFY2(m_source.setUp(data::Engine::Sqlite), qPrintable(m_source.error()));
        data::Connection &c = *m_source.connection;
        // This is the first row in the fresh file's RESOURCES table, which is what the RESOURCE_ID
        // = 1 in the UPDATE below relies on.
        QVERIFY(c.exec(QStringLiteral("INSERT INTO RESOURCES (RESOURCE_COLOR, RESOURCE_IMAGE_INDEX, RESOURCE_NAME) VALUES (16711680, 161, 'Синяя комната')")));
        const int planning = m_source.meeting(QStringLiteral("Планирование «2027»"), QStringLiteral("Зал 1"));
        QVERIFY(c.exec(QStringLiteral("UPDATE MEETING SET MEET_MOM = ?, RECURRENCE_INFO = ?, RESOURCE_ID = 1, OPTIONS = 3, "
                                      "REMINDER_DATE = '2026-12-14 09:50:00' WHERE ID = ?"),
                       {QStringLiteral("<html><body><p>Итоги: <b>да</b></p></body></html>"),
                        QByteArray("RRULE:FREQ=WEEKLY;BYDAY=MO\0\xff", 29), planning}));
        const int anna = m_source.participant(planning, QStringLiteral("Анна Петрова"), QStringLiteral("Инженер"), QStringLiteral("ООО Ромашка"));
        m_source.assignment(planning, anna, 1);
        // A second assignment with a null third argument, beside the one given 1, so both a value
        // and a null reach the copy.
        m_source.assignment(planning, anna, QVariant());
        m_source.attachment(planning, QStringLiteral("план.pdf"));
        QVERIFY(c.exec(QStringLiteral("INSERT INTO MEETING_UID (MEETING_ID, UID) VALUES (?, 'plan-2027@elsewhere')"), {planning}));
        // A meeting with an empty subject. It is the second MEETING row counted in the expected
        // progress.
        m_source.meeting(QString());
        // Created last and then deleted, so the key sequence stands past every remaining id. On a
        // fresh file, planning is 1, the blank meeting 2 and this one 3.
        m_deletedMeeting = m_source.meeting(QStringLiteral("Cancelled"));
        QVERIFY(c.exec(QStringLiteral("DELETE FROM MEETING WHERE ID = ?"), {m_deletedMeeting}));
    }

    void cleanup() { m_source.tearDown(); }

    void copiesThereAndBackWithoutLoss()
    {
        test::TestDatabase there; // the engine under test
        QVERIFY2(there.isValid(), qPrintable(there.error()));
        data::Connection target;
        QVERIFY(target.open(there.target(), data::Connection::OpenMode::CreateIfMissing));
        QStringList progress;
        QString error;
        QVERIFY2(db::copyDatabase(*m_source.connection, target,
                                  [&](const QString &table, qint64 done, qint64 total) {
                                      // Only the last report for each table is kept, giving "table
                                      // rows" once per table.
                                      if (done == total)
                                          progress << QStringLiteral("%1 %2").arg(table).arg(done);
                                  },
                                  &error),
                 qPrintable(error));
        // Parents come before the tables that refer to them. The deleted meeting is not counted,
        // so MEETING shows 2.
        QCOMPARE(progress, (QStringList{"RESOURCES 1", "MEETING 2", "MEETING_UID 1", "PARTICIPANT 1", "ASSIGNMENT 2", "ATTACHMENT 1"}));
        const QStringList original = dump(*m_source.connection);
        QCOMPARE(dump(target), original);

        test::TestDatabase back(data::Engine::Sqlite);
        data::Connection returned;
        QVERIFY(returned.open(back.target(), data::Connection::OpenMode::CreateIfMissing));
        // An empty callback is accepted. The second copy starts from the engine under test, so
        // reading from it is exercised too.
        QVERIFY2(db::copyDatabase(target, returned, {}, &error), qPrintable(error));
        QCOMPARE(dump(returned), original);

        // Keys of deleted rows stay used on both sides.
        for (data::Connection *copy : {&target, &returned}) {
            // With the ids above the new row must get 4, not the freed 3. This holds on the server
            // copy and on the SQLite copy alike.
            const QVariant id = copy->scalar(QStringLiteral("INSERT INTO MEETING (MEET_SUBJECT) VALUES ('New') RETURNING ID"));
            QCOMPARE(id.toInt(), m_deletedMeeting + 1);
        }
    }

    void refusesATargetThatHoldsData()
    {
        test::TestDatabase there;
        data::Connection target;
        QString error;
        // Unlike the round-trip case, the target is first opened through openMeetingDatabase, so
        // RESOURCES exists to take the pre-existing row.
        QVERIFY(db::openMeetingDatabase(target, there.target(), data::Connection::OpenMode::CreateIfMissing, &error));
        QVERIFY(target.exec(QStringLiteral("INSERT INTO RESOURCES (RESOURCE_NAME) VALUES ('Existing room')")));
        QVERIFY(!db::copyDatabase(*m_source.connection, target, {}, &error));
        // The error must name the table that already holds data.
        QVERIFY2(error.contains(QStringLiteral("RESOURCES")), qPrintable(error));
        // Nothing is copied: MEETING stays empty even though the source holds two meetings.
        QCOMPARE(target.scalar(QStringLiteral("SELECT count(*) FROM MEETING")).toInt(), 0);
    }

    void aFailedCopyLeavesTheTargetEmpty()
    {
        // A row that the target's engine refuses halfway: a name beyond 255 characters, which
        // PostgreSQL rejects and SQLite would keep, so the source gets a column the target lacks.
        test::TestDatabase there;
        data::Connection target;
        QVERIFY(target.open(there.target(), data::Connection::OpenMode::CreateIfMissing));
        // 300 characters, beyond the 255 that the case expects the target to refuse.
        QVERIFY(m_source.connection->exec(QStringLiteral("UPDATE PARTICIPANT SET FIO = ?"), {QString(300, QLatin1Char('x'))}));
        QString error;
        const bool copied = db::copyDatabase(*m_source.connection, target, {}, &error);
        // The copy runs first and the engine is checked afterwards, so the SQLite run still goes
        // through the whole copy before skipping.
        if (target.engine() == data::Engine::Sqlite)
            QSKIP("SQLite keeps long texts; the refusal is PostgreSQL's");
        QVERIFY(!copied);
        QVERIFY2(error.contains(QStringLiteral("PARTICIPANT")), qPrintable(error));
        // No tables are left at all, not merely empty ones.
        QVERIFY(target.tables().isEmpty());
    }
};

QTEST_GUILESS_MAIN(DatabaseCopyTest)
#include "tst_databasecopy.moc"
