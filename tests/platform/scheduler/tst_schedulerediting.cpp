/*
 * Tests the editing layer that sits between a scheduler control and its event storage. It covers
 * opening an event through a dialog, settling changes someone else stored meanwhile, choosing an
 * occurrence or the whole series, deleting after confirmation, and creating new events. Each test
 * builds an Editing fixture whose dialog runner, conflict question, scope question and
 * confirmation are lambdas. They answer from the fixture's fields and count how often they were
 * asked. A test sets those fields, calls openEvent, deleteOccurrences or createEvent, and then
 * reads the storage directly to see what was stored.
 */
#include "platform/scheduler/dayview.h"
#include "platform/scheduler/eventdialog.h"
#include "platform/calendar/memoryeventstorage.h"
#include "platform/scheduler/schedulercontrol.h"
#include "platform/scheduler/schedulerediting.h"

#include <QSignalSpy>
#include <QTest>

using namespace quorv::scheduler;

namespace {

// The day the fixture's events are placed on, and the first of the two days the control shows.
const QDate monday(2026, 12, 7);

// A control over a storage with one single meeting and a daily series, and an editing layer whose
// dialogs and questions answer as the test says instead of waiting for a user.
struct Editing
{
    // Attaches the storage and two days to the control and stores two events: a single meeting
    // from 10:00 to 11:00 and a stand-up pattern from 9:00 to 9:15 that repeats daily five times.
    // It keeps their ids in single and series so tests can read the records back by id.
    Editing()
    {
        control.setStorage(&storage);
        control.setDays({monday, monday.addDays(1)});
        SchedulerEvent meeting;
        meeting.caption = QStringLiteral("Budget");
        meeting.start = QDateTime(monday, QTime(10, 0));
        meeting.finish = QDateTime(monday, QTime(11, 0));
        single = storage.createEvent(meeting);
        SchedulerEvent standup;
        standup.caption = QStringLiteral("Stand-up");
        standup.start = QDateTime(monday, QTime(9, 0));
        standup.finish = QDateTime(monday, QTime(9, 15));
        standup.eventType = SchedulerEvent::Pattern;
        standup.recurrenceInfo = QStringLiteral("RRULE:FREQ=DAILY;COUNT=5");
        series = storage.createEvent(standup);

        // Counts every dialog run and rejects anything that is not an EventDialog, and also
        // rejects an EventDialog while answer is false. Otherwise it puts newCaption, and
        // newMessage if set, into the dialog's event. It then runs whileOpen, so a concurrent
        // change lands after the user's edit but before the dialog is accepted.
        editing.setDialogRunner([this](QDialog &dialog) {
            ++dialogs;
            auto *eventDialog = qobject_cast<EventDialog *>(&dialog);
            if (!eventDialog || !answer)
                return int(QDialog::Rejected);
            SchedulerEvent edited = eventDialog->event();
            edited.caption = newCaption;
            if (newMessage)
                edited.message = *newMessage;
            eventDialog->setEvent(edited);
            if (whileOpen)
                whileOpen();
            return int(QDialog::Accepted);
        });
        // Records each question's text and answers with keepMine: true keeps the user's value,
        // false takes the stored one.
        editing.setConflictQuestion([this](const QString &question) {
            conflictQuestions << question;
            return keepMine;
        });
        // An empty scope stands for a cancelled occurrence-or-series question.
        editing.setScopeQuestion([this](OccurrenceChoice::Action, const Occurrence &) { return scope; });
        // Counts confirmations so tests can tell whether a plain confirmation was asked at all.
        editing.setConfirmation([this](const QString &) {
            ++confirmations;
            return confirm;
        });
    }

    // Returns the first occurrence with that caption within the day from midnight to the next
    // midnight, or a default Occurrence, which tests check with isNull.
    Occurrence occurrenceOn(const QDate &day, const QString &caption) const
    {
        for (const Occurrence &o : storage.occurrencesInRange(QDateTime(day, QTime(0, 0)), QDateTime(day.addDays(1), QTime(0, 0)))) {
            if (o.caption() == caption)
                return o;
        }
        return {};
    }

    MemoryEventStorage storage;
    SchedulerControl control;
    SchedulerEditing editing{&control};
    // Ids of the meeting and of the stand-up series, filled in by the constructor.
    qint64 single = 0;
    qint64 series = 0;
    bool answer = true;
    QString newCaption = QStringLiteral("Changed");
    // Left empty, the dialog keeps the event's description unchanged.
    std::optional<QString> newMessage;
    std::optional<OccurrenceChoice::Scope> scope = OccurrenceChoice::Scope::Occurrence;
    bool confirm = true;
    // What somebody else does while the dialog is open.
    std::function<void()> whileOpen;
    bool keepMine = true;
    QStringList conflictQuestions;
    int dialogs = 0;
    int confirmations = 0;
};

} // namespace

class SchedulerEditingTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void openingASingleEventStoresWhatTheDialogAccepts()
    {
        Editing e;
        QVERIFY(e.editing.openEvent(e.occurrenceOn(monday, "Budget")));
        QCOMPARE(e.storage.event(e.single).caption, QStringLiteral("Changed"));

        // The second lookup uses Changed because the first opening stored that caption; with
        // answer false the dialog is rejected, openEvent returns false and the stored caption
        // stays.
        e.answer = false;
        e.newCaption = QStringLiteral("Not stored");
        QVERIFY(!e.editing.openEvent(e.occurrenceOn(monday, "Changed")));
        QCOMPARE(e.storage.event(e.single).caption, QStringLiteral("Changed"));
    }

    // What somebody else stores while the dialog is open stays, unless the user changed the same
    // property: then the user keeps theirs or takes the other.
    void theDialogStoresOnlyWhatTheUserChanged_data()
    {
        QTest::addColumn<QString>("theirCaption");
        QTest::addColumn<QString>("theirLocation");
        QTest::addColumn<bool>("keepMine");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("location");
        QTest::addColumn<int>("questions");
        // In the first row they change only the location, so the user's caption and their location
        // both survive and no question is asked. In the last row they store the very caption the
        // user typed, which counts as no conflict.
        QTest::newRow("another property") << "Budget" << "Floor 3" << true << "Changed" << "Floor 3" << 0;
        QTest::newRow("the same, kept") << "Theirs" << "Floor 3" << true << "Changed" << "Floor 3" << 1;
        // The location column is always their value, since the user never edits the location.
        QTest::newRow("the same, theirs taken") << "Theirs" << "" << false << "Theirs" << "" << 1;
        QTest::newRow("the same value") << "Changed" << "" << true << "Changed" << "" << 0;
    }

    void theDialogStoresOnlyWhatTheUserChanged()
    {
        QFETCH(QString, theirCaption);
        QFETCH(QString, theirLocation);
        QFETCH(bool, keepMine);
        Editing e;
        e.keepMine = keepMine;
        // Runs inside the dialog runner after the user's edit, standing in for another writer
        // storing the same record.
        e.whileOpen = [&] {
            SchedulerEvent theirs = e.storage.event(e.single);
            theirs.caption = theirCaption;
            theirs.location = theirLocation;
            QVERIFY(e.storage.changeEvent(theirs));
        };
        QVERIFY(e.editing.openEvent(e.occurrenceOn(monday, "Budget")));
        const SchedulerEvent stored = e.storage.event(e.single);
        QTEST(stored.caption, "caption");
        QTEST(stored.location, "location");
        QTEST(int(e.conflictQuestions.size()), "questions");
        // The question text names the conflicting property, here the subject for the caption.
        if (!e.conflictQuestions.isEmpty())
            QVERIFY2(e.conflictQuestions.first().contains(QLatin1String("the subject")), qPrintable(e.conflictQuestions.first()));
    }

    // A description (a meeting's agenda) a teammate changed while the user changed it too is
    // shown beside the user's: the text chosen or merged is stored, and going back returns to the
    // dialog with what the user typed, where cancelling stores nothing.
    void aDescriptionChangedOnBothSidesIsChosenAsText_data()
    {
        QTest::addColumn<bool>("merges");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("dialogs");
        QTest::newRow("merged") << true << "1. Budget\n2. Hiring\n3. Travel" << 1;
        QTest::newRow("back to the dialog, then cancelled") << false << "1. Budget\n2. Hiring" << 2;
    }
    void aDescriptionChangedOnBothSidesIsChosenAsText()
    {
        QFETCH(bool, merges);
        Editing e;
        // The user's text drops the second agenda line and adds a third, while theirs adds the
        // second line, so both sides changed the same description.
        e.newMessage = QStringLiteral("1. Budget\n3. Travel");
        e.whileOpen = [&] {
            SchedulerEvent theirs = e.storage.event(e.single);
            // The guard keeps a later dialog run from storing their text a second time.
            if (theirs.message.isEmpty()) {
                theirs.message = QStringLiteral("1. Budget\n2. Hiring");
                QVERIFY(e.storage.changeEvent(theirs));
            }
        };
        QStringList shown;
        // Receives the caption, the stored text and the user's text; returning a text stores it,
        // returning nothing goes back to the dialog.
        e.editing.setDescriptionConflict([&](const QString &subject, const QString &theirs, const QString &yours) -> std::optional<QString> {
            shown << subject << theirs << yours;
            if (!merges) {
                e.answer = false; // the user cancels the dialog they went back to
                return std::nullopt;
            }
            return QStringLiteral("1. Budget\n2. Hiring\n3. Travel");
        });
        // Merged row: one dialog run, and the merged text is stored. Other row: the dialog run
        // after going back is rejected, so the description keeps their text and dialogs reaches 2.
        e.editing.openEvent(e.occurrenceOn(monday, "Budget"));
        QCOMPARE(shown, QStringList({"Budget", "1. Budget\n2. Hiring", "1. Budget\n3. Travel"}));
        QTEST(e.storage.event(e.single).message, "stored");
        QTEST(e.dialogs, "dialogs");
        // A description conflict goes to its own handler, never to the conflict question.
        QVERIFY(e.conflictQuestions.isEmpty());
    }

    void openingAnOccurrenceAsksOccurrenceOrSeries_data()
    {
        QTest::addColumn<int>("scope"); // -1: the question was cancelled
        QTest::addColumn<QString>("tuesday");
        QTest::addColumn<QString>("wednesday");
        QTest::newRow("this occurrence") << int(OccurrenceChoice::Scope::Occurrence) << "Changed" << "Stand-up";
        QTest::newRow("the series") << int(OccurrenceChoice::Scope::Series) << "Changed" << "Changed";
        QTest::newRow("cancelled") << -1 << "Stand-up" << "Stand-up";
    }

    void openingAnOccurrenceAsksOccurrenceOrSeries()
    {
        QFETCH(int, scope);
        QFETCH(QString, tuesday);
        QFETCH(QString, wednesday);
        Editing e;
        // Turns -1 back into an empty scope, the cancelled answer.
        e.scope = scope < 0 ? std::nullopt : std::optional(OccurrenceChoice::Scope(scope));
        // Opens the second day's stand-up: Occurrence scope renames that day only, while Series
        // scope renames the third day too.
        e.editing.openEvent(e.occurrenceOn(monday.addDays(1), "Stand-up"));
        // Afterwards the range from 9:00 on the first day to a week later holds six occurrences:
        // the five daily stand-ups plus the meeting.
        QVERIFY(!e.occurrenceOn(monday.addDays(1), tuesday).isNull());
        QVERIFY(!e.occurrenceOn(monday.addDays(2), wednesday).isNull());
        // The series keeps its five days whatever was changed.
        QCOMPARE(e.storage.occurrencesInRange(QDateTime(monday, QTime(9, 0)), QDateTime(monday.addDays(7), QTime(0, 0))).size(), 6);
    }

    void deletingAsksFirst()
    {
        Editing e;
        // The declined request leaves the meeting stored; both requests reach the confirmation,
        // which makes two.
        e.confirm = false;
        QVERIFY(!e.editing.deleteOccurrences({e.occurrenceOn(monday, "Budget")}));
        QVERIFY(e.storage.contains(e.single));
        e.confirm = true;
        QVERIFY(e.editing.deleteOccurrences({e.occurrenceOn(monday, "Budget")}));
        QVERIFY(!e.storage.contains(e.single));
        QCOMPARE(e.confirmations, 2);
    }

    void deletingAnOccurrenceKeepsTheSeries()
    {
        Editing e;
        // With the fixture's default Occurrence scope only the second day's stand-up goes, and the
        // third day still has one.
        QVERIFY(e.editing.deleteOccurrences({e.occurrenceOn(monday.addDays(1), "Stand-up")}));
        QVERIFY(e.occurrenceOn(monday.addDays(1), "Stand-up").isNull());
        QVERIFY(!e.occurrenceOn(monday.addDays(2), "Stand-up").isNull());
        // The occurrence-or-series question is the confirmation of a recurring event.
        QCOMPARE(e.confirmations, 0);

        // Series scope removes the whole pattern record, checked by its id.
        e.scope = OccurrenceChoice::Scope::Series;
        QVERIFY(e.editing.deleteOccurrences({e.occurrenceOn(monday.addDays(2), "Stand-up")}));
        QVERIFY(!e.storage.contains(e.series));
    }

    void aNewEventIsStoredOnlyWhenAccepted()
    {
        Editing e;
        // The new event's caption comes from the dialog runner, and eventStored fires once for the
        // accepted dialog.
        QSignalSpy stored(&e.editing, &SchedulerEditing::eventStored);
        const QDateTime start(monday, QTime(14, 0));
        const qint64 id = e.editing.createEvent(start, start.addSecs(3600), {}, false);
        QVERIFY(id != 0);
        QCOMPARE(e.storage.event(id).caption, QStringLiteral("Changed"));
        QCOMPARE(e.storage.event(id).start, start);
        QCOMPARE(stored.size(), 1);

        // Rejected, createEvent returns 0 and the storage still holds three events: the meeting,
        // the series and the one just created.
        e.answer = false;
        QCOMPARE(e.editing.createEvent(start, start.addSecs(3600), {}, false), 0);
        QCOMPARE(e.storage.eventCount(), 3);
    }
};

QTEST_MAIN(SchedulerEditingTest)
#include "tst_schedulerediting.moc"
