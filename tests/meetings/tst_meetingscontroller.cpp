// What the window does around the calendar, on a real database and real widgets: the current
// meeting and its details, "Save all", deleting, the work-time and drag rules, going to a meeting.
#include "meetingfixture.h"

#include "db/meetingqueries.h"
#include "db/meetingstorage.h"
#include "meetings/meetingscontroller.h"
#include "meetings/shownmeeting.h"
#include "platform/alerts/alertmanager.h"
#include "platform/scheduler/controlbox.h"
#include "platform/scheduler/dayview.h"
#include "platform/scheduler/schedulercontrol.h"
#include "platform/scheduler/timeformat.h"
#include "platform/scheduler/timehint.h"

#include <QAction>
#include <QApplication>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTest>
#include <QTextEdit>
#include <QVBoxLayout>

// Checks the meetings controller end to end by building a real window: a scheduler, a minutes
// editor, an agenda editor, meeting storage over the queries' datasets, a ShownMeeting, and the
// controller wired to them through a MeetingsContext. The context's confirm and askOrphan
// callbacks and the conflict resolver are lambdas that log what they were asked and return answers
// each test sets beforehand. init seeds one room, two meetings on the same Monday with their
// participants, then opens the window, and cleanup tears everything down in reverse before the
// fixture drops the data. Tests drive the day view with real mouse and key events through pointOn
// and clickOn, then read the database, the datasets and the widgets to see where typed work went.
// The metatype declaration lets QFETCH carry an OrphanChoice column in the data-driven orphan
// test.
Q_DECLARE_METATYPE(quorv::meetings::OrphanChoice)

using namespace quorv;
using scheduler::Occurrence;

namespace {

// The one day the calendar shows and all seeded meetings fall on; every other date in the tests is
// counted from it.
const QDate Monday(2026, 12, 14);

// Local date-time dayOffset days after Monday, e.g. on(3, 17, 30) is Thursday 17 December 2026 at
// 17:30 and on(0, 14) is Planning's start.
QDateTime on(int dayOffset, int hour, int minute = 0)
{
    return QDateTime(Monday.addDays(dayOffset), QTime(hour, minute));
}

} // namespace

// Each private slot is one QTest case run between init and cleanup, so every case starts on
// freshly seeded data and a newly built window.
class TestMeetingsController : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void clickOnAMeetingShowsItsDetails();
    void clickOnFreeTimeKeepsTheDetails();
    void pendingRowsAreStoredBeforeTheDetailsMove();
    void saveAllStoresEverythingWhateverIsSelected();
    void saveAllIsEnabledWhileAnythingIsPending();
    void minutesGoToTheMeetingTheyWereTypedFor();
    void aKeyboardSelectionShowsTheMeeting();
    void minutesThatCannotBeStoredStayInTheEditor();
    void readingEverythingAgainKeepsTheShownMeeting();
    void aTeammatesDeletionKeepsWhatWasTyped_data();
    void aTeammatesDeletionKeepsWhatWasTyped();
    void minutesATeammateSavedAreNotOverwritten_data();
    void minutesATeammateSavedAreNotOverwritten();
    void calendarEditsLeaveTheMinutesAlone();
    void deletingTheShownMeetingShowsNone();
    void deleteAsksFirstAndNeedsASelection();
    void detailRowsNeedAnExistingMeeting();
    void dragRules();
    void workTime_data();
    void workTime();
    void gotoEventByID();
    void agendaKeepsItsShortTimeFormat();
    void timeHintFollowsThePointer();
    void meetingsWithoutARoomAreShown();

private:
    void openWindow();
    QPoint pointOn(qint64 id) const;
    void clickOn(qint64 id, Qt::KeyboardModifiers modifiers = {});

    // Database the whole case runs on; it is torn down last, in cleanup.
    test::MeetingFixture m_fixture;
    // Owns the datasets (meetings, current meeting, participants, assignments, attachment) that
    // storage, ShownMeeting and the controller all read.
    std::unique_ptr<db::MeetingQueries> m_queries;
    // Owns the scheduler, editors, actions and alert manager through Qt parenting, so the raw
    // pointers below die with it.
    std::unique_ptr<QWidget> m_window;
    scheduler::SchedulerControl *m_sched = nullptr;
    QTextEdit *m_minutes = nullptr;
    QPlainTextEdit *m_agenda = nullptr;
    // Not placed in the layout; tests read the subject ShownMeeting shows from it.
    scheduler::ControlBox *m_box = nullptr;
    std::unique_ptr<db::MeetingStorage> m_storage;
    std::unique_ptr<meetings::ShownMeeting> m_shown;
    std::unique_ptr<meetings::MeetingsController> m_controller;
    QAction *m_save = nullptr;
    QAction *m_dayAction = nullptr;
    QAction *m_agendaAction = nullptr;
    // Tests count its shown alerts to see whether a refused store or action was reported.
    alerts::AlertManager *m_alerts = nullptr;
    // Every question passed to confirm, in order, so tests can check whether asking happened at
    // all.
    QStringList m_questions;
    // Answer confirm gives back; false makes the delete test decline.
    bool m_answer = true;
    // What askOrphan returns when the shown meeting was deleted by someone else and typed work is
    // pending.
    meetings::OrphanChoice m_orphanChoice = meetings::OrphanChoice::KeepTyping;
    // Subject of each orphan question, so tests can count how often the user would be asked.
    QStringList m_orphansAskedAbout;
    // What the user picks when a teammate stored other minutes meanwhile: none keeps typing.
    std::function<std::optional<QString>(const meetings::TextConflict &)> m_resolve;
    // Every conflict the resolver was handed, logged even when m_resolve gives no answer.
    QList<meetings::TextConflict> m_conflicts;
    // Ids of the seeded room and meetings, filled by init and used as query parameters and click
    // targets.
    int m_room = 0;
    int m_review = 0;
    int m_planning = 0;
};

// Test-controlled answers are reset first so one case's choices never leak into the next, then
// data is seeded and the window built on it.
void TestMeetingsController::init()
{
    m_questions.clear();
    m_answer = true;
    m_orphanChoice = meetings::OrphanChoice::KeepTyping;
    m_orphansAskedAbout.clear();
    m_resolve = nullptr;
    m_conflicts.clear();
    QUORV_MEETING_FIXTURE_INIT(m_fixture);
    // Both meetings share this room, so with grouping by resource they sit in one column of the
    // day view.
    m_room = m_fixture.insert(QStringLiteral("INSERT INTO RESOURCES (RESOURCE_NAME) VALUES (?)"),
                              {QStringLiteral("Blue room")});
    const QString insert = QStringLiteral(
        "INSERT INTO MEETING (MEET_SUBJECT, START, FINISH, RESOURCE_ID, MEET_MOM) VALUES (?, ?, ?, ?, ?)");
    // Review runs 10:00 to 11:00 and already has minutes, which typed text is added to in several
    // tests.
    m_review = m_fixture.insert(insert, {QStringLiteral("Review"), QStringLiteral("2026-12-14 10:00:00"),
                                         QStringLiteral("2026-12-14 11:00:00"), m_room,
                                         QStringLiteral("<p>review minutes</p>")});
    // Planning runs 14:00 to 15:00 with NULL minutes, so its editor loads empty and its stored
    // minutes can be checked for staying NULL.
    m_planning = m_fixture.insert(insert, {QStringLiteral("Planning"), QStringLiteral("2026-12-14 14:00:00"),
                                           QStringLiteral("2026-12-14 15:00:00"), m_room, QVariant()});
    m_fixture.participant(m_review, QStringLiteral("Anna"));
    // Planning gets two participants and one assignment, Review only one participant, so a
    // participant count of 2 or 1 tells which meeting's details are loaded.
    const int boris = m_fixture.participant(m_planning, QStringLiteral("Boris"));
    m_fixture.participant(m_planning, QStringLiteral("Vera"));
    m_fixture.assignment(m_planning, boris, 0);
    openWindow();
}

// Builds everything the controller needs, in dependency order; a failing QVERIFY here returns only
// from this helper, but QTest still fails the case.
void TestMeetingsController::openWindow()
{
    m_queries = std::make_unique<db::MeetingQueries>(*m_fixture.connection);
    QString error;
    // The queries must be open before storage and ShownMeeting are built on their datasets.
    QVERIFY2(m_queries->openAtStartup(&error), qPrintable(error));
    m_window = std::make_unique<QWidget>();
    m_window->resize(900, 900);
    auto *layout = new QVBoxLayout(m_window.get());
    m_sched = new scheduler::SchedulerControl;
    m_minutes = new QTextEdit;
    m_agenda = new QPlainTextEdit;
    m_box = new scheduler::ControlBox;
    // Capping both editors lets the scheduler, added with stretch 1, take most of the 900-pixel
    // height, so meetings are laid out at clickable sizes.
    m_minutes->setMaximumHeight(60);
    m_agenda->setMaximumHeight(60);
    layout->addWidget(m_sched, 1);
    layout->addWidget(m_minutes);
    layout->addWidget(m_agenda);
    // Storage works over the already opened meetings and resources datasets rather than its own
    // queries.
    m_storage =
        std::make_unique<db::MeetingStorage>(*m_fixture.connection, m_queries->DsetMeetings, m_queries->dsetResources);
    m_sched->setStorage(m_storage.get());
    m_sched->setControlBox(m_box);
    // Grouping by resource gives each room its own column; meetingsWithoutARoomAreShown checks a
    // meeting with no room still gets placed.
    m_sched->dayView()->setGroupByResource(true);
    m_sched->setDays({Monday});
    // Starting the visible day at 8 keeps 10:00, 14:00 and 17:00 on screen for clicks.
    m_sched->dayView()->setFirstVisibleHour(8);
    meetings::ShownMeetingParts parts;
    parts.queries = m_queries.get();
    parts.minutes = m_minutes;
    parts.agenda = m_agenda;
    // ShownMeeting reports subjects through this callback, which writes them into the control box
    // that tests read.
    parts.showSubject = [this](const QString &subject) { m_box->setSubject(subject); };
    m_shown = std::make_unique<meetings::ShownMeeting>(parts);
    // The resolver logs every conflict first, then defers to the answer the running test
    // installed.
    m_shown->setConflictResolver([this](const meetings::TextConflict &conflict) -> std::optional<QString> {
        m_conflicts << conflict;
        return m_resolve ? m_resolve(conflict) : std::nullopt;
    });
    m_save = new QAction(m_window.get());
    m_dayAction = new QAction(m_window.get());
    m_agendaAction = new QAction(m_window.get());
    // Checkable so the view-switch test can see which of the two actions is on.
    for (QAction *action : {m_dayAction, m_agendaAction})
        action->setCheckable(true);
    // Parented to the window, so it is destroyed with the window in cleanup.
    m_alerts = new alerts::AlertManager(m_window.get());
    meetings::MeetingsContext context;
    context.window = m_window.get();
    context.queries = m_queries.get();
    context.evStorage = m_storage.get();
    context.sched = m_sched;
    context.shown = m_shown.get();
    context.dxAlert = m_alerts;
    context.acSaveMeeting = m_save;
    context.acScheduler = m_dayAction;
    context.acAgenda = m_agendaAction;
    // Identity lookup: every key the controller passes comes back unchanged, so tests compare the
    // controller's own strings, such as the delete question.
    context.text = [](const QString &entry) { return entry; };
    // Ignores the title, logs the question and answers with m_answer.
    context.confirm = [this](const QString &, const QString &question) {
        m_questions << question;
        return m_answer;
    };
    // Logs the orphaned meeting's subject and returns the choice the test set.
    context.askOrphan = [this](const QString &subject) {
        m_orphansAskedAbout << subject;
        return m_orphanChoice;
    };
    // Built last, once every part named in the context exists.
    m_controller = std::make_unique<meetings::MeetingsController>(context);
    m_window->show();
    // Waiting for exposure gives the day view real geometry before any test computes click points.
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

// Reverse order of building: the controller goes first because it refers to all the rest, the
// ShownMeeting before the window holding its editors, storage before the queries whose datasets it
// uses, and the data last.
void TestMeetingsController::cleanup()
{
    m_controller.reset();
    m_shown.reset();
    m_window.reset();
    m_storage.reset();
    m_queries.reset();
    m_fixture.tearDown();
}

// Hit-tests the center of each laid-out piece and returns the first whose occurrence carries the
// id; a null point means the meeting was not laid out.
QPoint TestMeetingsController::pointOn(qint64 id) const
{
    scheduler::DayView *day = m_sched->dayView();
    for (const auto &piece : day->layout().pieces()) {
        const QPoint center = piece.rect.center().toPoint();
        if (day->occurrenceAt(center).eventId() == id)
            return center;
    }
    return {};
}

// Fails the case if the meeting is not on screen; pass Qt::ControlModifier to add to the selection
// instead of replacing it.
void TestMeetingsController::clickOn(qint64 id, Qt::KeyboardModifiers modifiers)
{
    const QPoint where = pointOn(id);
    QVERIFY2(!where.isNull(), "the meeting is not on screen");
    QTest::mouseClick(m_sched->dayView(), Qt::LeftButton, modifiers, where);
}

void TestMeetingsController::clickOnAMeetingShowsItsDetails()
{
    // Until a meeting is clicked no meeting's details are shown, nor any subject.
    QCOMPARE(m_controller->detailMeetingId(), qint64(0));
    // With no meeting shown, the participants dataset holds no rows.
    QCOMPARE(m_queries->dsetParticipants->recordCount(), 0);
    QVERIFY(m_box->subject().isEmpty());
    QVERIFY(m_minutes->isReadOnly());
    clickOn(m_planning);
    // Every detail dataset is opened with the clicked meeting's id as its first parameter.
    for (data::Dataset *detail : {m_queries->dsetParticipants, m_queries->dsetAssignments, m_queries->dsetAttachment}) {
        QVERIFY(detail->isOpen());
        QCOMPARE(detail->parameter(0).toInt(), m_planning);
    }
    // Two participants and one assignment are exactly what init gave Planning.
    QCOMPARE(m_queries->dsetParticipants->recordCount(), 2);
    QCOMPARE(m_queries->dsetAssignments->recordCount(), 1);
    QCOMPARE(m_box->subject(), QStringLiteral("Planning"));
    QVERIFY(!m_minutes->isReadOnly());
    QCOMPARE(m_controller->detailMeetingId(), qint64(m_planning));

    // A click on the current meeting reloads the details all the same.
    QSignalSpy reopened(m_queries->dsetParticipants, &data::Dataset::afterOpen);
    clickOn(m_planning);
    QCOMPARE(reopened.count(), 1);
}

void TestMeetingsController::clickOnFreeTimeKeepsTheDetails()
{
    clickOn(m_review);
    QCOMPARE(m_queries->dsetParticipants->recordCount(), 1);
    QSignalSpy reopened(m_queries->dsetParticipants, &data::Dataset::afterOpen);
    // Half-hour rows from midnight: row 34 is 17:00, free.
    const QPoint free = m_sched->dayView()->layout().cellRect(0, 34).center().toPoint();
    // Free time is not a meeting: the details are neither reopened nor moved off Review.
    QTest::mouseClick(m_sched->dayView(), Qt::LeftButton, {}, free);
    QCOMPARE(reopened.count(), 0);
    QCOMPARE(m_queries->dsetParticipants->parameter(0).toInt(), m_review);
    QCOMPARE(m_controller->detailMeetingId(), qint64(m_review));
}

// A participant row begun and filled but not posted must reach the database under Review before
// the click moves the details to Planning.
void TestMeetingsController::pendingRowsAreStoredBeforeTheDetailsMove()
{
    clickOn(m_review);
    data::Dataset *participants = m_queries->dsetParticipants;
    QVERIFY(participants->append());
    QVERIFY(participants->setValue(QStringLiteral("FIO"), QStringLiteral("Galina")));
    QVERIFY(participants->setValue(QStringLiteral("MEETING_ID"), m_review));
    clickOn(m_planning);
    // Exactly one matching row proves it was stored once and under the meeting it was typed for.
    QCOMPARE(m_fixture.count(QStringLiteral("PARTICIPANT"),
                             QStringLiteral("WHERE FIO = 'Galina' AND MEETING_ID = %1").arg(m_review)),
             1);
    // Only after storing do the details move to Planning.
    QCOMPARE(participants->parameter(0).toInt(), m_planning);
}

void TestMeetingsController::saveAllStoresEverythingWhateverIsSelected()
{
    // Typed for Review, then two meetings selected: Save all stores it all into Review.
    clickOn(m_review);
    // Ctrl-click adds Planning, so two meetings are selected while the details still show Review.
    clickOn(m_planning, Qt::ControlModifier);
    QCOMPARE(m_sched->selectedEvents().size(), 2);
    // Disabled by hand so the check below proves the typing itself enabled Save all.
    m_save->setEnabled(false);
    // The cursor starts at the beginning after loading, so the minutes become "decidedreview
    // minutes", which the second half of the test relies on.
    QTest::keyClicks(m_minutes, QStringLiteral("decided"));
    QVERIFY(m_save->isEnabled());
    data::Dataset *participants = m_queries->dsetParticipants;
    QVERIFY(participants->append());
    QVERIFY(participants->setValue(QStringLiteral("FIO"), QStringLiteral("Dmitri")));
    QVERIFY(participants->setValue(QStringLiteral("MEETING_ID"), m_review));
    // Both the pending participant and the minutes go into Review, the shown meeting, whichever
    // meetings are selected.
    m_controller->acSaveMeetingExecute();
    // Browse state means the appended row was posted, not left open.
    QCOMPARE(participants->state(), data::Dataset::State::Browse);
    QCOMPARE(m_fixture.count(QStringLiteral("PARTICIPANT"),
                             QStringLiteral("WHERE FIO = 'Dmitri' AND MEETING_ID = %1").arg(m_review)),
             1);
    QCOMPARE(m_fixture.count(QStringLiteral("MEETING"),
                             QStringLiteral("WHERE MEET_MOM LIKE '%decided%' AND ID = %1").arg(m_review)),
             1);
    // Nothing pending after the save, so Save all turns off again.
    QVERIFY(!m_save->isEnabled());

    // Free time selected: what is typed is stored all the same, and a kill loses nothing.
    const QPoint free = m_sched->dayView()->layout().cellRect(0, 34).center().toPoint();
    QTest::mouseClick(m_sched->dayView(), Qt::LeftButton, {}, free);
    QVERIFY(m_sched->selectedEvents().isEmpty());
    // Appending at the end turns the minutes into "decidedreview minutes and signed".
    m_minutes->moveCursor(QTextCursor::End);
    QTest::keyClicks(m_minutes, QStringLiteral(" and signed"));
    QVERIFY(m_save->isEnabled());
    m_controller->acSaveMeetingExecute();
    QVERIFY(!m_save->isEnabled());
    QCOMPARE(m_fixture.count(QStringLiteral("MEETING"),
                             QStringLiteral("WHERE MEET_MOM LIKE '%decidedreview minutes and signed%' AND ID = %1").arg(m_review)),
             1);
    // Only one meeting in the whole table holds "signed", so nothing went to Planning.
    QCOMPARE(m_fixture.count(QStringLiteral("MEETING"), QStringLiteral("WHERE MEET_MOM LIKE '%signed%'")), 1);
}

void TestMeetingsController::saveAllIsEnabledWhileAnythingIsPending()
{
    clickOn(m_review);
    // A save with nothing pending leaves Save all off.
    m_controller->acSaveMeetingExecute();
    QVERIFY(!m_save->isEnabled());
    // A new participant row is pending work as soon as it is begun.
    QVERIFY(m_queries->dsetParticipants->append());
    // Appending a row, before any value is set, already turns Save all on.
    QVERIFY(m_save->isEnabled());
    QVERIFY(m_queries->dsetParticipants->setValue(QStringLiteral("FIO"), QStringLiteral("Elena")));
    QVERIFY(m_queries->dsetParticipants->setValue(QStringLiteral("MEETING_ID"), m_review));
    m_controller->acSaveMeetingExecute();
    QVERIFY(!m_save->isEnabled());
    QCOMPARE(m_fixture.count(QStringLiteral("PARTICIPANT"), QStringLiteral("WHERE FIO = 'Elena'")), 1);
    // Typing in the agenda editor counts as pending work too.
    QTest::keyClicks(m_agenda, QStringLiteral("1. Budget"));
    QVERIFY(m_save->isEnabled());
}

void TestMeetingsController::minutesGoToTheMeetingTheyWereTypedFor()
{
    clickOn(m_review);
    // Appending at the end turns Review's minutes into "review minutes and agreed".
    m_minutes->moveCursor(QTextCursor::End);
    QTest::keyClicks(m_minutes, QStringLiteral(" and agreed"));
    // Another meeting selected by a program (as "Go to meeting" does): the details and the editor
    // stay with Review.
    QVERIFY(m_sched->selectEvent(m_storage->occurrencesInRange(on(0, 14), on(0, 15)).first()));
    QCOMPARE(m_sched->selectedEvents().first().eventId(), qint64(m_planning));
    m_controller->acSaveMeetingExecute();
    const QString review =
        m_fixture.connection->scalar(QStringLiteral("SELECT MEET_MOM FROM MEETING WHERE ID = ?"), {m_review})
            .toString();
    QVERIFY2(review.contains(QLatin1String("review minutes and agreed")), qPrintable(review));
    // Planning's minutes are still NULL: nothing was written into the programmatically selected
    // meeting.
    QVERIFY(m_fixture.connection->scalar(QStringLiteral("SELECT MEET_MOM FROM MEETING WHERE ID = ?"), {m_planning})
                .isNull());
    // The details stay with the meeting they show: only the user's choice changes it.
    QCOMPARE(m_controller->detailMeetingId(), qint64(m_review));
    QVERIFY(m_minutes->toPlainText().contains(QLatin1String("and agreed")));
}

// Unlike a programmatic selection, moving it with the keyboard is the user's choice, so the
// details follow it once Review's minutes are stored.
void TestMeetingsController::aKeyboardSelectionShowsTheMeeting()
{
    clickOn(m_review);
    m_minutes->moveCursor(QTextCursor::End);
    QTest::keyClicks(m_minutes, QStringLiteral(" by all"));
    m_sched->dayView()->setFocus();
    // Key_Down moves the selection from Review to the next meeting on the day, Planning.
    QTest::keyClick(m_sched->dayView(), Qt::Key_Down);
    QCOMPARE(m_sched->selectedEvents().first().eventId(), qint64(m_planning));
    QCOMPARE(m_controller->detailMeetingId(), qint64(m_planning));
    QCOMPARE(m_box->subject(), QStringLiteral("Planning"));
    QCOMPARE(m_queries->dsetParticipants->recordCount(), 2);
    // Planning has NULL minutes, so the editor is emptied rather than keeping Review's text.
    QVERIFY(m_minutes->toPlainText().isEmpty());
    QVERIFY(m_fixture.connection->scalar(QStringLiteral("SELECT MEET_MOM FROM MEETING WHERE ID = ?"), {m_review})
                .toString()
                .contains(QLatin1String("review minutes by all")));
}

void TestMeetingsController::minutesThatCannotBeStoredStayInTheEditor()
{
    // Installs the refuse_minutes trigger, which is dropped further down, so any attempt to store
    // minutes fails.
    QVERIFY(test::refuseMinutes(*m_fixture.connection));
    clickOn(m_review);
    m_minutes->moveCursor(QTextCursor::End);
    QTest::keyClicks(m_minutes, QStringLiteral(" and agreed"));
    // A click on another meeting stores the minutes first; refused, the click changes nothing.
    clickOn(m_planning);
    // The details stay on Review because storing its minutes failed.
    QCOMPARE(m_queries->dsetParticipants->parameter(0).toInt(), m_review);
    // The refusal is reported once.
    QCOMPARE(m_alerts->shownAlerts().size(), 1);
    // The queries read again (as after the server came back) lose nothing.
    QVERIFY(m_queries->DsetMeetings->reopen());
    QVERIFY(m_queries->dsetMeeting->reopen());
    QVERIFY(m_minutes->toPlainText().contains(QLatin1String("review minutes and agreed")));
    // The calendar's current row moving elsewhere moves nothing of the details.
    QVERIFY(m_queries->DsetMeetings->locate(QStringLiteral("ID"), m_planning));
    QVERIFY(m_minutes->toPlainText().contains(QLatin1String("review minutes and agreed")));
    QCOMPARE(m_shown->id(), qint64(m_review));
    QCOMPARE(m_alerts->shownAlerts().size(), 1);
    // Once the database takes it again, it is stored into its meeting.
    QVERIFY(m_fixture.connection->exec(QStringLiteral("DROP TRIGGER refuse_minutes") +
                                       (m_fixture.connection->engine() == data::Engine::Sqlite ? QString()
                                                                                              : QStringLiteral(" ON MEETING"))));
    // Returns true once the pending minutes are stored.
    QVERIFY(m_controller->storePendingWork());
    QVERIFY(m_fixture.connection->scalar(QStringLiteral("SELECT MEET_MOM FROM MEETING WHERE ID = ?"), {m_review})
                .toString()
                .contains(QLatin1String("and agreed")));
}

void TestMeetingsController::readingEverythingAgainKeepsTheShownMeeting()
{
    // After a reconnect every query is read again: the first meeting of the table is not shown
    // in place of the one the user chose, and what was typed goes into the right one.
    clickOn(m_planning);
    // Planning has no minutes, so the editor holds exactly the typed text.
    QTest::keyClicks(m_minutes, QStringLiteral("typed while away"));
    // Every dataset is reread as after a reconnect, then the controller is told to restore what it
    // showed.
    for (data::Dataset *query : m_queries->all())
        QVERIFY2(query->reopen(), qPrintable(query->objectName()));
    m_controller->afterReconnect();
    QCOMPARE(m_controller->detailMeetingId(), qint64(m_planning));
    QCOMPARE(m_box->subject(), QStringLiteral("Planning"));
    QCOMPARE(m_minutes->toPlainText(), QStringLiteral("typed while away"));
    QCOMPARE(m_queries->dsetParticipants->recordCount(), 2);
    m_controller->acSaveMeetingExecute();
    // Exactly one meeting has the text, and the next check shows it is Planning.
    QCOMPARE(m_fixture.count(QStringLiteral("MEETING"), QStringLiteral("WHERE MEET_MOM LIKE '%typed while away%'")), 1);
    QCOMPARE(m_fixture.count(QStringLiteral("MEETING"),
                             QStringLiteral("WHERE MEET_MOM LIKE '%typed while away%' AND ID = %1").arg(m_planning)),
             1);
}

void TestMeetingsController::aTeammatesDeletionKeepsWhatWasTyped_data()
{
    // One row per OrphanChoice, so each way of handling a deleted meeting's typed work is checked.
    QTest::addColumn<meetings::OrphanChoice>("choice");
    QTest::newRow("saved as a new meeting") << meetings::OrphanChoice::SaveAsNewMeeting;
    QTest::newRow("dropped") << meetings::OrphanChoice::Discard;
    QTest::newRow("kept in the editor") << meetings::OrphanChoice::KeepTyping;
}

void TestMeetingsController::aTeammatesDeletionKeepsWhatWasTyped()
{
    QFETCH(meetings::OrphanChoice, choice);
    clickOn(m_review);
    m_minutes->moveCursor(QTextCursor::End);
    QTest::keyClicks(m_minutes, QStringLiteral(" and the budget"));
    // Deleted by a teammate: the server's notice makes the queries read the row again.
    QVERIFY(m_fixture.connection->exec(QStringLiteral("DELETE FROM MEETING WHERE ID = ?"), {m_review}));
    // Both meeting datasets must report the row gone when refreshed by its key.
    for (data::Dataset *query : {m_queries->DsetMeetings, m_queries->dsetMeeting})
        QCOMPARE(query->refreshKey(m_review), data::Dataset::RefreshOutcome::Removed);
    // The user is told; the details stay with the meeting, and nothing typed is gone.
    QCOMPARE(m_alerts->shownAlerts().size(), 1);
    QCOMPARE(m_controller->detailMeetingId(), qint64(m_review));
    QVERIFY(m_box->subject().contains(QLatin1String("Review")));
    QVERIFY(m_minutes->toPlainText().contains(QLatin1String("review minutes and the budget")));
    // No participant or assignment rows may be started for a meeting that no longer exists.
    QVERIFY(!m_controller->canStartDetailRow());

    // The choice is set only now, and askOrphan is checked to have been called once, for Review,
    // at save time.
    m_orphanChoice = choice;
    m_controller->acSaveMeetingExecute();
    QCOMPARE(m_orphansAskedAbout, QStringList{QStringLiteral("Review")});
    const int kept = m_fixture.count(QStringLiteral("MEETING"), QStringLiteral("WHERE MEET_MOM LIKE '%and the budget%'"));
    switch (choice) {
    case meetings::OrphanChoice::SaveAsNewMeeting: {
        QCOMPARE(kept, 1);
        // The original row is gone, so the only meeting named Review is the one the save made.
        const qint64 made = m_fixture.connection
                                ->scalar(QStringLiteral("SELECT ID FROM MEETING WHERE MEET_SUBJECT = 'Review'"))
                                .toLongLong();
        // A new id, selected as the detail meeting, placed in storage and starting at the old
        // 10:00, with nothing left pending.
        QVERIFY(made != m_review);
        QCOMPARE(m_controller->detailMeetingId(), made);
        QCOMPARE(m_box->subject(), QStringLiteral("Review"));
        QVERIFY(!m_save->isEnabled());
        QVERIFY(m_storage->contains(made));
        QCOMPARE(m_storage->event(made).start, on(0, 10));
        break;
    }
    // Discarding stores nothing and leaves no meeting shown.
    case meetings::OrphanChoice::Discard:
        QCOMPARE(kept, 0);
        QCOMPARE(m_controller->detailMeetingId(), qint64(0));
        QVERIFY(m_box->subject().isEmpty());
        break;
    // Keeping the text stores nothing, so Save all stays on and the editor still holds the text.
    case meetings::OrphanChoice::KeepTyping:
        QCOMPARE(kept, 0);
        QVERIFY(m_save->isEnabled());
        QCOMPARE(m_controller->detailMeetingId(), qint64(m_review));
        QVERIFY(m_minutes->toPlainText().contains(QLatin1String("and the budget")));
        // A click elsewhere asks again rather than lose it.
        clickOn(m_planning);
        QCOMPARE(m_orphansAskedAbout.size(), 2);
        QCOMPARE(m_controller->detailMeetingId(), qint64(m_review));
        break;
    }
}

void TestMeetingsController::minutesATeammateSavedAreNotOverwritten_data()
{
    // Eight rows: each answer with and without the notice; an undecided answer leaves the
    // teammate's text in the database.
    QTest::addColumn<bool>("heard");     // the server's notice of the change came before the save
    QTest::addColumn<QString>("answer"); // mine, theirs, both, or none to go on typing
    QTest::addColumn<QString>("stored");
    for (const bool heard : {true, false}) {
        const char *how = heard ? "heard" : "unheard";
        QTest::addRow("%s, mine", how) << heard << "mine" << "mine";
        QTest::addRow("%s, theirs", how) << heard << "theirs" << "theirs";
        QTest::addRow("%s, merged", how) << heard << "both" << "both";
        // An empty answer makes the resolver return nullopt, the "go on typing" case.
        QTest::addRow("%s, undecided", how) << heard << QString() << "theirs";
    }
}

void TestMeetingsController::minutesATeammateSavedAreNotOverwritten()
{
    QFETCH(bool, heard);
    QFETCH(QString, answer);
    QFETCH(QString, stored);
    clickOn(m_review);
    // Typed at the start, so the editor holds "mine review minutes" while the database gets
    // "theirs".
    QTest::keyClicks(m_minutes, QStringLiteral("mine "));
    // The teammate's write goes directly into the database, behind the controller.
    QVERIFY(m_fixture.connection->exec(QStringLiteral("UPDATE MEETING SET MEET_MOM = 'theirs' WHERE ID = ?"), {m_review}));
    // With the notice, the current-meeting dataset learns of the change before the save; without
    // it, the conflict is found only at save time.
    if (heard)
        m_queries->dsetMeeting->refreshKey(m_review);
    // What is typed stays while a teammate's minutes arrive.
    QVERIFY(m_minutes->toPlainText().startsWith(QLatin1String("mine ")));
    // Captures this case's fetched answer by reference; init resets m_resolve before the next
    // case.
    m_resolve = [&](const meetings::TextConflict &conflict) -> std::optional<QString> {
        if (answer == QLatin1String("mine"))
            return QStringLiteral("mine");
        if (answer == QLatin1String("theirs"))
            return conflict.theirs;
        if (answer == QLatin1String("both"))
            return QStringLiteral("both");
        return std::nullopt;
    };
    m_controller->acSaveMeetingExecute();
    // Exactly one conflict either way, carrying the teammate's text, the user's text and the
    // subject.
    QCOMPARE(m_conflicts.size(), 1);
    QCOMPARE(m_conflicts.first().theirs, QStringLiteral("theirs"));
    QVERIFY(m_conflicts.first().yours.contains(QLatin1String("mine review minutes")));
    QCOMPARE(m_conflicts.first().subject, QStringLiteral("Review"));
    QCOMPARE(m_fixture.connection->scalar(QStringLiteral("SELECT MEET_MOM FROM MEETING WHERE ID = ?"), {m_review}).toString(),
             stored);
    // Undecided: nothing overwrites theirs, the typed text stays pending in the editor and the
    // user gets one alert.
    if (answer.isEmpty()) {
        QVERIFY(m_save->isEnabled());
        QVERIFY(m_minutes->toPlainText().startsWith(QLatin1String("mine review minutes")));
        QCOMPARE(m_alerts->shownAlerts().size(), 1);
    } else {
        QVERIFY(!m_save->isEnabled());
        // Decided: the editor shows exactly what was stored.
        QCOMPARE(m_minutes->toPlainText(), stored);
    }
}

void TestMeetingsController::calendarEditsLeaveTheMinutesAlone()
{
    // A calendar edit writes the meeting's event, never its minutes, whatever it read before.
    clickOn(m_review);
    // The event is read before the teammate's write, so its copy carries no knowledge of "theirs".
    scheduler::SchedulerEvent moved = m_storage->event(m_review);
    QVERIFY(m_fixture.connection->exec(QStringLiteral("UPDATE MEETING SET MEET_MOM = 'theirs' WHERE ID = ?"), {m_review}));
    moved.caption = QStringLiteral("Review, moved");
    moved.start = moved.start.addSecs(3600);
    moved.finish = moved.finish.addSecs(3600);
    // Moves the meeting by one hour and renames it through storage, as a calendar drag and edit
    // would.
    QVERIFY2(m_storage->changeEvent(moved), qPrintable(m_storage->lastError()));
    // The teammate's minutes survive the calendar edit.
    QCOMPARE(m_fixture.connection->scalar(QStringLiteral("SELECT MEET_MOM FROM MEETING WHERE ID = ?"), {m_review}).toString(),
             QStringLiteral("theirs"));
    // The shown meeting follows the calendar's edit of it.
    QCOMPARE(m_box->subject(), QStringLiteral("Review, moved"));
    // The editor now shows the teammate's minutes, read again along with the changed event.
    QCOMPARE(m_minutes->toPlainText(), QStringLiteral("theirs"));
}

void TestMeetingsController::deletingTheShownMeetingShowsNone()
{
    clickOn(m_planning);
    QCOMPARE(m_queries->dsetParticipants->recordCount(), 2);
    // Deleting through storage, as the calendar does.
    QVERIFY(m_storage->deleteEvent(m_planning));
    // Nothing of the deleted meeting stays on screen: no details, no subject, no minutes.
    QCOMPARE(m_controller->detailMeetingId(), qint64(0));
    QCOMPARE(m_queries->dsetParticipants->recordCount(), 0);
    QCOMPARE(m_queries->dsetAssignments->recordCount(), 0);
    QVERIFY(m_box->subject().isEmpty());
    // Planning's participants and its one assignment are gone from the database; Anna's row for
    // Review is the only participant left.
    QCOMPARE(m_fixture.count(QStringLiteral("PARTICIPANT"), QStringLiteral("WHERE MEETING_ID = %1").arg(m_planning)),
             0);
    QCOMPARE(m_fixture.count(QStringLiteral("ASSIGNMENT")), 0);
    QCOMPARE(m_fixture.count(QStringLiteral("PARTICIPANT")), 1);
}

void TestMeetingsController::deleteAsksFirstAndNeedsASelection()
{
    clickOn(m_review);
    // The current meeting is Review; the selected one (by keyboard) is Planning: Planning goes.
    QVERIFY(m_sched->selectEvent(m_storage->occurrencesInRange(on(0, 14), on(0, 15)).first()));
    // Declining the question must leave both meetings in place.
    m_answer = false;
    m_controller->acDeleteMeetingExecute();
    // The question arrives unchanged through the identity text lookup.
    QCOMPARE(m_questions, QStringList{QStringLiteral("Удалить встречу?")});
    QCOMPARE(m_fixture.count(QStringLiteral("MEETING")), 2);
    m_answer = true;
    m_controller->acDeleteMeetingExecute();
    QCOMPARE(m_fixture.count(QStringLiteral("MEETING"), QStringLiteral("WHERE ID = %1").arg(m_planning)), 0);
    QCOMPARE(m_fixture.count(QStringLiteral("MEETING"), QStringLiteral("WHERE ID = %1").arg(m_review)), 1);

    // With nothing selected, the user gets an alert instead of a question, and nothing is deleted.
    m_sched->dayView()->clearSelection();
    m_controller->acDeleteMeetingExecute();
    QCOMPARE(m_questions.size(), 2);
    QCOMPARE(m_alerts->shownAlerts().size(), 1);
    QCOMPARE(m_fixture.count(QStringLiteral("MEETING")), 1);
}

void TestMeetingsController::detailRowsNeedAnExistingMeeting()
{
    // After start-up no meeting is shown yet.
    QVERIFY(!m_controller->canStartDetailRow());
    // The refusal is reported by an alert.
    QCOMPARE(m_alerts->shownAlerts().size(), 1);
    clickOn(m_planning);
    QVERIFY(m_controller->canStartDetailRow());
    // Deleting the shown meeting makes starting detail rows refused again, with a second alert.
    QVERIFY(m_storage->deleteEvent(m_planning));
    QVERIFY(!m_controller->canStartDetailRow());
    QCOMPARE(m_alerts->shownAlerts().size(), 2);
    // No participant row was left half begun.
    QVERIFY(m_queries->dsetParticipants->state() == data::Dataset::State::Browse);
}

void TestMeetingsController::dragRules()
{
    clickOn(m_review);
    const Occurrence review = m_sched->selectedEvents().first();
    // Dragging is allowed with a single meeting selected.
    QVERIFY(m_controller->schedBeforeDragEvent(review));
    clickOn(m_planning, Qt::ControlModifier);
    // With two selected, the same meeting may not be dragged.
    QVERIFY(!m_controller->schedBeforeDragEvent(review));
    scheduler::DayView::DragTarget target;
    target.occurrence = review;
    // A drop target without modifiers is accepted; holding Ctrl is refused.
    QVERIFY(m_controller->schedDragOver(target));
    target.modifiers = Qt::ControlModifier;
    QVERIFY(!m_controller->schedDragOver(target));
}

void TestMeetingsController::workTime_data()
{
    // Rows probe the edges: 09:00 and 08:59:59 count but 08:30 does not; Thursday counts at 17:30
    // but not 18:00; Friday at 16:30 but not 17:30; weekend hours never.
    QTest::addColumn<QDateTime>("when");
    QTest::addColumn<bool>("isWorkTime");
    // 14 December 2026 is a Monday.
    QTest::newRow("monday 09:00") << on(0, 9) << true;
    QTest::newRow("monday 08:30") << on(0, 8, 30) << false;
    QTest::newRow("monday 08:59:59") << QDateTime(Monday, QTime(8, 59, 59)) << true;
    QTest::newRow("thursday 17:30") << on(3, 17, 30) << true;
    QTest::newRow("thursday 18:00") << on(3, 18) << false;
    QTest::newRow("friday 16:30") << on(4, 16, 30) << true;
    QTest::newRow("friday 17:30") << on(4, 17, 30) << false; // Fridays end at 17:00
    QTest::newRow("saturday noon") << on(5, 12) << false;
    QTest::newRow("sunday 10:00") << on(6, 10) << false;
}

void TestMeetingsController::workTime()
{
    QFETCH(QDateTime, when);
    QFETCH(bool, isWorkTime);
    // Called on the class, so no controller instance takes part.
    QCOMPARE(meetings::MeetingsController::schedIsWorkTime(when), isWorkTime);
}

void TestMeetingsController::gotoEventByID()
{
    // Later falls in February 2027, outside the single day the calendar shows.
    const int later = m_fixture.insert(
        QStringLiteral("INSERT INTO MEETING (MEET_SUBJECT, START, FINISH) VALUES (?, ?, ?)"),
        {QStringLiteral("Later"), QStringLiteral("2027-02-01 10:00:00"), QStringLiteral("2027-02-01 11:00:00")});
    // Reopened so the meetings dataset contains Later.
    QVERIFY(m_queries->DsetMeetings->reopen());
    clickOn(m_review);
    // Not displayed: nothing changes.
    QVERIFY(!m_controller->GotoEventByID(later));
    QCOMPARE(m_sched->days(), QList<QDate>{Monday});
    QCOMPARE(m_sched->selectedEvents().first().eventId(), qint64(m_review));
    // Displayed: selected alone; the details stay.
    QVERIFY(m_controller->GotoEventByID(m_planning));
    QCOMPARE(m_sched->selectedEvents().size(), 1);
    QCOMPARE(m_sched->selectedEvents().first().eventId(), qint64(m_planning));
    QCOMPARE(m_controller->detailMeetingId(), qint64(m_review));
    QCOMPARE(m_queries->dsetParticipants->parameter(0).toInt(), m_review);
}

void TestMeetingsController::agendaKeepsItsShortTimeFormat()
{
    // Switching to the agenda checks its action and unchecks the day action, and back again below.
    m_controller->acAgendaExecute();
    QCOMPARE(m_sched->activeView(), scheduler::SchedulerControl::View::Agenda);
    QVERIFY(m_agendaAction->isChecked() && !m_dayAction->isChecked());
    // Short times keep the "09-05" form whichever view is active.
    QCOMPARE(scheduler::TimeFormat::shortText(QTime(9, 5)), QStringLiteral("09-05"));
    m_controller->acSchedulerExecute();
    QCOMPARE(m_sched->activeView(), scheduler::SchedulerControl::View::Day);
    QVERIFY(!m_agendaAction->isChecked() && m_dayAction->isChecked());
    QCOMPARE(scheduler::TimeFormat::shortText(QTime(9, 5)), QStringLiteral("09-05"));
}

void TestMeetingsController::meetingsWithoutARoomAreShown()
{
    // Inserted without RESOURCE_ID, between the two seeded meetings.
    const int roomless = m_fixture.insert(
        QStringLiteral("INSERT INTO MEETING (MEET_SUBJECT, START, FINISH) VALUES (?, ?, ?)"),
        {QStringLiteral("Anywhere"), QStringLiteral("2026-12-14 12:00:00"), QStringLiteral("2026-12-14 13:00:00")});
    // Reopened so the calendar lays the new meeting out.
    QVERIFY(m_queries->DsetMeetings->reopen());
    // Grouped by resource, a meeting with no room still gets a piece on screen.
    QVERIFY(!pointOn(roomless).isNull());
    clickOn(roomless);
    // Clicking it loads its details like any other meeting.
    QCOMPARE(m_queries->dsetParticipants->parameter(0).toInt(), roomless);
}

void TestMeetingsController::timeHintFollowsThePointer()
{
    scheduler::DayView *day = m_sched->dayView();
    // Half-hour rows from midnight: row 34 is 17:00.
    const QPoint free = day->layout().cellRect(0, 34).center().toPoint();
    QTest::mouseMove(day, free);
    // The hint may be a child of the window or a separate top-level widget, so both places are
    // searched.
    auto *hint = m_window->findChild<scheduler::TimeHint *>();
    if (!hint) {
        const auto topLevels = QApplication::topLevelWidgets();
        for (QWidget *widget : topLevels)
            if (auto *found = qobject_cast<scheduler::TimeHint *>(widget))
                hint = found;
    }
    QVERIFY(hint);
    // QTRY_VERIFY polls, as the hint may appear only after the mouse move is processed.
    QTRY_VERIFY(hint->isVisible());
    QCOMPARE(hint->caption(), QStringLiteral("textCurrentTimeBlock"));
    // The text starts with Monday's short date in the current locale and contains the hour 17 of
    // the cell under the pointer.
    const QString expected = QLocale().toString(Monday, QLocale::ShortFormat);
    QVERIFY2(hint->text().startsWith(expected) && hint->text().contains(QLatin1String("17")), qPrintable(hint->text()));
    // No time zone abbreviation may appear in the text.
    QVERIFY(!hint->text().contains(QLatin1String("UTC")) && !hint->text().contains(QLatin1String("CET")));
    // The hint sits 25 pixels below the pointer, in global coordinates.
    QCOMPARE(hint->pos(), day->mapToGlobal(free) + QPoint(0, 25));
    // Leaving the day view hides the hint.
    m_controller->schedMouseLeave();
    QVERIFY(!hint->isVisible());
}

QTEST_MAIN(TestMeetingsController)
#include "tst_meetingscontroller.moc"
