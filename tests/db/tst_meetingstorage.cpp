// The calendar's storage over the meetings query: what it reads from and writes to MEETING rows.
#include "eventfixture.h"
#include "meetingfixture.h"

#include "db/meetingevent.h"
#include "db/meetingqueries.h"
#include "db/meetingstorage.h"

#include <QSignalSpy>
#include <QTest>

using namespace quorv;
using scheduler::EventStorage;
using scheduler::SchedulerEvent;

namespace {

using test::at;
using test::singleEvent;

// Every column of a row as text, to see that nothing was written.
QString rowText(data::Connection &connection, qint64 id)
{
    // Columns that can hold long or binary content (the recurrence rule, any *_DATA column and the
    // task links) are reduced to their length. Every other column is cast to text, and NULL is
    // shown as '-', so a NULL turning into an empty value still shows as a change.
    const QStringList columns = db::meetingevent::columns();
    QStringList casts;
    for (const QString &column : columns)
        casts << QStringLiteral("COALESCE(CAST(%1 AS VARCHAR(10000)), '-')")
                     .arg(column == QLatin1String("RECURRENCE_INFO") || column.endsWith(QLatin1String("_DATA")) ||
                                  column == QLatin1String("TASK_LINKS_FIELD")
                              ? QStringLiteral("length(%1)").arg(column)
                              : column);
    // The per-column texts are joined with '|' into one string, so one scalar compares the whole
    // row. The subject followed by '|' is what oddRowsAreShownAndNotWrittenBack replaces to
    // predict the renamed row.
    return connection
        .scalar(QStringLiteral("SELECT %1 FROM MEETING WHERE ID = ?").arg(casts.join(QLatin1String(" || '|' || "))),
                {id})
        .toString();
}

} // namespace

// Each test fills rows through the fixture first and only then calls openStorage, so the queries
// read those rows when they open.
class TestMeetingStorage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void everyPropertySurvivesTheDatabase();
    void resourcesComeFromTheResourcesQuery();
    void followsWhatOthersDoThroughTheQuery();
    void notificationsComeAfterTheCommit();
    void aFailedSeriesDeleteLeavesEverything();
    void editsKeepTheCurrentMeeting();
    void meetingsAroundTheClockChangesKeepTheirTimes();
    void whatIsTypedIsShownOnlyOncePosted();
    void oddRowsAreShownAndNotWrittenBack_data();
    void oddRowsAreShownAndNotWrittenBack();

private:
    void openStorage();

    test::MeetingFixture m_fixture;
    // Owns the meetings and resources datasets the storage is built over, so it must outlive
    // m_storage; cleanup and openStorage drop the storage first for that reason.
    std::unique_ptr<db::MeetingQueries> m_queries;
    std::unique_ptr<db::MeetingStorage> m_storage;
};

void TestMeetingStorage::init()
{
    QUORV_MEETING_FIXTURE_INIT(m_fixture);
}

void TestMeetingStorage::cleanup()
{
    // The storage is released before the queries whose datasets it uses, and the fixture's
    // connection is torn down only after both are gone.
    m_storage.reset();
    m_queries.reset();
    m_fixture.tearDown();
}

void TestMeetingStorage::openStorage()
{
    // The old storage is dropped before its datasets are replaced, so a test can call this twice
    // to read everything back from the database.
    m_storage.reset();
    m_queries = std::make_unique<db::MeetingQueries>(*m_fixture.connection);
    // Both datasets must be open before the storage is built. A failed QVERIFY fails the test and
    // returns from this helper with m_storage still empty.
    QVERIFY2(m_queries->DsetMeetings->open(), qPrintable(m_queries->DsetMeetings->lastError()));
    QVERIFY(m_queries->dsetResources->open());
    m_storage =
        std::make_unique<db::MeetingStorage>(*m_fixture.connection, m_queries->DsetMeetings, m_queries->dsetResources);
}

// Sets every field of a pattern event, writes it and one changed occurrence, then reopens the
// storage on fresh queries so the comparison reads rows back from the database rather than from
// memory.
void TestMeetingStorage::everyPropertySurvivesTheDatabase()
{
    const int room = m_fixture.insert(QStringLiteral("INSERT INTO RESOURCES (RESOURCE_NAME) VALUES (?)"),
                                      {QStringLiteral("Blue room")});
    openStorage();
    SchedulerEvent event = singleEvent(QStringLiteral("Budget «2027»"), at("2026-12-14T10:00:00"), 90);
    event.eventType = SchedulerEvent::Pattern;
    event.recurrenceInfo = QStringLiteral("RRULE:FREQ=WEEKLY;BYDAY=MO;COUNT=10\nEXDATE:20261221T100000");
    event.location = QStringLiteral("Floor 3");
    event.message = QStringLiteral("1. Numbers\n2. Plans");
    event.resourceId = room;
    event.options = SchedulerEvent::ReminderOn | SchedulerEvent::AllDay;
    event.state = SchedulerEvent::Tentative;
    event.labelColor = 4;
    event.groupId = 7;
    event.reminderDate = at("2026-12-14T09:45:00");
    event.reminderMinutesBeforeStart = 15;
    // Binary data given with an explicit length of three, so it is stored and compared as raw
    // bytes rather than as a terminated string.
    event.reminderResourcesData = QByteArray("\x00\x01\xff", 3);
    event.actualStart = 46000;
    event.actualFinish = 46070;
    event.taskComplete = 50;
    event.taskIndex = 2;
    event.taskLinks = QByteArray("links");
    event.taskStatus = 1;
    const qint64 id = m_storage->createEvent(event);
    QVERIFY2(id > 0, qPrintable(m_storage->lastError()));
    SchedulerEvent exception = singleEvent(QStringLiteral("moved"), at("2026-12-28T11:00:00"));
    // Replacing occurrence 2 of the series creates its own row, whose parentId and recurrenceIndex
    // point back at the pattern.
    const qint64 exceptionId = m_storage->changeOccurrence(id, 2, exception);
    QVERIFY(exceptionId > 0);

    openStorage();
    // The id is assigned only by createEvent, so the expected event is given it before the whole
    // events are compared.
    event.id = id;
    QCOMPARE(m_storage->event(id), event);
    const SchedulerEvent storedException = m_storage->event(exceptionId);
    QCOMPARE(storedException.eventType, SchedulerEvent::ChangedOccurrence);
    QCOMPARE(storedException.parentId, id);
    QCOMPARE(storedException.recurrenceIndex, 2);
    QCOMPARE(storedException.start, exception.start);
    // The columns the calendar does not use stay empty.
    QCOMPARE(
        m_fixture.count(QStringLiteral("MEETING"), QStringLiteral("WHERE MEET_DATE IS NULL AND MEET_TIME_FROM IS NULL "
                                                                  "AND MESSAGE IS NULL AND MEET_PRIORITY IS NULL")),
        2);
}

void TestMeetingStorage::resourcesComeFromTheResourcesQuery()
{
    // Blue, green and red bytes from high to low: 0x0000FF is red.
    m_fixture.insert(
        QStringLiteral("INSERT INTO RESOURCES (RESOURCE_NAME, RESOURCE_COLOR, RESOURCE_IMAGE_INDEX) VALUES (?, ?, ?)"),
        {QStringLiteral("Red room"), 0x0000FF, 161});
    m_fixture.insert(QStringLiteral("INSERT INTO RESOURCES (RESOURCE_NAME) VALUES (?)"),
                     {QStringLiteral("Plain room")});
    openStorage();
    // The red room is expected first and the plain room second.
    const auto resources = m_storage->resources();
    QCOMPARE(resources.size(), 2);
    QCOMPARE(resources.at(0).name, QStringLiteral("Red room"));
    QCOMPARE(resources.at(0).color, QColor(Qt::red));
    QCOMPARE(resources.at(0).glyphIndex, 161);
    // A NULL colour gives an invalid QColor and a NULL image index gives -1, which keeps unset
    // values apart from black or glyph 0.
    QVERIFY(!resources.at(1).color.isValid());
    QCOMPARE(resources.at(1).glyphIndex, -1);

    // A row appended and posted through the resources dataset itself, not through the storage,
    // must still raise exactly one resourcesChanged and show up in the next resources() call.
    QSignalSpy changed(m_storage.get(), &EventStorage::resourcesChanged);
    QVERIFY(m_queries->dsetResources->append());
    QVERIFY(m_queries->dsetResources->setValue(QStringLiteral("RESOURCE_NAME"), QStringLiteral("New room")));
    QVERIFY(m_queries->dsetResources->post());
    QCOMPARE(changed.count(), 1);
    QCOMPARE(m_storage->resources().size(), 3);
}

void TestMeetingStorage::followsWhatOthersDoThroughTheQuery()
{
    const int first = m_fixture.meeting(QStringLiteral("first"));
    const int second = m_fixture.meeting(QStringLiteral("second"));
    openStorage();
    QCOMPARE(m_storage->eventCount(), 2);
    QSignalSpy changed(m_storage.get(), &EventStorage::eventChanged);
    QSignalSpy deleted(m_storage.get(), &EventStorage::eventDeleted);

    // Edits go straight through the shared meetings dataset, bypassing the storage's own methods.
    data::Dataset &meetings = *m_queries->DsetMeetings;
    QVERIFY(meetings.locate(QStringLiteral("ID"), first));
    QVERIFY(meetings.setValue(QStringLiteral("MEET_SUBJECT"), QStringLiteral("renamed")));
    // Typing into the row is not news yet; posting it is.
    QCOMPARE(changed.count(), 0);
    QVERIFY(meetings.post());
    QCOMPARE(changed.count(), 1);
    QCOMPARE(m_storage->event(first).caption, QStringLiteral("renamed"));

    QVERIFY(meetings.locate(QStringLiteral("ID"), second));
    // Deleting the dataset's current row must emit eventDeleted once, carrying the deleted id as
    // its first argument.
    QVERIFY(meetings.deleteCurrent());
    QCOMPARE(deleted.count(), 1);
    QCOMPARE(deleted.at(0).at(0).toLongLong(), qint64(second));
    QVERIFY(!m_storage->contains(second));

    // A meeting imported by another program appears when the query is read again.
    m_fixture.meeting(QStringLiteral("imported"));
    QSignalSpy reset(m_storage.get(), &EventStorage::reset);
    // Reopening re-reads the table and must announce at least one reset. The count stays 2 because
    // "second" was deleted and "imported" was added.
    QVERIFY(meetings.reopen());
    QVERIFY(reset.count() > 0);
    QCOMPARE(m_storage->eventCount(), 2);
}

void TestMeetingStorage::notificationsComeAfterTheCommit()
{
    openStorage();
    const qint64 id = m_storage->createEvent(singleEvent(QStringLiteral("seen"), at("2026-12-14T10:00:00")));
    // Another connection sees the row at the moment the calendar hears of it.
    data::Connection other;
    QVERIFY(other.open(m_fixture.target()));
    bool seenByOthers = false;
    // The slot runs while changeEvent emits and only records what the other connection reads; the
    // assertion comes after changeEvent returns.
    connect(m_storage.get(), &EventStorage::eventChanged, this, [&] {
        seenByOthers = other.scalar(QStringLiteral("SELECT MEET_SUBJECT FROM MEETING WHERE ID = ?"), {id}).toString() ==
                       QLatin1String("renamed");
    });
    SchedulerEvent renamed = m_storage->event(id);
    renamed.caption = QStringLiteral("renamed");
    QVERIFY(m_storage->changeEvent(renamed));
    QVERIFY(seenByOthers);
}

void TestMeetingStorage::aFailedSeriesDeleteLeavesEverything()
{
    // A row the database refuses to delete, as a lock or a permission would.
    const bool sqlite = m_fixture.connection->engine() == data::Engine::Sqlite;
    if (sqlite) {
        QVERIFY(m_fixture.connection->exec(
            QStringLiteral("CREATE TRIGGER keep_locked BEFORE DELETE ON MEETING WHEN OLD.MEET_SUBJECT = 'locked' "
                           "BEGIN SELECT RAISE(ABORT, 'the row is locked'); END")));
    } else {
        QVERIFY(m_fixture.connection->exec(QStringLiteral(
            "CREATE FUNCTION keep_locked() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
            "IF OLD.MEET_SUBJECT = 'locked' THEN RAISE EXCEPTION 'the row is locked'; END IF; RETURN OLD; END $$")));
        QVERIFY(m_fixture.connection->exec(QStringLiteral(
            "CREATE TRIGGER keep_locked BEFORE DELETE ON MEETING FOR EACH ROW EXECUTE FUNCTION keep_locked()")));
    }
    openStorage();
    SchedulerEvent pattern = singleEvent(QStringLiteral("series"), at("2026-12-14T09:00:00"));
    pattern.eventType = SchedulerEvent::Pattern;
    pattern.recurrenceInfo = QStringLiteral("RRULE:FREQ=DAILY;COUNT=5");
    const qint64 id = m_storage->createEvent(pattern);
    QVERIFY(m_storage->changeOccurrence(id, 1, singleEvent(QStringLiteral("moved"), at("2026-12-15T11:00:00"))) > 0);
    QVERIFY(m_storage->changeOccurrence(id, 2, singleEvent(QStringLiteral("locked"), at("2026-12-16T11:00:00"))) > 0);
    // Holds the pattern and both exceptions, to prove later that the storage's view lost none of
    // them.
    const QList<SchedulerEvent> before = m_storage->events();

    QSignalSpy deleted(m_storage.get(), &EventStorage::eventDeleted);
    // Deleting the pattern also deletes its exceptions, and the trigger refuses the "locked" one.
    // The whole call must fail with the database's message and emit no eventDeleted, not even for
    // the pattern or the other exception.
    QVERIFY(!m_storage->deleteEvent(id));
    QVERIFY2(m_storage->lastError().contains(QLatin1String("locked")), qPrintable(m_storage->lastError()));
    QCOMPARE(deleted.count(), 0);
    QCOMPARE(m_storage->events(), before);
    // The table and the meetings dataset both still hold three rows, so the dataset stays in step
    // with the database after the refused delete.
    QCOMPARE(m_fixture.count(QStringLiteral("MEETING")), 3);
    QCOMPARE(m_queries->DsetMeetings->recordCount(), 3);
}

void TestMeetingStorage::editsKeepTheCurrentMeeting()
{
    const int current = m_fixture.meeting(QStringLiteral("current"));
    const int other = m_fixture.meeting(QStringLiteral("other"));
    openStorage();
    // Focus is put on one meeting. Changing, creating and deleting other meetings must leave
    // focusedId on it.
    QVERIFY(m_storage->makeFocused(current));
    SchedulerEvent moved = m_storage->event(other);
    moved.start = moved.start.addDays(1);
    moved.finish = moved.finish.addDays(1);
    QVERIFY(m_storage->changeEvent(moved));
    QVERIFY(m_storage->createEvent(singleEvent(QStringLiteral("new"), at("2026-12-20T10:00:00"))) > 0);
    QVERIFY(m_storage->deleteEvent(other));
    QCOMPARE(m_storage->focusedId(), qint64(current));
    // makeFocused succeeds again on the meeting that is still there, and fails on the one just
    // deleted.
    QVERIFY(m_storage->makeFocused(current));
    QVERIFY(!m_storage->makeFocused(other));
}

void TestMeetingStorage::whatIsTypedIsShownOnlyOncePosted()
{
    const int meeting = m_fixture.meeting(QStringLiteral("stored subject"));
    openStorage();
    // Typed into the row before the calendar showed it.
    QVERIFY(m_queries->DsetMeetings->locate(QStringLiteral("ID"), meeting));
    QVERIFY(m_queries->DsetMeetings->setValue(QStringLiteral("MEET_SUBJECT"), QStringLiteral("typed subject")));
    // Occurrences are built from posted values only: the unposted edit in the dataset's current
    // row must not reach the calendar yet.
    const auto shown = m_storage->occurrencesInRange(at("2026-12-14T00:00:00"), at("2026-12-15T00:00:00"));
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown.first().caption(), QStringLiteral("stored subject"));
    // Posting the same row makes the same range show the typed subject.
    QVERIFY(m_queries->DsetMeetings->post());
    QCOMPARE(m_storage->occurrencesInRange(at("2026-12-14T00:00:00"), at("2026-12-15T00:00:00")).first().caption(),
             QStringLiteral("typed subject"));
}

// The tests run in Europe/Berlin: the clocks go forward on 29 March 2026 and back on 25 October.
void TestMeetingStorage::meetingsAroundTheClockChangesKeepTheirTimes()
{
    // Starts just before and just after each change's skipped or repeated hour, plus times near
    // the neighbouring midnights. The list order is also the order the day queries below return
    // them.
    const QStringList starts = {QStringLiteral("2026-03-28 23:30:00"), QStringLiteral("2026-03-29 01:30:00"),
                                QStringLiteral("2026-03-29 03:30:00"), QStringLiteral("2026-03-30 00:15:00"),
                                QStringLiteral("2026-10-25 01:30:00"), QStringLiteral("2026-10-25 03:30:00"),
                                QStringLiteral("2026-10-25 23:45:00"), QStringLiteral("2026-10-26 09:00:00")};
    // Each start text is also the subject, so the row can be found by it later. The finish is the
    // first eleven characters (date and space) followed by 23:59:00, so a start at 01:30:00
    // finishes at 23:59:00 on the same day.
    for (const QString &start : starts)
        m_fixture.insert(QStringLiteral("INSERT INTO MEETING (MEET_SUBJECT, START, FINISH) VALUES (?, ?, ?)"),
                         QVariantList{start, start, QString(start.left(11) + QStringLiteral("23:59:00"))});
    openStorage();
    QStringList shown;
    for (const QDate day :
         {QDate(2026, 3, 28), QDate(2026, 3, 29), QDate(2026, 3, 30), QDate(2026, 10, 25), QDate(2026, 10, 26)}) {
        // Each day is queried from local midnight to the next local midnight. Only occurrences
        // starting on that day are kept, so a meeting reaching into a neighbouring range is
        // counted once.
        for (const auto &occurrence : m_storage->occurrencesInRange(day.startOfDay(), day.addDays(1).startOfDay())) {
            if (occurrence.start().date() == day)
                shown << occurrence.start().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        }
    }
    // The collected wall-clock starts must equal the inserted text exactly, so a start shifted by
    // an hour on either change day fails here.
    QCOMPARE(shown, starts);
    // Reading each event singly by id must give the same wall-clock start as the range query did.
    for (const QString &start : starts)
        QCOMPARE(m_storage
                     ->event(m_fixture.connection
                                 ->scalar(QStringLiteral("SELECT ID FROM MEETING WHERE MEET_SUBJECT = ?"), {start})
                                 .toInt())
                     .start.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")),
                 start);
}

void TestMeetingStorage::oddRowsAreShownAndNotWrittenBack_data()
{
    // columns lists the extra columns to insert after MEET_SUBJECT, values holds one value for
    // each, and shown tells whether the row must have an occurrence in the test week.
    QTest::addColumn<QString>("columns");
    QTest::addColumn<QVariantList>("values");
    QTest::addColumn<bool>("shown");
    const QString start = QStringLiteral("2026-12-14 10:00:00");
    // Without START the row has no place on the calendar; it is the only case expected to stay
    // hidden.
    QTest::newRow("no start") << QStringLiteral("FINISH") << QVariantList{start} << false;
    QTest::newRow("finish before start") << QStringLiteral("START, FINISH")
                                         << QVariantList{start, QStringLiteral("2026-12-14 09:00:00")} << true;
    // A room id with no RESOURCES row in this test.
    QTest::newRow("unknown room") << QStringLiteral("START, FINISH, RESOURCE_ID") << QVariantList{start, start, 999}
                                  << true;
    // An unparsable rule given as a QByteArray, so it is bound as binary data rather than as text.
    QTest::newRow("damaged rule") << QStringLiteral("START, FINISH, EVENT_TYPE, RECURRENCE_INFO")
                                  << QVariantList{start, start, 1, QByteArray("RRULE:FREQ=;;;\xff\xfe")} << true;
    QTest::newRow("unknown type and state")
        << QStringLiteral("START, FINISH, EVENT_TYPE, STATE") << QVariantList{start, start, 17, -3} << true;
    // 3 * 1024 * 1024 = 3,145,728 characters of minutes. rowText compares MEET_MOM at full length,
    // since it is not among the columns it shortens.
    QTest::newRow("megabytes of minutes")
        << QStringLiteral("START, FINISH, MEET_MOM")
        << QVariantList{start, start, QString(3 * 1024 * 1024, QLatin1Char('x'))} << true;
}

void TestMeetingStorage::oddRowsAreShownAndNotWrittenBack()
{
    QFETCH(QString, columns);
    QFETCH(QVariantList, values);
    QFETCH(bool, shown);
    QStringList marks;
    // One placeholder per value; the subject always takes the first. For "finish before start" the
    // statement becomes INSERT INTO MEETING (MEET_SUBJECT, START, FINISH) VALUES (?, ?, ?).
    for (int i = 0; i < values.size(); ++i)
        marks << QStringLiteral("?");
    const int odd = m_fixture.insert(QStringLiteral("INSERT INTO MEETING (MEET_SUBJECT, %1) VALUES (?, %2)")
                                         .arg(columns, marks.join(QLatin1String(", "))),
                                     QVariantList{QStringLiteral("odd")} + values);
    QVERIFY(odd > 0);
    const int plain = m_fixture.meeting(QStringLiteral("plain"));
    // The row text is taken before the storage opens, so anything written while loading or editing
    // later shows up as a difference.
    const QString stored = rowText(*m_fixture.connection, odd);
    openStorage();
    // Every odd row is loaded as an event, whether or not it has an occurrence in the week.
    QVERIFY(m_storage->contains(odd));
    const auto week = m_storage->occurrencesInRange(at("2026-12-14T00:00:00"), at("2026-12-21T00:00:00"));
    const bool found =
        std::any_of(week.begin(), week.end(), [odd](const auto &occurrence) { return occurrence.eventId() == odd; });
    QCOMPARE(found, shown);

    // Editing another meeting, and the odd one's subject alone, writes nothing else of the odd row.
    SchedulerEvent other = m_storage->event(plain);
    other.caption = QStringLiteral("plain, renamed");
    QVERIFY(m_storage->changeEvent(other));
    // Saving a different meeting must leave the odd row exactly as stored.
    QCOMPARE(rowText(*m_fixture.connection, odd), stored);
    SchedulerEvent renamed = m_storage->event(odd);
    renamed.caption = QStringLiteral("odd, renamed");
    QVERIFY2(m_storage->changeEvent(renamed), qPrintable(m_storage->lastError()));
    // Renaming the odd meeting may change only its subject: the expected text is the snapshot with
    // "odd|" turned into "odd, renamed|", and every other column must be as before.
    QCOMPARE(rowText(*m_fixture.connection, odd),
             QString(stored).replace(QLatin1String("odd|"), QLatin1String("odd, renamed|")));
}

// Runs the tests with a QCoreApplication, as only signals and the core event loop are needed.
QTEST_GUILESS_MAIN(TestMeetingStorage)
#include "tst_meetingstorage.moc"
