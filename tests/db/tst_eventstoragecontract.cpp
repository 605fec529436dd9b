// The rules of the calendar's storage hold wherever the events are kept: in memory, and in the
// meetings table through the meetings query (on the engine under test). Every case runs on both.
#include "eventfixture.h"
#include "meetingfixture.h"

#include "db/meetingqueries.h"
#include "db/meetingstorage.h"
#include "platform/calendar/memoryeventstorage.h"

#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace quorv;
using scheduler::EventStorage;
using scheduler::Occurrence;
using scheduler::SchedulerEvent;

namespace {

using test::at;
using test::singleEvent;

// Turns a single event into a Pattern, a series that repeats by the given rule. It lasts 30
// minutes unless told otherwise.
SchedulerEvent series(const QString &rule, const QDateTime &start, int minutes = 30)
{
    SchedulerEvent event = singleEvent(QStringLiteral("series"), start, minutes);
    event.eventType = SchedulerEvent::Pattern;
    event.recurrenceInfo = rule;
    return event;
}

// "caption HH:mm" per occurrence of a range, in order.
QStringList shown(const EventStorage &storage, const QDateTime &from, const QDateTime &to)
{
    // The cases compare against lists in start order across all events, so occurrences of
    // different events interleave, e.g. "review 12-14 10:00" between two days of a series.
    QStringList described;
    for (const Occurrence &occurrence : storage.occurrencesInRange(from, to))
        described << occurrence.caption() + QLatin1Char(' ') +
                         occurrence.start().toString(QStringLiteral("MM-dd HH:mm"));
    return described;
}

// The kind of storage a case runs on, made fresh per case.
class StorageUnderTest
{
public:
    // "memory" selects the in-memory storage, and any other kind the database one.
    explicit StorageUnderTest(const QString &kind) : m_kind(kind) {}

    // Returns false on any failure, and init then reports fixture.error(). The memory kind never
    // fails.
    bool setUp()
    {
        if (m_kind == QLatin1String("memory")) {
            m_storage = std::make_unique<scheduler::MemoryEventStorage>();
            return true;
        }
        // Called without an engine, unlike the SQLite-only source in the copy test.
        if (!fixture.setUp())
            return false;
        queries = std::make_unique<db::MeetingQueries>(*fixture.connection);
        // The storage is given these two datasets, so both must be open before it is built.
        if (!queries->DsetMeetings->open() || !queries->dsetResources->open())
            return false;
        m_storage =
            std::make_unique<db::MeetingStorage>(*fixture.connection, queries->DsetMeetings, queries->dsetResources);
        return true;
    }

    // The storage goes before the queries whose datasets it was given, and the queries before the
    // fixture whose connection they use.
    ~StorageUnderTest()
    {
        m_storage.reset();
        queries.reset();
    }

    // True only after a database setUp, the only path that creates queries.
    bool isDatabase() const { return queries != nullptr; }
    EventStorage &storage() { return *m_storage; }
    // The rows in the table, for the database storage; the events kept, for the memory one.
    qlonglong storedCount()
    {
        // For the database kind this counts table rows, which includes rows the calendar does not
        // show as events.
        return isDatabase() ? fixture.count(QStringLiteral("MEETING")) : m_storage->eventCount();
    }
    // The events as read from the table again by a new query; the memory storage's own otherwise.
    QList<SchedulerEvent> storedEvents()
    {
        if (!isDatabase())
            return m_storage->events();
        // A new query and a new storage read only what reached the table, so nothing cached in the
        // case's own datasets can hide a missing write.
        db::MeetingQueries fresh(*fixture.connection);
        fresh.DsetMeetings->open();
        // No resources dataset is passed, since only the events are compared.
        db::MeetingStorage reread(*fixture.connection, fresh.DsetMeetings, nullptr);
        return reread.events();
    }

    test::MeetingFixture fixture;
    std::unique_ptr<db::MeetingQueries> queries;

private:
    QString m_kind;
    std::unique_ptr<EventStorage> m_storage;
};

} // namespace

class TestEventStorageContract : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase_data();
    void init();
    void cleanup();

    void createdEventsAreShownAndStored();
    void refusedEditsStoreNothing_data();
    void refusedEditsStoreNothing();
    void oneExceptionPerOccurrence();
    void seriesChangesDropTheirExceptions_data();
    void seriesChangesDropTheirExceptions();
    void textEditOfAnOddEventIsNotRefused();

private:
    // Made fresh in init and dropped in cleanup, so no case sees another's events.
    std::unique_ptr<StorageUnderTest> m_under;
};

void TestEventStorageContract::initTestCase_data()
{
    // A global data column, so QtTest runs every case once per row: once in memory and once on the
    // database.
    QTest::addColumn<QString>("kind");
    QTest::newRow("memory") << QStringLiteral("memory");
    QTest::newRow("database") << QStringLiteral("database");
}

void TestEventStorageContract::init()
{
    QFETCH_GLOBAL(QString, kind);
    // Only the database row needs an engine, so the memory row runs even without one.
    if (kind == QLatin1String("database"))
        QUORV_REQUIRE_ENGINE();
    m_under = std::make_unique<StorageUnderTest>(kind);
    QVERIFY2(m_under->setUp(), qPrintable(m_under->fixture.error()));
}

void TestEventStorageContract::cleanup()
{
    m_under.reset();
}

void TestEventStorageContract::createdEventsAreShownAndStored()
{
    EventStorage &storage = m_under->storage();
    QSignalSpy created(&storage, &EventStorage::eventCreated);
    const qint64 review = storage.createEvent(singleEvent(QStringLiteral("review"), at("2026-12-14T10:00:00")));
    const qint64 standUp =
        storage.createEvent(series(QStringLiteral("RRULE:FREQ=DAILY;COUNT=3"), at("2026-12-14T09:00:00")));
    // An id of 0 means refused, as the refusal cases check, so real ids must be positive and
    // distinct.
    QVERIFY2(review > 0 && standUp > 0 && review != standUp, qPrintable(storage.lastError()));
    QCOMPARE(created.count(), 2);
    // The first signal argument is the new event's id, and the review was created first.
    QCOMPARE(created.at(0).at(0).toLongLong(), review);

    // COUNT=3 daily gives the 14th, 15th and 16th at 09:00. The 10:00 review falls between the
    // first and second of these.
    const QStringList expected = {QStringLiteral("series 12-14 09:00"), QStringLiteral("review 12-14 10:00"),
                                  QStringLiteral("series 12-15 09:00"), QStringLiteral("series 12-16 09:00")};
    QCOMPARE(shown(storage, at("2026-12-14T00:00:00"), at("2026-12-21T00:00:00")), expected);
    // Two events are stored, not one per occurrence.
    QCOMPARE(m_under->storedCount(), 2);
    // What a fresh read of the table finds must equal what the storage reports.
    QCOMPARE(m_under->storedEvents(), storage.events());
}

void TestEventStorageContract::refusedEditsStoreNothing_data()
{
    QTest::addColumn<QString>("edit");
    QTest::newRow("create without a start") << QStringLiteral("noStart");
    QTest::newRow("create ending before it starts") << QStringLiteral("backwards");
    QTest::newRow("create a series with an unusable rule") << QStringLiteral("badRule");
    QTest::newRow("move an event to end before it starts") << QStringLiteral("moveBackwards");
    QTest::newRow("change an event that does not exist") << QStringLiteral("missing");
    QTest::newRow("change an occurrence of a single event") << QStringLiteral("notASeries");
}

// Each row tries one edit that must fail. The spies start after the kept event is made, so its
// creation does not count.
void TestEventStorageContract::refusedEditsStoreNothing()
{
    QFETCH(QString, edit);
    EventStorage &storage = m_under->storage();
    const qint64 id = storage.createEvent(singleEvent(QStringLiteral("kept"), at("2026-12-14T10:00:00")));
    QVERIFY(id > 0);
    const QList<SchedulerEvent> before = storage.events();
    QSignalSpy created(&storage, &EventStorage::eventCreated);
    QSignalSpy changed(&storage, &EventStorage::eventChanged);

    bool refused = false;
    if (edit == QLatin1String("noStart")) {
        refused = storage.createEvent(singleEvent(QStringLiteral("x"), QDateTime())) == 0;
    } else if (edit == QLatin1String("backwards")) {
        SchedulerEvent event = singleEvent(QStringLiteral("x"), at("2026-12-14T10:00:00"));
        // The finish is one minute before the start.
        event.finish = event.start.addSecs(-60);
        refused = storage.createEvent(event) == 0;
    } else if (edit == QLatin1String("badRule")) {
        refused = storage.createEvent(series(QStringLiteral("RRULE:FREQ=SOMETIMES"), at("2026-12-14T10:00:00"))) == 0;
    } else if (edit == QLatin1String("moveBackwards")) {
        SchedulerEvent event = storage.event(id);
        // The start moves 60 seconds past the existing finish.
        event.start = event.finish.addSecs(60);
        refused = !storage.changeEvent(event);
    } else if (edit == QLatin1String("missing")) {
        SchedulerEvent event = storage.event(id);
        // No event has this id.
        event.id = id + 1000;
        refused = !storage.changeEvent(event);
    } else if (edit == QLatin1String("notASeries")) {
        // Occurrence index 0 of a single event, which has no series to take an exception from.
        refused = storage.changeOccurrence(id, 0, storage.event(id)) == 0;
    }
    QVERIFY(refused);
    QVERIFY(!storage.lastError().isEmpty());
    // Both the storage's view and a fresh read must match the state before the edit.
    QCOMPARE(storage.events(), before);
    QCOMPARE(m_under->storedEvents(), before);
    QCOMPARE(created.count() + changed.count(), 0);
}

void TestEventStorageContract::oneExceptionPerOccurrence()
{
    EventStorage &storage = m_under->storage();
    const qint64 pattern =
        storage.createEvent(series(QStringLiteral("RRULE:FREQ=DAILY;COUNT=5"), at("2026-12-14T09:00:00")));
    SchedulerEvent moved = singleEvent(QStringLiteral("moved"), at("2026-12-15T11:00:00"));
    // Index 1 is the 15th. The result is the id of the exception event that replaces it.
    const qint64 exception = storage.changeOccurrence(pattern, 1, moved);
    QVERIFY2(exception > 0, qPrintable(storage.lastError()));
    // Changing the same occurrence again updates its exception rather than adding a second one.
    moved.start = at("2026-12-15T12:00:00");
    // 1800 seconds keeps the 30-minute length.
    moved.finish = moved.start.addSecs(1800);
    QCOMPARE(storage.changeOccurrence(pattern, 1, moved), exception);
    // A second exception for that occurrence, made directly, is refused: it would show it twice.
    SchedulerEvent twice = moved;
    twice.eventType = SchedulerEvent::ChangedOccurrence;
    twice.parentId = pattern;
    twice.recurrenceIndex = 1;
    // Index 1 of this pattern already has an exception, so a create that names it must return 0.
    QCOMPARE(storage.createEvent(twice), 0);
    // Index 2, the 16th, disappears from the list below.
    QVERIFY(storage.deleteOccurrence(pattern, 2));

    const QStringList expected = {QStringLiteral("series 12-14 09:00"), QStringLiteral("moved 12-15 12:00"),
                                  QStringLiteral("series 12-17 09:00"), QStringLiteral("series 12-18 09:00")};
    QCOMPARE(shown(storage, at("2026-12-14T00:00:00"), at("2026-12-21T00:00:00")), expected);
    // Three stored events: the pattern, the moved exception and the record of the deleted 16th.
    QCOMPARE(m_under->storedCount(), 3);
    QCOMPARE(m_under->storedEvents(), storage.events());
}

void TestEventStorageContract::seriesChangesDropTheirExceptions_data()
{
    QTest::addColumn<QString>("change");
    // The setup leaves 3 events: the pattern, one exception and one deleted occurrence. A new rule
    // or a new first day keeps only the pattern, deleting leaves none, and a caption change keeps
    // all three.
    QTest::addColumn<int>("eventsLeft");
    QTest::newRow("new rule") << QStringLiteral("rule") << 1;
    QTest::newRow("new first day") << QStringLiteral("day") << 1;
    QTest::newRow("series deleted") << QStringLiteral("delete") << 0;
    QTest::newRow("only the caption") << QStringLiteral("caption") << 3;
}

void TestEventStorageContract::seriesChangesDropTheirExceptions()
{
    QFETCH(QString, change);
    QFETCH(int, eventsLeft);
    EventStorage &storage = m_under->storage();
    const qint64 pattern =
        storage.createEvent(series(QStringLiteral("RRULE:FREQ=DAILY;COUNT=5"), at("2026-12-14T09:00:00")));
    const qint64 moved =
        storage.changeOccurrence(pattern, 1, singleEvent(QStringLiteral("moved"), at("2026-12-15T11:00:00")));
    QVERIFY(storage.deleteOccurrence(pattern, 3));
    QCOMPARE(storage.eventCount(), 3);
    // Started after the setup, so it counts only removals caused by the change, e.g. 2 for a new
    // rule.
    QSignalSpy deleted(&storage, &EventStorage::eventDeleted);

    SchedulerEvent changed = storage.event(pattern);
    bool ok = true;
    if (change == QLatin1String("rule"))
        changed.recurrenceInfo = QStringLiteral("RRULE:FREQ=WEEKLY;COUNT=5");
    else if (change == QLatin1String("day"))
        changed.start = changed.start.addDays(1), changed.finish = changed.finish.addDays(1);
    else if (change == QLatin1String("caption"))
        changed.caption = QStringLiteral("renamed");
    if (change == QLatin1String("delete"))
        ok = storage.deleteEvent(pattern);
    else
        ok = storage.changeEvent(changed);
    QVERIFY2(ok, qPrintable(storage.lastError()));
    QCOMPARE(storage.eventCount(), eventsLeft);
    // The moved exception survives only when all three events do.
    QCOMPARE(storage.contains(moved), eventsLeft == 3);
    QCOMPARE(deleted.count(), 3 - eventsLeft);
    QCOMPARE(m_under->storedCount(), eventsLeft);
    QCOMPARE(m_under->storedEvents(), storage.events());
}

void TestEventStorageContract::textEditOfAnOddEventIsNotRefused()
{
    EventStorage &storage = m_under->storage();
    const qint64 id = storage.createEvent(singleEvent(QStringLiteral("odd"), at("2026-12-14T10:00:00")));
    // Stored elsewhere with its end before its start, as another program may leave it.
    SchedulerEvent odd = storage.event(id);
    if (m_under->isDatabase()) {
        // Written straight into the table, past the storage's checks, and the meetings dataset is
        // reopened so the storage sees it.
        QVERIFY(m_under->fixture.connection->exec(QStringLiteral("UPDATE MEETING SET FINISH = ? WHERE ID = ?"),
                                                  {QStringLiteral("2026-12-14 09:00:00"), id}));
        QVERIFY(m_under->queries->DsetMeetings->reopen());
    } else {
        odd.finish = at("2026-12-14T09:00:00");
        // The cast holds because the memory kind is the only other one. load places the event with
        // its odd finish without going through createEvent.
        static_cast<scheduler::MemoryEventStorage &>(storage).load({odd});
    }
    odd = storage.event(id);
    QCOMPARE(odd.finish, at("2026-12-14T09:00:00"));
    odd.message = QStringLiteral("the agenda");
    // A change that leaves the odd times untouched must not be refused for them.
    QVERIFY2(storage.changeEvent(odd), qPrintable(storage.lastError()));
    QCOMPARE(m_under->storedEvents(), storage.events());
    // The finish is kept as stored, not corrected.
    QCOMPARE(storage.event(id).finish, at("2026-12-14T09:00:00"));
}

QTEST_GUILESS_MAIN(TestEventStorageContract)
#include "tst_eventstoragecontract.moc"
