/*
 * Exercises MemoryEventStorage through its public calls: range queries over single events,
 * recurring series expanded into indexed occurrences with changed and deleted exceptions, the
 * signals each edit emits, edits that must be refused without side effects, loading of stored data
 * that create would refuse, per-date summaries and error texts taken from the strings store. The
 * anonymous-namespace helpers build events and series from ISO text and turn occurrence lists into
 * string lists, so each expectation is a single QCOMPARE. Every test creates its own storage. The
 * strings store is a process-wide instance, which is why the language test puts its override back
 * at the end.
 */
#include "platform/calendar/memoryeventstorage.h"

#include "platform/strings/stringsstore.h"

#include <QSignalSpy>
#include <QTest>

using namespace quorv::scheduler;

namespace {

// Parses ISO 8601 text. A malformed literal would yield an invalid QDateTime and quietly change
// what a fixture means.
QDateTime at(const char *text)
{
    return QDateTime::fromString(QString::fromLatin1(text), Qt::ISODate);
}

// Sets only id, caption and both ends; every other field keeps the SchedulerEvent default. Tests
// pass id 0 to createEvent and use the id it returns.
SchedulerEvent makeEvent(qint64 id, const QString &caption, const QDateTime &start, const QDateTime &finish)
{
    SchedulerEvent event;
    event.id = id;
    event.caption = caption;
    event.start = start;
    event.finish = finish;
    return event;
}

// Builds a Pattern event with id 0 whose length sets the length of every generated occurrence. For
// example, minutes = 60 at 09:00 gives a finish of 10:00; seriesDataIsShared checks the 30-minute
// case as 1800 seconds.
SchedulerEvent makeSeries(const QString &rule, const QDateTime &start, int minutes)
{
    SchedulerEvent series = makeEvent(0, QStringLiteral("series"), start, start.addSecs(60 * minutes));
    series.eventType = SchedulerEvent::Pattern;
    series.recurrenceInfo = rule;
    return series;
}

// Sorting makes the caption check independent of result order; rangeQuery checks the order
// separately.
QStringList sortedCaptions(const QList<Occurrence> &occurrences)
{
    QStringList captions;
    for (const Occurrence &occurrence : occurrences)
        captions << occurrence.caption();
    captions.sort();
    return captions;
}

// "index@HH:mm" for each occurrence of a day, in order.
QStringList describe(const QList<Occurrence> &occurrences)
{
    QStringList described;
    // Each entry reads like "1@03-03 14:00 moved": recurrence index, month-day and time of the
    // start, then the caption. Single events show index -1.
    for (const Occurrence &occurrence : occurrences)
        described << QStringLiteral("%1@%2 %3")
                         .arg(occurrence.recurrenceIndex())
                         .arg(occurrence.start().toString(QStringLiteral("MM-dd HH:mm")), occurrence.caption());
    return described;
}

} // namespace

// QTest runs each private slot as a test, and each *_data slot supplies the rows for the slot of
// the same name.
class TestMemoryEventStorage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void rangeQuery_data();
    void rangeQuery();
    void seriesWithChangedAndDeletedOccurrences();
    void seriesDataIsShared();
    void newRuleDropsExceptions();
    void notifications();
    void refusedEdits_data();
    void refusedEdits();
    void refusalsSpeakTheChosenLanguage();
    void oddStoredEventsShownAsStored();
    void datesWithEvents();

private:
    // Fills storage with eleven events with fixed ids, arranged around the boundaries of
    // 2026-03-10.
    void loadEdgeFixture(MemoryEventStorage &storage);
};

void TestMemoryEventStorage::loadEdgeFixture(MemoryEventStorage &storage)
{
    // Spans exactly one midnight to the next and carries the AllDay option, so range rows show how
    // all-day events meet a range edge.
    SchedulerEvent allDay = makeEvent(8, "allDay", at("2026-03-10T00:00:00"), at("2026-03-11T00:00:00"));
    allDay.options = SchedulerEvent::AllDay;
    // load takes the events as given, including a backwards event (finish before start) and two
    // zero-length ones, one of them sitting exactly on midnight.
    storage.load({
        makeEvent(1, "inside", at("2026-03-10T10:00:00"), at("2026-03-10T11:00:00")),
        makeEvent(2, "crossStart", at("2026-03-09T23:00:00"), at("2026-03-10T01:00:00")),
        makeEvent(3, "crossEnd", at("2026-03-10T23:30:00"), at("2026-03-11T00:30:00")),
        makeEvent(4, "endsAtFrom", at("2026-03-09T22:00:00"), at("2026-03-10T00:00:00")),
        makeEvent(5, "startsAtTo", at("2026-03-11T00:00:00"), at("2026-03-11T01:00:00")),
        makeEvent(6, "zeroLength", at("2026-03-10T12:00:00"), at("2026-03-10T12:00:00")),
        makeEvent(7, "zeroAtFrom", at("2026-03-10T00:00:00"), at("2026-03-10T00:00:00")),
        allDay,
        makeEvent(9, "long", at("2026-03-01T08:00:00"), at("2026-03-20T18:00:00")),
        makeEvent(10, "backwards", at("2026-03-10T15:00:00"), at("2026-03-10T14:00:00")),
        makeEvent(11, "otherDay", at("2026-03-12T10:00:00"), at("2026-03-12T11:00:00")),
    });
}

// The rows show the overlap rule: an event counts when it overlaps [from, to). An event ending at
// from or starting at to is left out, but a zero-length event inside the range, even one at from
// itself, is found.
void TestMemoryEventStorage::rangeQuery_data()
{
    QTest::addColumn<QDateTime>("from");
    QTest::addColumn<QDateTime>("to");
    QTest::addColumn<QStringList>("expected");

    // Eight of the eleven match. endsAtFrom ends exactly at from, startsAtTo starts exactly at to,
    // and otherDay lies on 03-12.
    QTest::newRow("a day") << at("2026-03-10T00:00:00") << at("2026-03-11T00:00:00")
                           << QStringList{"allDay", "backwards", "crossEnd",   "crossStart",
                                          "inside", "long",      "zeroAtFrom", "zeroLength"};
    // inside (10:00–11:00) overlaps 10:30–11:00; allDay and long cover the whole range.
    QTest::newRow("half an hour") << at("2026-03-10T10:30:00") << at("2026-03-10T11:00:00")
                                  << QStringList{"allDay", "inside", "long"};
    // crossEnd reaches 00:30 on 03-11 and startsAtTo starts at from. allDay ends exactly at this
    // from, so it is not listed.
    QTest::newRow("the next day") << at("2026-03-11T00:00:00") << at("2026-03-12T00:00:00")
                                  << QStringList{"crossEnd", "long", "startsAtTo"};
    // inside ends at 11:00, which equals from, so only the two events covering the whole range
    // remain.
    QTest::newRow("an event ends where the range starts")
        << at("2026-03-10T11:00:00") << at("2026-03-10T11:30:00") << QStringList{"allDay", "long"};
    QTest::newRow("far away") << at("2027-03-10T00:00:00") << at("2027-03-11T00:00:00") << QStringList{};
    // A range with from equal to to returns nothing, even though the event inside covers 10:00.
    QTest::newRow("empty range") << at("2026-03-10T10:00:00") << at("2026-03-10T10:00:00") << QStringList{};
    // A reversed range is not swapped; it simply yields nothing.
    QTest::newRow("reversed range") << at("2026-03-11T00:00:00") << at("2026-03-10T00:00:00") << QStringList{};
}

// Besides the captions, every row also checks that results are ordered by start and that single
// events report index -1 and are not generated.
void TestMemoryEventStorage::rangeQuery()
{
    QFETCH(QDateTime, from);
    QFETCH(QDateTime, to);
    QFETCH(QStringList, expected);

    MemoryEventStorage storage;
    loadEdgeFixture(storage);
    const QList<Occurrence> found = storage.occurrencesInRange(from, to);
    QCOMPARE(sortedCaptions(found), expected);
    // Ascending by start, with equal starts allowed next to each other.
    for (qsizetype i = 1; i < found.size(); ++i)
        QVERIFY(found.at(i - 1).start() <= found.at(i).start());
    for (const Occurrence &occurrence : found) {
        QCOMPARE(occurrence.recurrenceIndex(), -1);
        QVERIFY(!occurrence.isGenerated());
        // This holds for "backwards" too, so an occurrence never reports a finish earlier than its
        // start.
        QVERIFY(occurrence.finish() >= occurrence.start());
    }
}

void TestMemoryEventStorage::seriesWithChangedAndDeletedOccurrences()
{
    MemoryEventStorage storage;
    // createEvent returns the new id, or 0 with lastError set. Daily COUNT=5 from Monday 03-02
    // 09:00 gives indexes 0–4, through 03-06.
    const qint64 series = storage.createEvent(makeSeries("RRULE:FREQ=DAILY;COUNT=5", at("2026-03-02T09:00:00"), 60));
    QVERIFY2(series != 0, qPrintable(storage.lastError()));
    const QDateTime weekStart = at("2026-03-02T00:00:00");
    const QDateTime weekEnd = at("2026-03-09T00:00:00");
    QCOMPARE(describe(storage.occurrencesInRange(weekStart, weekEnd)),
             (QStringList{"0@03-02 09:00 series", "1@03-03 09:00 series", "2@03-04 09:00 series",
                          "3@03-05 09:00 series", "4@03-06 09:00 series"}));

    QSignalSpy created(&storage, &EventStorage::eventCreated);
    QSignalSpy changed(&storage, &EventStorage::eventChanged);
    // A one-day range on 03-03 selects index 1. toEvent gives an editable SchedulerEvent for it.
    SchedulerEvent moved =
        storage.occurrencesInRange(at("2026-03-03T00:00:00"), at("2026-03-04T00:00:00")).value(0).toEvent();
    moved.caption = QStringLiteral("moved");
    moved.start = at("2026-03-03T14:00:00");
    moved.finish = at("2026-03-03T15:30:00");
    // The change is stored as a separate event with its own id, which the call returns.
    const qint64 changedId = storage.changeOccurrence(series, 1, moved);
    QVERIFY(changedId != 0 && changedId != series);
    // Deleting an occurrence also stores a new event, so eventCreated fires twice; the first
    // signal carries the changed occurrence's id.
    QVERIFY(storage.deleteOccurrence(series, 3));
    QCOMPARE(created.size(), 2);
    QCOMPARE(created.at(0).at(0).toLongLong(), changedId);

    // Index 1 now shows its new time and caption and index 3 is gone. The remaining indexes keep
    // their numbers.
    const QList<Occurrence> week = storage.occurrencesInRange(weekStart, weekEnd);
    QCOMPARE(describe(week), (QStringList{"0@03-02 09:00 series", "1@03-03 14:00 moved", "2@03-04 09:00 series",
                                          "4@03-06 09:00 series"}));
    const Occurrence &changedOccurrence = week.at(1);
    QVERIFY(changedOccurrence.isChangedOccurrence());
    QCOMPARE(changedOccurrence.eventId(), changedId);
    QCOMPARE(changedOccurrence.patternId(), series);
    // Generated occurrences report the series as their eventId.
    QCOMPARE(week.at(0).eventId(), series);
    QVERIFY(week.at(0).isGenerated());

    // The exceptions are events of their own, with their type, parent and index.
    const SchedulerEvent stored = storage.event(changedId);
    QCOMPARE(stored.eventType, SchedulerEvent::ChangedOccurrence);
    QCOMPARE(stored.parentId, series);
    QCOMPARE(stored.recurrenceIndex, 1);
    // The series and its two exceptions: 1 + 2 = 3 stored events.
    QCOMPARE(storage.eventCount(), 3);
    const auto all = storage.events();
    const auto deleted = std::find_if(all.begin(), all.end(), [](const SchedulerEvent &e) {
        return e.eventType == SchedulerEvent::DeletedOccurrence;
    });
    QVERIFY(deleted != all.end());
    QCOMPARE(deleted->recurrenceIndex, 3);
    // The deleted exception records the original start of index 3 (03-05 09:00).
    QCOMPARE(deleted->start, at("2026-03-05T09:00:00"));

    // Changing the same occurrence again updates its exception; deleting it turns it into a deleted one.
    moved.start = at("2026-03-03T16:00:00");
    moved.finish = at("2026-03-03T17:00:00");
    // A second change to the same index returns the same id and emits eventChanged, not
    // eventCreated, so the count stays 3.
    QCOMPARE(storage.changeOccurrence(series, 1, moved), changedId);
    QCOMPARE(changed.size(), 1);
    QCOMPARE(storage.eventCount(), 3);
    // Deleting an occurrence that already has a changed exception retypes that same event rather
    // than adding one.
    QVERIFY(storage.deleteOccurrence(series, 1));
    QCOMPARE(storage.event(changedId).eventType, SchedulerEvent::DeletedOccurrence);
    QCOMPARE(describe(storage.occurrencesInRange(weekStart, weekEnd)),
             (QStringList{"0@03-02 09:00 series", "2@03-04 09:00 series", "4@03-06 09:00 series"}));

    // Deleting the series takes its exceptions with it.
    QSignalSpy deletedSpy(&storage, &EventStorage::eventDeleted);
    QVERIFY(storage.deleteEvent(series));
    // The two exceptions plus the series make three eventDeleted signals, with the series reported
    // last.
    QCOMPARE(deletedSpy.size(), 3);
    QCOMPARE(deletedSpy.last().at(0).toLongLong(), series);
    QCOMPARE(storage.eventCount(), 0);
    QVERIFY(storage.occurrencesInRange(weekStart, weekEnd).isEmpty());
}

// Edits to a series reach every generated occurrence, because they all refer to the one stored
// event.
void TestMemoryEventStorage::seriesDataIsShared()
{
    MemoryEventStorage storage;
    SchedulerEvent series = makeSeries("RRULE:FREQ=WEEKLY;BYDAY=MO,WE", at("2026-03-02T09:00:00"), 30);
    // createEvent hands back the id; it is copied into series so that changeEvent can find the
    // stored event.
    series.id = storage.createEvent(series);
    series.caption = QStringLiteral("renamed");
    series.labelColor = 4;
    QVERIFY(storage.changeEvent(series));
    // 2030-03-01 is a Friday, so the two weeks hold Mondays 03-04 and 03-11 and Wednesdays 03-06
    // and 03-13: four occurrences.
    const QList<Occurrence> found = storage.occurrencesInRange(at("2030-03-01T00:00:00"), at("2030-03-15T00:00:00"));
    QCOMPARE(found.size(), 4);
    for (const Occurrence &occurrence : found) {
        QCOMPARE(occurrence.caption(), QStringLiteral("renamed"));
        QCOMPARE(occurrence.labelColor(), 4);
        // Comparing addresses proves that every occurrence refers to the same SchedulerEvent
        // object.
        QCOMPARE(&occurrence.event(), &found.first().event());
        QCOMPARE(occurrence.start().secsTo(occurrence.finish()), 30 * 60);
    }
}

void TestMemoryEventStorage::newRuleDropsExceptions()
{
    MemoryEventStorage storage;
    SchedulerEvent series = makeSeries("RRULE:FREQ=DAILY;COUNT=5", at("2026-03-02T09:00:00"), 60);
    series.id = storage.createEvent(series);
    SchedulerEvent moved = makeEvent(0, "moved", at("2026-03-03T14:00:00"), at("2026-03-03T15:00:00"));
    // The replacement is passed with id 0 and no type; changeOccurrence fills in what it needs
    // itself.
    const qint64 exception = storage.changeOccurrence(series.id, 1, moved);
    QVERIFY(storage.deleteOccurrence(series.id, 2));
    QCOMPARE(storage.eventCount(), 3);

    // A later hour on the same first day keeps every occurrence's place.
    series.start = at("2026-03-02T11:00:00");
    series.finish = at("2026-03-02T12:00:00");
    QSignalSpy deleted(&storage, &EventStorage::eventDeleted);
    // Only the time moved, so both exceptions survive. Index 0 is now at 11:00, index 1 is still
    // the moved one, and index 2 is deleted, which leaves two entries up to 03-04.
    QVERIFY(storage.changeEvent(series));
    QCOMPARE(storage.eventCount(), 3);
    QCOMPARE(describe(storage.occurrencesInRange(at("2026-03-02T00:00:00"), at("2026-03-04T00:00:00"))),
             (QStringList{"0@03-02 11:00 series", "1@03-03 14:00 moved"}));

    // A new rule changes which start belongs to which index, so both exceptions are dropped. The
    // changed one is reported first, and only the series remains.
    series.recurrenceInfo = QStringLiteral("RRULE:FREQ=WEEKLY;COUNT=5");
    QVERIFY(storage.changeEvent(series));
    QCOMPARE(deleted.size(), 2);
    QCOMPARE(deleted.first().first().toLongLong(), exception);
    QCOMPARE(storage.eventCount(), 1);
    // Weekly COUNT=5 from 03-02 puts 03-02 and 03-09 before 03-16, still at the 11:00 set above.
    QCOMPARE(describe(storage.occurrencesInRange(at("2026-03-02T00:00:00"), at("2026-03-16T00:00:00"))),
             (QStringList{"0@03-02 11:00 series", "1@03-09 11:00 series"}));
}

void TestMemoryEventStorage::notifications()
{
    MemoryEventStorage storage;
    QSignalSpy created(&storage, &EventStorage::eventCreated);
    QSignalSpy changed(&storage, &EventStorage::eventChanged);
    QSignalSpy deleted(&storage, &EventStorage::eventDeleted);
    QSignalSpy resources(&storage, &EventStorage::resourcesChanged);
    QSignalSpy reset(&storage, &EventStorage::reset);

    SchedulerEvent event = makeEvent(0, "meeting", at("2026-03-10T10:00:00"), at("2026-03-10T11:00:00"));
    event.id = storage.createEvent(event);
    QCOMPARE(created.size(), 1);
    QCOMPARE(created.first().first().toLongLong(), event.id);
    QCOMPARE(storage.event(event.id).caption, QStringLiteral("meeting"));

    event.start = at("2026-03-11T10:00:00");
    event.finish = at("2026-03-11T12:00:00");
    // Custom fields are kept as given: event(id) below must equal the whole edited struct.
    event.customFields.insert(QStringLiteral("MEET_MOM"), QStringLiteral("<p>minutes</p>"));
    QVERIFY(storage.changeEvent(event));
    QCOMPARE(changed.size(), 1);
    QCOMPARE(storage.event(event.id), event);
    // The event moved to 03-11, so the day it left no longer contains it.
    QVERIFY(storage.occurrencesInRange(at("2026-03-10T00:00:00"), at("2026-03-11T00:00:00")).isEmpty());
    QCOMPARE(storage.occurrencesInRange(at("2026-03-11T00:00:00"), at("2026-03-12T00:00:00")).size(), 1);

    QVERIFY(storage.deleteEvent(event.id));
    QCOMPARE(deleted.size(), 1);
    QVERIFY(!storage.contains(event.id));

    const QList<SchedulerResource> rooms{{1, "Room A", Qt::red, 0}, {2, "Room B", Qt::blue, 1}};
    storage.setResources(rooms);
    // Setting an identical list a second time emits no further resourcesChanged.
    storage.setResources(rooms);
    QCOMPARE(resources.size(), 1);
    QCOMPARE(storage.resource(2).name, QStringLiteral("Room B"));
    // An unknown resource id gives a resource whose id is a null QVariant.
    QVERIFY(storage.resource(7).id.isNull());

    // load replaces the content and emits reset only; it emits no eventCreated for the loaded
    // events, so created stays at 1.
    storage.load({makeEvent(40, "loaded", at("2026-03-10T10:00:00"), at("2026-03-10T11:00:00"))});
    QCOMPARE(reset.size(), 1);
    QCOMPARE(created.size(), 1);
    // New ids follow the loaded ones.
    QCOMPARE(storage.createEvent(makeEvent(0, "new", at("2026-03-10T12:00:00"), at("2026-03-10T13:00:00"))), 41);
}

// Each row names one edit that storage must refuse.
void TestMemoryEventStorage::refusedEdits_data()
{
    QTest::addColumn<QString>("operation");
    QTest::newRow("create without start") << "createNoStart";
    QTest::newRow("create ending before its start") << "createBackwards";
    QTest::newRow("create a series with an absurd rule") << "createSecondly";
    QTest::newRow("change an unknown event") << "changeUnknown";
    QTest::newRow("change to end before the start") << "changeBackwards";
    QTest::newRow("delete an unknown event") << "deleteUnknown";
    QTest::newRow("change an occurrence of a single event") << "occurrenceOfSingle";
    QTest::newRow("delete an occurrence with a negative index") << "negativeIndex";
    QTest::newRow("create a second exception for one occurrence") << "secondException";
}

void TestMemoryEventStorage::refusedEdits()
{
    QFETCH(QString, operation);
    MemoryEventStorage storage;
    const SchedulerEvent good = makeEvent(0, "good", at("2026-03-10T10:00:00"), at("2026-03-10T11:00:00"));
    const qint64 single = storage.createEvent(good);
    // The endless daily series has its index 0 deleted below, so "secondException" collides with
    // an exception that already exists.
    const qint64 series = storage.createEvent(makeSeries("RRULE:FREQ=DAILY", at("2026-03-10T09:00:00"), 30));
    QVERIFY(storage.deleteOccurrence(series, 0));
    // A snapshot taken after setup, so the checks below catch any change a refused edit might
    // make.
    const QList<SchedulerEvent> before = storage.events();
    QSignalSpy created(&storage, &EventStorage::eventCreated);
    QSignalSpy changed(&storage, &EventStorage::eventChanged);
    QSignalSpy deleted(&storage, &EventStorage::eventDeleted);

    bool done = true;
    // Each operation starts from a copy of the stored single event, id included.
    SchedulerEvent edited = storage.event(single);
    if (operation == "createNoStart") {
        edited.start = QDateTime();
        done = storage.createEvent(edited) != 0;
    } else if (operation == "createBackwards") {
        edited.finish = edited.start.addSecs(-60);
        done = storage.createEvent(edited) != 0;
    } else if (operation == "createSecondly") {
        // A per-second frequency is refused at creation, as the recurrence tests also expect.
        done = storage.createEvent(makeSeries("RRULE:FREQ=SECONDLY", at("2026-03-10T09:00:00"), 30)) != 0;
    } else if (operation == "changeUnknown") {
        edited.id = 999;
        done = storage.changeEvent(edited);
    } else if (operation == "changeBackwards") {
        edited.finish = edited.start.addDays(-1);
        done = storage.changeEvent(edited);
    } else if (operation == "deleteUnknown") {
        done = storage.deleteEvent(999);
    } else if (operation == "occurrenceOfSingle") {
        // A single event has no occurrences, so changing its index 0 is refused.
        done = storage.changeOccurrence(single, 0, good) != 0;
    } else if (operation == "secondException") {
        // A second exception for index 0 is refused, because index 0 already has a deleted
        // exception.
        SchedulerEvent exception = good;
        exception.eventType = SchedulerEvent::ChangedOccurrence;
        exception.parentId = series;
        exception.recurrenceIndex = 0;
        done = storage.createEvent(exception) != 0;
    } else if (operation == "negativeIndex") {
        done = storage.deleteOccurrence(series, -1);
    }
    // Every refusal returns false or 0, sets lastError, leaves the events unchanged and emits none
    // of the three signals.
    QVERIFY(!done);
    QVERIFY(!storage.lastError().isEmpty());
    QCOMPARE(storage.events(), before);
    QCOMPARE(created.size() + changed.size() + deleted.size(), 0);
}

// load keeps data that createEvent would refuse exactly as stored, and queries show it in a usable
// form.
void TestMemoryEventStorage::oddStoredEventsShownAsStored()
{
    SchedulerEvent backwards = makeEvent(1, "backwards", at("2026-03-10T15:00:00"), at("2026-03-10T09:00:00"));
    SchedulerEvent noStart = makeEvent(2, "noStart", QDateTime(), at("2026-03-10T09:00:00"));
    SchedulerEvent unknownRoom = makeEvent(3, "unknownRoom", at("2026-03-10T10:00:00"), at("2026-03-10T11:00:00"));
    unknownRoom.resourceId = 77;
    SchedulerEvent badSeries = makeSeries("RRULE:FREQ=DAILY;INTERVAL=0", at("2026-03-10T08:00:00"), 30);
    badSeries.id = 4;
    badSeries.caption = QStringLiteral("badSeries");
    SchedulerEvent noRoom = makeEvent(5, "noRoom", at("2026-03-10T12:00:00"), at("2026-03-10T13:00:00"));
    const QList<SchedulerEvent> stored{backwards, noStart, unknownRoom, badSeries, noRoom};

    MemoryEventStorage storage;
    storage.setResources({{1, "Room A", Qt::red, 0}});
    // QTest::ignoreMessage expects this warning during load and fails the test if it is not
    // received.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("event 2 has no start"));
    storage.load(stored);
    // The unusable rule is reported at the first query, not at load.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("series 4 has an unusable rule"));
    const QList<Occurrence> day = storage.occurrencesInRange(at("2026-03-10T00:00:00"), at("2026-03-11T00:00:00"));
    // Results are ordered by start. badSeries still shows its own start as index 0, noStart does
    // not appear, and backwards shows at 15:00.
    QCOMPARE(describe(day), (QStringList{"0@03-10 08:00 badSeries", "-1@03-10 10:00 unknownRoom",
                                         "-1@03-10 12:00 noRoom", "-1@03-10 15:00 backwards"}));
    // The backwards event's finish is reported as its start, so it appears as zero-length.
    QCOMPARE(day.last().finish(), day.last().start());
    // Resource 77 is passed through although it is not among the loaded resources. An event
    // without a resource reports a null QVariant.
    QCOMPARE(day.at(1).resourceId(), QVariant(77));
    QVERIFY(day.at(2).resourceId().isNull());
    // The unusable rule is logged once, not at every query.
    QCOMPARE(storage.occurrencesInRange(at("2026-03-11T00:00:00"), at("2026-03-12T00:00:00")).size(), 0);
    // The stored events come back from events() exactly as loaded.
    QCOMPARE(storage.events(), stored);
}

void TestMemoryEventStorage::datesWithEvents()
{
    MemoryEventStorage storage;
    // The overnight event marks both 03-02 and 03-03.
    storage.createEvent(makeEvent(0, "overnight", at("2026-03-02T22:00:00"), at("2026-03-03T02:00:00")));
    // Ending exactly at midnight marks 03-05 only, not 03-06.
    storage.createEvent(makeEvent(0, "to midnight", at("2026-03-05T20:00:00"), at("2026-03-06T00:00:00")));
    // Weekly on Sundays from Sunday 01-04 marks 03-01 and 03-08, which shows that both date bounds
    // are inclusive.
    storage.createEvent(makeSeries("RRULE:FREQ=WEEKLY;BYDAY=SU", at("2026-01-04T09:00:00"), 60));
    const QSet<QDate> dates = storage.datesWithEvents(QDate(2026, 3, 1), QDate(2026, 3, 8));
    QCOMPARE(dates, (QSet<QDate>{QDate(2026, 3, 1), QDate(2026, 3, 2), QDate(2026, 3, 3), QDate(2026, 3, 5),
                                 QDate(2026, 3, 8)}));
    // Reversed dates yield an empty set rather than being swapped.
    QVERIFY(storage.datesWithEvents(QDate(2026, 3, 8), QDate(2026, 3, 1)).isEmpty());
}

// A refusal is worded by the strings store, so a language's wording reaches the user.
void TestMemoryEventStorage::refusalsSpeakTheChosenLanguage()
{
    // The store is shared by the whole process, so the current text is saved here to be put back
    // once the test is done.
    auto &store = quorv::strings::StringsStore::instance();
    const QString english = store.text(QStringLiteral("calendarNoStart"));
    store.setOverride(QStringLiteral("calendarNoStart"), QStringLiteral("У события нет начала."));
    MemoryEventStorage storage;
    SchedulerEvent noStart = makeEvent(0, "no start", at("2026-03-10T10:00:00"), at("2026-03-10T11:00:00"));
    noStart.start = QDateTime();
    // The refusal text is read from the store when the refusal happens, so the override set above
    // is what lastError returns.
    QCOMPARE(storage.createEvent(noStart), 0);
    QCOMPARE(storage.lastError(), QStringLiteral("У события нет начала."));
    store.setOverride(QStringLiteral("calendarNoStart"), english);
}

// Generates a main() that runs without a GUI application. The .moc include is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestMemoryEventStorage)
#include "tst_memoryeventstorage.moc"
