/*
 * Checks the twelve named datasets the meetings window binds to: how they open on start-up, which
 * are read-only, and how the detail lists follow a chosen meeting through reopenForMeeting. Each
 * case gets a fresh fixture and a MeetingQueries on its connection, built but not opened. The
 * fixture helpers write rows directly, and the case then opens the queries it needs. Other cases
 * cover the distinct suggestion lists, the report's field names and its DN column, and writes made
 * through the meetings and participants datasets.
 */
#include "meetingfixture.h"

#include "db/meetingqueries.h"

using namespace quorv;
using data::Dataset;

// The named queries that the window is bound to, as they open at start-up and follow the meetings.
class MeetingQueriesTest : public QObject
{
    Q_OBJECT
    test::MeetingFixture m_fixture;
    std::unique_ptr<db::MeetingQueries> m_queries;

    // Sorted, so the comparisons do not depend on the order in which a query returns its rows.
    QStringList column(Dataset *query, const QString &field)
    {
        QStringList values;
        for (int row = 0; row < query->recordCount(); ++row)
            values << query->value(row, query->fieldIndex(field)).toString();
        values.sort();
        return values;
    }

private Q_SLOTS:
    void init()
    {
        QUORV_MEETING_FIXTURE_INIT(m_fixture);
        m_queries = std::make_unique<db::MeetingQueries>(*m_fixture.connection);
    }
    // The queries go before tearDown, since they use the fixture's connection.
    void cleanup()
    {
        m_queries.reset();
        m_fixture.tearDown();
    }

    // Start-up opens every query but the report, which is read when it is first shown.
    void everyQueryOpensOnAnEmptyDatabase()
    {
        // Before anything opens, the participants list is bound to meeting 0 and the executor
        // lookup's second parameter is null.
        QCOMPARE(m_queries->all().size(), 12);
        QCOMPARE(m_queries->dsetParticipants->parameter(0), QVariant(0));
        QVERIFY(m_queries->dsetParticipantFIO->parameter(1).isNull());
        QString error;
        QVERIFY2(m_queries->openAtStartup(&error), qPrintable(error));
        // The report alone stays closed after start-up, and then it must open on demand.
        QVERIFY(!m_queries->dsetRepAssignments->isOpen());
        QVERIFY2(m_queries->dsetRepAssignments->open(), qPrintable(m_queries->dsetRepAssignments->lastError()));
        for (Dataset *query : m_queries->all()) {
            QVERIFY2(query->isOpen(), qPrintable(query->objectName()));
            QCOMPARE(query->recordCount(), 0);
        }
        QVERIFY(m_queries->byName(QStringLiteral("dsetRepAssignments")) == m_queries->dsetRepAssignments);
        QVERIFY(!m_queries->DsetMeetings->isReadOnly());
        QVERIFY(m_queries->dsetRepAssignments->isReadOnly());
        QVERIFY(m_queries->adressList->isReadOnly());
    }

    void detailListsShowNoMeetingUntilOneIsChosen()
    {
        const int one = m_fixture.meeting(QStringLiteral("Planning"));
        const int two = m_fixture.meeting(QStringLiteral("Review"));
        // The first meeting on a fresh database has id 1.
        QCOMPARE(one, 1);
        const int anna = m_fixture.participant(one, QStringLiteral("Anna"));
        m_fixture.participant(two, QStringLiteral("Boris"));
        m_fixture.participant(two, QStringLiteral("Vera"));
        m_fixture.assignment(one, anna, 0);
        m_fixture.attachment(two, QStringLiteral("minutes.docx"));
        QString error;
        QVERIFY2(m_queries->openAtStartup(&error), qPrintable(error));
        // Rows exist, but with no meeting chosen each detail list, dsetMeeting included, shows
        // none.
        for (Dataset *query : {m_queries->dsetParticipants, m_queries->dsetAssignments, m_queries->dsetAttachment,
                               m_queries->dsetMeeting})
            QCOMPARE(query->recordCount(), 0);
        // The static helper rebinds a dataset to one meeting and reopens it. Anna's single
        // assignment is then found.
        QVERIFY(db::MeetingQueries::reopenForMeeting(m_queries->dsetAssignments, one));
        QCOMPARE(m_queries->dsetAssignments->recordCount(), 1);

        for (Dataset *query : {m_queries->dsetParticipants, m_queries->dsetAssignments, m_queries->dsetAttachment})
            QVERIFY(db::MeetingQueries::reopenForMeeting(query, two));
        QCOMPARE(column(m_queries->dsetParticipants, QStringLiteral("FIO")), (QStringList{QStringLiteral("Boris"), QStringLiteral("Vera")}));
        // Meeting two has participants but no assignments.
        QCOMPARE(m_queries->dsetAssignments->recordCount(), 0);
        QCOMPARE(m_queries->dsetAttachment->value(QStringLiteral("ATTACH_FILE_NAME")).toString(), QStringLiteral("minutes.docx"));
        // The participants list now holds the chosen meeting as its parameter.
        QCOMPARE(m_queries->dsetParticipants->parameter(0), QVariant(two));
    }

    void executorNameIsFoundByMeetingAndParticipant()
    {
        const int meeting = m_fixture.meeting(QStringLiteral("Planning"));
        const int anna = m_fixture.participant(meeting, QStringLiteral("Анна Петрова"));
        Dataset *fio = m_queries->dsetParticipantFIO;
        fio->setParameter(0, meeting);
        fio->setParameter(1, anna);
        // Parameter 0 is the meeting and parameter 1 the participant, and both must match.
        QVERIFY(fio->open());
        QCOMPARE(fio->value(QStringLiteral("FIO")).toString(), QStringLiteral("Анна Петрова"));
        // The query is closed before a parameter changes, then opened again.
        fio->close();
        fio->setParameter(1, anna + 100);
        QVERIFY(fio->open());
        // A participant id that does not exist gives no rows, not an error.
        QCOMPARE(fio->recordCount(), 0);
    }

    void suggestionListsHoldEachValueOnce()
    {
        const int one = m_fixture.meeting(QStringLiteral("A"), QStringLiteral("Room 1"));
        const int two = m_fixture.meeting(QStringLiteral("B"), QStringLiteral("Room 1"));
        m_fixture.meeting(QStringLiteral("C"), QStringLiteral("Конференц-зал"));
        m_fixture.participant(one, QStringLiteral("Anna"), QStringLiteral("Engineer"), QStringLiteral("Acme"));
        m_fixture.participant(two, QStringLiteral("Anna"), QStringLiteral("Engineer"), QStringLiteral("Globex"));
        QString error;
        QVERIFY(m_queries->openAtStartup(&error));
        // Room 1 is used by two meetings but listed once.
        QCOMPARE(column(m_queries->adressList, QStringLiteral("MEET_ADRESS")), (QStringList{QStringLiteral("Room 1"), QStringLiteral("Конференц-зал")}));
        QCOMPARE(column(m_queries->dsetParticipantList, QStringLiteral("FIO")), QStringList{QStringLiteral("Anna")});
        QCOMPARE(column(m_queries->JobList, QStringLiteral("JOB_TITLE")), QStringList{QStringLiteral("Engineer")});
        // Anna appears once and Engineer once, while the two different companies both appear.
        QCOMPARE(column(m_queries->dsetCompanyList, QStringLiteral("COMPANY")), (QStringList{QStringLiteral("Acme"), QStringLiteral("Globex")}));
    }

    void reportNamesItsFieldsAsTheGridExpects()
    {
        QString error;
        QVERIFY(m_queries->openAtStartup(&error));
        QVERIFY(m_queries->dsetRepAssignments->open());
        QStringList names;
        for (const auto &field : m_queries->dsetRepAssignments->fields())
            names << field.name;
        // Joined columns keep their table prefixes where names clash, e.g. a.FIO for the
        // assignment and p.FIO for the participant.
        QCOMPARE(names.mid(0, 11), (QStringList{"a.ID", "a.FIO", "ASSIGNMENT", "DONE", "NOTE", "MEETING_ID", "PARTICIPANT_ID",
                                                "TERM_DATE", "p.FIO", "m.ID", "MEET_DATE"}));
        // Positions 17 to 21, and 42 fields in all, are checked as the grid expects them.
        QCOMPARE(names.mid(17, 5), (QStringList{"MEET_PRIORITY", "K", "AssignmentID", "DN", "ACTUAL_FINISH"}));
        QCOMPARE(names.last(), QStringLiteral("TASK_STATUS_FIELD"));
        QCOMPARE(names.size(), 42);
    }

    void reportShowsDoneAsYesNoOrNothing_data()
    {
        QTest::addColumn<QVariant>("done");
        QTest::addColumn<QString>("shown");
        // DN is N for 0 and Y for 1. Every other value, including -1, 7 and null, gives a null DN.
        QTest::newRow("open") << QVariant(0) << "N";
        QTest::newRow("done") << QVariant(1) << "Y";
        QTest::newRow("undetermined") << QVariant(-1) << "";
        QTest::newRow("unexpected") << QVariant(7) << "";
        QTest::newRow("null") << QVariant() << "";
    }

    void reportShowsDoneAsYesNoOrNothing()
    {
        QFETCH(QVariant, done);
        QFETCH(QString, shown);
        const int meeting = m_fixture.meeting(QStringLiteral("Planning"));
        const int anna = m_fixture.participant(meeting, QStringLiteral("Anna"));
        const int task = m_fixture.assignment(meeting, anna, done);
        Dataset *report = m_queries->dsetRepAssignments;
        QVERIFY2(report->open(), qPrintable(report->lastError()));
        QCOMPARE(report->recordCount(), 1);
        QCOMPARE(report->value(QStringLiteral("DN")).toString(), shown);
        // An empty expected text means a real null, not an empty string.
        QCOMPARE(report->value(QStringLiteral("DN")).isNull(), shown.isEmpty());
        // K, AssignmentID and a.ID all carry the assignment's id.
        QCOMPARE(report->value(QStringLiteral("K")).toInt(), task);
        QCOMPARE(report->value(QStringLiteral("AssignmentID")).toInt(), task);
        QCOMPARE(report->value(QStringLiteral("a.ID")).toInt(), task);
        QCOMPARE(report->value(QStringLiteral("m.ID")).toInt(), meeting);
        QCOMPARE(report->value(QStringLiteral("p.FIO")).toString(), QStringLiteral("Anna"));
        QCOMPARE(report->value(QStringLiteral("MEET_SUBJECT")).toString(), QStringLiteral("Planning"));
        QCOMPARE(report->value(QStringLiteral("TERM_DATE")).toDateTime(), QDateTime(QDate(2026, 12, 31), QTime(0, 0)));
    }

    void reportLeavesOutAssignmentsWithoutTheirExecutor()
    {
        const int meeting = m_fixture.meeting(QStringLiteral("Planning"));
        const int anna = m_fixture.participant(meeting, QStringLiteral("Anna"));
        const int boris = m_fixture.participant(meeting, QStringLiteral("Boris"));
        m_fixture.assignment(meeting, anna, 0);
        m_fixture.assignment(meeting, boris, 0);
        // Boris's assignment row stays, but with his participant gone the report shows only
        // Anna's.
        QVERIFY(m_fixture.connection->exec(QStringLiteral("DELETE FROM PARTICIPANT WHERE ID = ?"), {boris}));
        QVERIFY(m_queries->dsetRepAssignments->open());
        QCOMPARE(m_queries->dsetRepAssignments->recordCount(), 1);
        QCOMPARE(m_queries->dsetRepAssignments->value(QStringLiteral("p.FIO")).toString(), QStringLiteral("Anna"));
    }

    void participantOfAMissingMeetingIsRefused()
    {
        // MID is 0 until a meeting is chosen, which names no meeting.
        QString error;
        QVERIFY(m_queries->openAtStartup(&error));
        Dataset *participants = m_queries->dsetParticipants;
        // MEETING_ID takes parameter 0, which is still 0 because no meeting is chosen.
        QVERIFY(participants->append());
        QVERIFY(participants->setValue(QStringLiteral("MEETING_ID"), participants->parameter(0)));
        QVERIFY(participants->setValue(QStringLiteral("FIO"), QStringLiteral("Anna")));
        QVERIFY(!participants->post());
        // The refusal must name PARTICIPANT and say the referenced row does not exist.
        QVERIFY2(participants->lastError().contains(QStringLiteral("PARTICIPANT"), Qt::CaseInsensitive)
                     && participants->lastError().contains(QStringLiteral("does not exist")),
                 qPrintable(participants->lastError()));
        // The pending row is dropped, and the table stays empty.
        participants->cancel();
        QCOMPARE(m_fixture.count(QStringLiteral("PARTICIPANT")), 0);
    }

    void meetingsAreWrittenThroughTheirQuery()
    {
        QString error;
        QVERIFY(m_queries->openAtStartup(&error));
        Dataset *meetings = m_queries->DsetMeetings;
        QVERIFY(meetings->append());
        QVERIFY(meetings->setValue(QStringLiteral("MEET_SUBJECT"), QStringLiteral("Бюджет 2027")));
        QVERIFY(meetings->setValue(QStringLiteral("START"), QDateTime(QDate(2027, 1, 11), QTime(9, 0))));
        QVERIFY(meetings->setValue(QStringLiteral("MEET_MOM"), QStringLiteral("<html><body><p><b>Decided</b></p></body></html>")));
        // Posting gives the new meeting its ID, which is then read from the same dataset.
        QVERIFY2(meetings->post(), qPrintable(meetings->lastError()));
        const int id = meetings->value(QStringLiteral("ID")).toInt();
        QVERIFY(id > 0);
        // Participants are bound to the new meeting, so MEETING_ID below is a real id and the post
        // succeeds.
        QVERIFY(db::MeetingQueries::reopenForMeeting(m_queries->dsetParticipants, id));
        Dataset *participants = m_queries->dsetParticipants;
        QVERIFY(participants->append());
        QVERIFY(participants->setValue(QStringLiteral("MEETING_ID"), participants->parameter(0)));
        QVERIFY(participants->setValue(QStringLiteral("FIO"), QStringLiteral("Anna")));
        QVERIFY2(participants->post(), qPrintable(participants->lastError()));
        // The address list can be reopened after the writes.
        QVERIFY(m_queries->adressList->reopen());
        QCOMPARE(m_fixture.count(QStringLiteral("PARTICIPANT"), QStringLiteral("WHERE MEETING_ID = %1").arg(id)), 1);
    }
};

QTEST_GUILESS_MAIN(MeetingQueriesTest)
#include "tst_meetingqueries.moc"
