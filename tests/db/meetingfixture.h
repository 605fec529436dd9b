/*
 * Fixture owning a temporary meeting database on the engine under test, and a connection to it.
 * setUp creates the TestDatabase, then opens it through openMeetingDatabase with CreateIfMissing.
 * tearDown drops the connection before the database. Helpers store meetings, participants,
 * assignments and attachments with plain SQL and return their generated keys. refuseMinutes adds a
 * trigger that aborts any update of a meeting's minutes. QUORV_MEETING_FIXTURE_INIT runs
 * QUORV_REQUIRE_ENGINE, then fails the test with the fixture's error if setUp fails.
 */
#pragma once

#include "support/testdatabase.h"

#include "db/schemaversion.h"

#include <QTest>

// A meeting database on the engine under test, with helpers that store rows the plain SQL way.
namespace quorv::test {

class MeetingFixture
{
public:
    // If the database is invalid, setUp keeps its error and leaves connection null, so callers
    // must check the result before touching connection.
    bool setUp(data::Engine engine = testEngine())
    {
        m_database = std::make_unique<TestDatabase>(engine);
        if (!m_database->isValid()) {
            m_error = m_database->error();
            return false;
        }
        connection = std::make_unique<data::Connection>();
        return db::openMeetingDatabase(*connection, m_database->target(), data::Connection::OpenMode::CreateIfMissing, &m_error);
    }

    void tearDown()
    {
        // The connection is released first so that it closes before its database is removed.
        connection.reset();
        m_database.reset();
    }

    QString error() const { return m_error; }
    const data::ConnectionTarget &target() const { return m_database->target(); }
    TestDatabase &database() { return *m_database; }

    int insert(const QString &sql, const QVariantList &values)
    {
        // Appends a RETURNING clause for the key: RESOURCE_ID when the SQL mentions RESOURCES,
        // otherwise ID. For example, a MEETING insert ends in " RETURNING ID". A statement that
        // returns no valid key gives -1.
        const QVariant key = connection->scalar(sql + QStringLiteral(" RETURNING ") +
                                                    (sql.contains(QLatin1String("RESOURCES")) ? QStringLiteral("RESOURCE_ID") : QStringLiteral("ID")),
                                                values);
        return key.isValid() ? key.toInt() : -1;
    }
    int meeting(const QString &subject, const QString &address = {})
    {
        // An empty address is stored as NULL. Start and finish are fixed one hour apart.
        return insert(QStringLiteral("INSERT INTO MEETING (MEET_SUBJECT, MEET_ADRESS, START, FINISH) VALUES (?, ?, ?, ?)"),
                      {subject, address.isEmpty() ? QVariant() : QVariant(address), QStringLiteral("2026-12-14 10:00:00"),
                       QStringLiteral("2026-12-14 11:00:00")});
    }
    int participant(int meetingId, const QString &name, const QString &job = {}, const QString &company = {})
    {
        // An empty job title or company is stored as NULL, not as an empty string.
        return insert(QStringLiteral("INSERT INTO PARTICIPANT (FIO, JOB_TITLE, COMPANY, MEETING_ID) VALUES (?, ?, ?, ?)"),
                      {name, job.isEmpty() ? QVariant() : QVariant(job), company.isEmpty() ? QVariant() : QVariant(company), meetingId});
    }
    int assignment(int meetingId, int participantId, const QVariant &done, const QString &text = QStringLiteral("Prepare the budget"))
    {
        // The term is fixed; done is stored exactly as passed, NULL included.
        return insert(QStringLiteral("INSERT INTO ASSIGNMENT (ASSIGNMENT, DONE, MEETING_ID, PARTICIPANT_ID, TERM_DATE) VALUES (?, ?, ?, ?, ?)"),
                      {text, done, meetingId, participantId, QStringLiteral("2026-12-31 00:00:00")});
    }
    int attachment(int meetingId, const QString &name)
    {
        return insert(QStringLiteral("INSERT INTO ATTACHMENT (ATTACH_FILE_PATH, FILE_CREATE_DATE, MEETING_ID, ATTACH_FILE_NAME) VALUES (?, ?, ?, ?)"),
                      {QString(QStringLiteral("/home/anna/") + name), QStringLiteral("2026-12-01 09:15:02"), meetingId, name});
    }
    qlonglong count(const QString &table, const QString &where = {})
    {
        // where is pasted into the SQL text, so it must be empty or a whole clause such as "WHERE
        // ID = 1".
        return connection->scalar(QStringLiteral("SELECT count(*) FROM %1 %2").arg(table, where)).toLongLong();
    }

    std::unique_ptr<data::Connection> connection;

private:
    std::unique_ptr<TestDatabase> m_database;
    QString m_error;
};

} // namespace quorv::test

#define QUORV_MEETING_FIXTURE_INIT(fixture)                                                          \
    QUORV_REQUIRE_ENGINE();                                                                          \
    QVERIFY2((fixture).setUp(), qPrintable((fixture).error()))

namespace quorv::test {

// Makes the database refuse to store a meeting's minutes, as a lock or a permission would.
inline bool refuseMinutes(data::Connection &connection)
{
    // SQLite takes the abort in the trigger body. Otherwise a plpgsql function and a row trigger
    // are needed, and the result is false if either statement fails.
    if (connection.engine() == data::Engine::Sqlite)
        return connection.exec(QStringLiteral("CREATE TRIGGER refuse_minutes BEFORE UPDATE OF MEET_MOM ON MEETING "
                                              "BEGIN SELECT RAISE(ABORT, 'the minutes are locked'); END"));
    return connection.exec(QStringLiteral("CREATE FUNCTION refuse_minutes() RETURNS trigger LANGUAGE plpgsql AS $$ "
                                          "BEGIN RAISE EXCEPTION 'the minutes are locked'; END $$")) &&
           connection.exec(QStringLiteral("CREATE TRIGGER refuse_minutes BEFORE UPDATE OF MEET_MOM ON MEETING "
                                          "FOR EACH ROW EXECUTE FUNCTION refuse_minutes()"));
}

} // namespace quorv::test
