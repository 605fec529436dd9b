// Two Quorvs on one database: what one stores, the other's calendar and lists show without a
// restart; what one is typing is never overwritten by the other's news.
#include "meetingfixture.h"

#include "db/meetingqueries.h"
#include "db/meetingstorage.h"
#include "db/teamchanges.h"
#include "platform/calendar/reminderscheduler.h"

#include <QSignalSpy>
#include <QTest>

using namespace quorv;
using scheduler::EventStorage;
using scheduler::SchedulerEvent;

namespace {

// One running program's side: its connection, queries, calendar storage and the team's changes.
struct Teammate
{
    data::Connection connection;
    std::unique_ptr<db::MeetingQueries> queries;
    std::unique_ptr<db::MeetingStorage> storage;
    std::unique_ptr<db::TeamChanges> team;

    // Opens the queries with the details of the meeting shown.
    bool open(const data::ConnectionTarget &target, int shownMeeting, QString *error)
    {
        if (!connection.open(target)) {
            *error = connection.lastError();
            return false;
        }
        queries = std::make_unique<db::MeetingQueries>(connection);
        storage = std::make_unique<db::MeetingStorage>(connection, queries->DsetMeetings, queries->dsetResources);
        team = std::make_unique<db::TeamChanges>(connection, *queries);
        for (data::Dataset *details : {queries->dsetParticipants, queries->dsetAssignments, queries->dsetAttachment})
            details->setParameter(0, shownMeeting);
        return queries->openAtStartup(error) && team->start(error);
    }
    ~Teammate()
    {
        team.reset();
        storage.reset();
        queries.reset();
    }
};

} // namespace

class TestTeamChanges : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void aTeammatesChangesAppear();
    void whatIsBeingTypedIsNotOverwritten();
    void aDismissedReminderDoesNotBlockTheMinutes();
    void roomsFollowWithinASecond();
    void aTeammatesImportArrivesWhole();

private:
    test::MeetingFixture m_fixture;
    std::unique_ptr<Teammate> m_anna;
    std::unique_ptr<Teammate> m_boris;
    int m_meeting = 0;
};

void TestTeamChanges::init()
{
    QUORV_MEETING_FIXTURE_INIT(m_fixture);
    m_meeting = m_fixture.meeting(QStringLiteral("Budget"));
    m_fixture.participant(m_meeting, QStringLiteral("Vera"));
    QString error;
    m_anna = std::make_unique<Teammate>();
    m_boris = std::make_unique<Teammate>();
    QVERIFY2(m_anna->open(m_fixture.target(), m_meeting, &error) && m_boris->open(m_fixture.target(), m_meeting, &error), qPrintable(error));
}

void TestTeamChanges::cleanup()
{
    m_anna.reset();
    m_boris.reset();
    m_fixture.tearDown();
}

void TestTeamChanges::aTeammatesChangesAppear()
{
    const bool notices = m_fixture.connection->engine() == data::Engine::PostgreSql;
    QVERIFY(m_boris->team->isListening() == notices);

    // Anna moves the meeting, creates one and deletes it again; Boris's calendar follows.
    SchedulerEvent moved = m_anna->storage->event(m_meeting);
    moved.start = moved.start.addSecs(3600);
    moved.finish = moved.finish.addSecs(3600);
    QVERIFY(m_anna->storage->changeEvent(moved));
    SchedulerEvent created = moved;
    created.caption = QStringLiteral("Retrospective");
    const qint64 createdId = m_anna->storage->createEvent(created);
    QVERIFY(createdId > 0);
    QVERIFY(m_anna->queries->dsetParticipants->append());
    QVERIFY(m_anna->queries->dsetParticipants->setValue(QStringLiteral("FIO"), QStringLiteral("Gleb")));
    QVERIFY(m_anna->queries->dsetParticipants->setValue(QStringLiteral("MEETING_ID"), m_meeting));
    QVERIFY(m_anna->queries->dsetParticipants->post());
    if (!notices) {
        // SQLite announces nothing: Boris sees the stored state when his queries are read again.
        QTest::qWait(50);
        QCOMPARE(m_boris->storage->event(m_meeting).start, moved.start.addSecs(-3600));
        return;
    }
    QTRY_COMPARE(m_boris->storage->event(m_meeting).start, moved.start);
    QTRY_VERIFY(m_boris->storage->contains(createdId));
    QCOMPARE(m_boris->storage->event(createdId).caption, QStringLiteral("Retrospective"));
    // The details of the meeting Boris has open gain the participant.
    QTRY_COMPARE(m_boris->queries->dsetParticipants->recordCount(), 2);

    QSignalSpy deleted(m_boris->storage.get(), &EventStorage::eventDeleted);
    QVERIFY(m_anna->storage->deleteEvent(createdId));
    QTRY_COMPARE(deleted.count(), 1);
    QVERIFY(!m_boris->storage->contains(createdId));
    // Anna's own changes came back to her as echoes and changed nothing.
    QCOMPARE(m_anna->storage->event(m_meeting), m_boris->storage->event(m_meeting));
}

void TestTeamChanges::whatIsBeingTypedIsNotOverwritten()
{
    if (m_fixture.connection->engine() != data::Engine::PostgreSql)
        QSKIP("only PostgreSQL announces changes");
    // Boris is typing a new subject into the meeting's row.
    data::Dataset &borisMeetings = *m_boris->queries->DsetMeetings;
    QVERIFY(borisMeetings.locate(QStringLiteral("ID"), m_meeting));
    QVERIFY(borisMeetings.setValue(QStringLiteral("MEET_SUBJECT"), QStringLiteral("Boris's subject")));
    // Anna renames it meanwhile.
    SchedulerEvent renamed = m_anna->storage->event(m_meeting);
    renamed.caption = QStringLiteral("Anna's subject");
    QVERIFY(m_anna->storage->changeEvent(renamed));
    // A participant Anna adds afterwards is announced after the rename: once Boris sees it, the
    // rename's notice has arrived too. Boris's typing stays.
    QVERIFY(m_anna->queries->dsetParticipants->append());
    QVERIFY(m_anna->queries->dsetParticipants->setValue(QStringLiteral("FIO"), QStringLiteral("Gleb")));
    QVERIFY(m_anna->queries->dsetParticipants->setValue(QStringLiteral("MEETING_ID"), m_meeting));
    QVERIFY(m_anna->queries->dsetParticipants->post());
    QTRY_COMPARE(m_boris->queries->dsetParticipants->recordCount(), 2);
    QCOMPARE(borisMeetings.state(), data::Dataset::State::Edit);
    QCOMPARE(borisMeetings.value(QStringLiteral("MEET_SUBJECT")).toString(), QStringLiteral("Boris's subject"));

    // His post finds the conflict; cancelling shows Anna's subject; a second try succeeds.
    QVERIFY(!borisMeetings.post());
    QVERIFY(borisMeetings.lastError().contains(QLatin1String("changed by another user")));
    borisMeetings.cancel();
    QCOMPARE(borisMeetings.value(QStringLiteral("MEET_SUBJECT")).toString(), QStringLiteral("Anna's subject"));
    QTRY_COMPARE(m_boris->storage->event(m_meeting).caption, QStringLiteral("Anna's subject"));
    QVERIFY(borisMeetings.setValue(QStringLiteral("MEET_SUBJECT"), QStringLiteral("Boris's subject")));
    QVERIFY2(borisMeetings.post(), qPrintable(borisMeetings.lastError()));
    QTRY_COMPARE(m_anna->storage->event(m_meeting).caption, QStringLiteral("Boris's subject"));
}

// Anna dismisses the meeting's reminder while Boris writes its minutes: different columns of one
// row, so both are stored.
void TestTeamChanges::aDismissedReminderDoesNotBlockTheMinutes()
{
    SchedulerEvent withReminder = m_anna->storage->event(m_meeting);
    withReminder.options |= SchedulerEvent::ReminderOn;
    withReminder.reminderMinutesBeforeStart = 15;
    QVERIFY(m_anna->storage->changeEvent(withReminder));
    QTRY_VERIFY(m_fixture.connection->engine() != data::Engine::PostgreSql ||
                m_boris->storage->event(m_meeting).isReminderOn());
    if (m_fixture.connection->engine() != data::Engine::PostgreSql)
        QVERIFY(m_boris->queries->DsetMeetings->reopen());
    SchedulerEvent minutes = m_boris->storage->event(m_meeting);
    QVERIFY(minutes.isReminderOn());

    scheduler::ReminderScheduler reminders(m_anna->storage.get());
    scheduler::Reminder due;
    due.eventId = m_meeting;
    QVERIFY(reminders.dismiss(due));

    minutes.message = QStringLiteral("Budget approved");
    QVERIFY2(m_boris->storage->changeEvent(minutes), qPrintable(m_boris->storage->lastError()));
    QCOMPARE(m_fixture.connection->scalar(QStringLiteral("SELECT MEET_DESCR FROM MEETING WHERE ID = ?"), {m_meeting})
                 .toString(),
             QStringLiteral("Budget approved"));
    QCOMPARE(
        m_fixture.connection->scalar(QStringLiteral("SELECT OPTIONS FROM MEETING WHERE ID = ?"), {m_meeting}).toInt() &
            SchedulerEvent::ReminderOn,
        0);
}

// Rooms a teammate adds, renames or deletes show in the other window within a second, in the
// same order in both.
void TestTeamChanges::roomsFollowWithinASecond()
{
    if (m_fixture.connection->engine() != data::Engine::PostgreSql)
        QSKIP("only PostgreSQL announces changes");
    auto names = [](const db::MeetingStorage &storage) {
        QStringList shown;
        for (const scheduler::SchedulerResource &room : storage.resources())
            shown << room.name;
        return shown;
    };
    data::Dataset &rooms = *m_anna->queries->dsetResources;
    for (const char *name : {"Blue room", "Green room"}) {
        QVERIFY(rooms.append());
        QVERIFY(rooms.setValue(QStringLiteral("RESOURCE_NAME"), QString::fromLatin1(name)));
        QVERIFY(rooms.post());
    }
    QTRY_COMPARE_WITH_TIMEOUT(names(*m_boris->storage), (QStringList{"Blue room", "Green room"}), 1000);
    QCOMPARE(names(*m_anna->storage), names(*m_boris->storage));

    QVERIFY(rooms.locate(QStringLiteral("RESOURCE_NAME"), QStringLiteral("Blue room")));
    QVERIFY(rooms.setValue(QStringLiteral("RESOURCE_NAME"), QStringLiteral("Board room")));
    QVERIFY(rooms.post());
    QTRY_COMPARE_WITH_TIMEOUT(names(*m_boris->storage), (QStringList{"Board room", "Green room"}), 1000);

    QVERIFY(rooms.locate(QStringLiteral("RESOURCE_NAME"), QStringLiteral("Green room")));
    QVERIFY(rooms.deleteCurrent());
    QTRY_COMPARE_WITH_TIMEOUT(names(*m_boris->storage), QStringList{"Board room"}, 1000);
}

// Thousands of meetings a teammate imports in one transaction all reach the other window,
// read a few hundred a statement.
void TestTeamChanges::aTeammatesImportArrivesWhole()
{
    if (m_fixture.connection->engine() != data::Engine::PostgreSql)
        QSKIP("only PostgreSQL announces changes");
    const int before = m_boris->storage->eventCount();
    QVERIFY(m_fixture.connection->exec(QStringLiteral(
        "INSERT INTO MEETING (MEET_SUBJECT, START, FINISH) SELECT 'Imported ' || n, "
        "TIMESTAMP '2027-01-04 09:00' + n * INTERVAL '1 hour', TIMESTAMP '2027-01-04 09:30' + n * INTERVAL '1 hour' "
        "FROM generate_series(1, 3000) AS n")));
    QTRY_COMPARE_WITH_TIMEOUT(m_boris->storage->eventCount(), before + 3000, 20000);
    QTRY_COMPARE(m_anna->storage->eventCount(), before + 3000);
    QCOMPARE(m_boris->queries->DsetMeetings->recordCount(), before + 3000);
}

QTEST_GUILESS_MAIN(TestTeamChanges)
#include "tst_teamchanges.moc"
