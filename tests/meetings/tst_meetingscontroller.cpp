// What the window does around the calendar, on a real database and real widgets: the current
// meeting and its details, "Save all", deleting, the work-time and drag rules, going to a meeting.
#include "meetingfixture.h"

#include "db/meetingqueries.h"
#include "db/meetingstorage.h"
#include "meetings/meetingscontroller.h"
#include "meetings/meetingtexts.h"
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

using namespace quorv;
using scheduler::Occurrence;

namespace {

const QDate Monday(2026, 12, 14);

QDateTime on(int dayOffset, int hour, int minute = 0)
{
    return QDateTime(Monday.addDays(dayOffset), QTime(hour, minute));
}

} // namespace

class TestMeetingsController : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void clickOnAMeetingShowsItsDetails();
    void clickOnFreeTimeKeepsTheDetails();
    void pendingRowsAreStoredBeforeTheDetailsMove();
    void saveAllWithTwoSelectedStoresNoMinutes();
    void minutesGoToTheMeetingTheyWereTypedFor();
    void minutesThatCannotBeStoredStayInTheEditor();
    void deletingAMeetingRereadsTheDetails();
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

    test::MeetingFixture m_fixture;
    std::unique_ptr<db::MeetingQueries> m_queries;
    std::unique_ptr<QWidget> m_window;
    scheduler::SchedulerControl *m_sched = nullptr;
    QTextEdit *m_minutes = nullptr;
    QPlainTextEdit *m_agenda = nullptr;
    scheduler::ControlBox *m_box = nullptr;
    std::unique_ptr<db::MeetingStorage> m_storage;
    std::unique_ptr<meetings::MeetingTexts> m_texts;
    std::unique_ptr<meetings::MeetingsController> m_controller;
    QAction *m_save = nullptr;
    QAction *m_dayAction = nullptr;
    QAction *m_agendaAction = nullptr;
    alerts::AlertManager *m_alerts = nullptr;
    QStringList m_questions;
    bool m_answer = true;
    int m_room = 0;
    int m_review = 0;
    int m_planning = 0;
};

void TestMeetingsController::init()
{
    QUORV_MEETING_FIXTURE_INIT(m_fixture);
    m_room = m_fixture.insert(QStringLiteral("INSERT INTO RESOURCES (RESOURCE_NAME) VALUES (?)"),
                              {QStringLiteral("Blue room")});
    const QString insert = QStringLiteral(
        "INSERT INTO MEETING (MEET_SUBJECT, START, FINISH, RESOURCE_ID, MEET_MOM) VALUES (?, ?, ?, ?, ?)");
    m_review = m_fixture.insert(insert, {QStringLiteral("Review"), QStringLiteral("2026-12-14 10:00:00"),
                                         QStringLiteral("2026-12-14 11:00:00"), m_room,
                                         QStringLiteral("<p>review minutes</p>")});
    m_planning = m_fixture.insert(insert, {QStringLiteral("Planning"), QStringLiteral("2026-12-14 14:00:00"),
                                           QStringLiteral("2026-12-14 15:00:00"), m_room, QVariant()});
    m_fixture.participant(m_review, QStringLiteral("Anna"));
    const int boris = m_fixture.participant(m_planning, QStringLiteral("Boris"));
    m_fixture.participant(m_planning, QStringLiteral("Vera"));
    m_fixture.assignment(m_planning, boris, 0);
    openWindow();
}

void TestMeetingsController::openWindow()
{
    m_queries = std::make_unique<db::MeetingQueries>(*m_fixture.connection);
    QString error;
    QVERIFY2(m_queries->openAtStartup(&error), qPrintable(error));
    m_window = std::make_unique<QWidget>();
    m_window->resize(900, 900);
    auto *layout = new QVBoxLayout(m_window.get());
    m_sched = new scheduler::SchedulerControl;
    m_minutes = new QTextEdit;
    m_agenda = new QPlainTextEdit;
    m_box = new scheduler::ControlBox;
    m_minutes->setMaximumHeight(60);
    m_agenda->setMaximumHeight(60);
    layout->addWidget(m_sched, 1);
    layout->addWidget(m_minutes);
    layout->addWidget(m_agenda);
    m_storage =
        std::make_unique<db::MeetingStorage>(*m_fixture.connection, m_queries->DsetMeetings, m_queries->dsetResources);
    m_sched->setStorage(m_storage.get());
    m_sched->setControlBox(m_box);
    m_sched->dayView()->setGroupByResource(true);
    m_sched->setDays({Monday});
    m_sched->dayView()->setFirstVisibleHour(8);
    m_texts = std::make_unique<meetings::MeetingTexts>(m_storage.get(), m_queries->DsetMeetings, m_minutes, m_agenda,
                                                       [this](const QString &subject) { m_box->setSubject(subject); });
    m_save = new QAction(m_window.get());
    m_dayAction = new QAction(m_window.get());
    m_agendaAction = new QAction(m_window.get());
    for (QAction *action : {m_dayAction, m_agendaAction})
        action->setCheckable(true);
    m_alerts = new alerts::AlertManager(m_window.get());
    meetings::MeetingsContext context;
    context.window = m_window.get();
    context.queries = m_queries.get();
    context.evStorage = m_storage.get();
    context.sched = m_sched;
    context.texts = m_texts.get();
    context.dxAlert = m_alerts;
    context.acSaveMeeting = m_save;
    context.acScheduler = m_dayAction;
    context.acAgenda = m_agendaAction;
    context.text = [](const QString &entry) { return entry; };
    context.confirm = [this](const QString &, const QString &question) {
        m_questions << question;
        return m_answer;
    };
    m_controller = std::make_unique<meetings::MeetingsController>(context);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

void TestMeetingsController::cleanup()
{
    m_controller.reset();
    m_texts.reset();
    m_window.reset();
    m_storage.reset();
    m_queries.reset();
    m_fixture.tearDown();
}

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

void TestMeetingsController::clickOn(qint64 id, Qt::KeyboardModifiers modifiers)
{
    const QPoint where = pointOn(id);
    QVERIFY2(!where.isNull(), "the meeting is not on screen");
    QTest::mouseClick(m_sched->dayView(), Qt::LeftButton, modifiers, where);
}

void TestMeetingsController::clickOnAMeetingShowsItsDetails()
{
    // Until a meeting is clicked the details are those of meeting 1.
    QCOMPARE(m_queries->dsetParticipants->parameter(0).toString(), QStringLiteral("1"));
    clickOn(m_planning);
    for (data::Dataset *detail : {m_queries->dsetParticipants, m_queries->dsetAssignments, m_queries->dsetAttachment}) {
        QVERIFY(detail->isOpen());
        QCOMPARE(detail->parameter(0).toInt(), m_planning);
    }
    QCOMPARE(m_queries->dsetParticipants->recordCount(), 2);
    QCOMPARE(m_queries->dsetAssignments->recordCount(), 1);
    QCOMPARE(m_storage->focusedId(), qint64(m_planning));
    QCOMPARE(m_box->subject(), QStringLiteral("Planning"));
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
    QTest::mouseClick(m_sched->dayView(), Qt::LeftButton, {}, free);
    QCOMPARE(reopened.count(), 0);
    QCOMPARE(m_queries->dsetParticipants->parameter(0).toInt(), m_review);
    QCOMPARE(m_storage->focusedId(), qint64(m_review));
}

void TestMeetingsController::pendingRowsAreStoredBeforeTheDetailsMove()
{
    clickOn(m_review);
    data::Dataset *participants = m_queries->dsetParticipants;
    QVERIFY(participants->append());
    QVERIFY(participants->setValue(QStringLiteral("FIO"), QStringLiteral("Galina")));
    QVERIFY(participants->setValue(QStringLiteral("MEETING_ID"), m_review));
    clickOn(m_planning);
    QCOMPARE(m_fixture.count(QStringLiteral("PARTICIPANT"),
                             QStringLiteral("WHERE FIO = 'Galina' AND MEETING_ID = %1").arg(m_review)),
             1);
    QCOMPARE(participants->parameter(0).toInt(), m_planning);
}

void TestMeetingsController::saveAllWithTwoSelectedStoresNoMinutes()
{
    clickOn(m_review);
    clickOn(m_planning, Qt::ControlModifier);
    QCOMPARE(m_sched->selectedEvents().size(), 2);
    m_save->setEnabled(false);
    QTest::keyClicks(m_minutes, QStringLiteral("decided"));
    QVERIFY(m_save->isEnabled());
    data::Dataset *participants = m_queries->dsetParticipants;
    QVERIFY(participants->append());
    QVERIFY(participants->setValue(QStringLiteral("FIO"), QStringLiteral("Dmitri")));
    QVERIFY(participants->setValue(QStringLiteral("MEETING_ID"), m_review));

    m_controller->acSaveMeetingExecute();
    QCOMPARE(participants->state(), data::Dataset::State::Browse);
    QCOMPARE(m_fixture.count(QStringLiteral("PARTICIPANT"), QStringLiteral("WHERE FIO = 'Dmitri'")), 1);
    QVERIFY(m_save->isEnabled());
    QCOMPARE(m_fixture.count(QStringLiteral("MEETING"), QStringLiteral("WHERE MEET_MOM LIKE '%decided%'")), 0);

    // With one event selected the minutes are stored and the command rests until the next edit.
    clickOn(m_review);
    QCOMPARE(m_sched->selectedEvents().size(), 1);
    m_controller->acSaveMeetingExecute();
    QVERIFY(!m_save->isEnabled());
    QCOMPARE(m_fixture.count(QStringLiteral("MEETING"),
                             QStringLiteral("WHERE MEET_MOM LIKE '%decided%' AND ID = %1").arg(m_review)),
             1);
}

void TestMeetingsController::minutesGoToTheMeetingTheyWereTypedFor()
{
    clickOn(m_review);
    m_minutes->moveCursor(QTextCursor::End);
    QTest::keyClicks(m_minutes, QStringLiteral(" and agreed"));
    // Another meeting selected with the keyboard: the details and the editor stay with Review.
    QVERIFY(m_sched->selectEvent(m_storage->occurrencesInRange(on(0, 14), on(0, 15)).first()));
    QCOMPARE(m_sched->selectedEvents().first().eventId(), qint64(m_planning));
    m_controller->acSaveMeetingExecute();
    const QString review =
        m_fixture.connection->scalar(QStringLiteral("SELECT MEET_MOM FROM MEETING WHERE ID = ?"), {m_review})
            .toString();
    QVERIFY2(review.contains(QLatin1String("review minutes and agreed")), qPrintable(review));
    QVERIFY(m_fixture.connection->scalar(QStringLiteral("SELECT MEET_MOM FROM MEETING WHERE ID = ?"), {m_planning})
                .isNull());
    // Save all makes the selected meeting the current one: the editor now shows its (empty) minutes.
    QCOMPARE(m_storage->focusedId(), qint64(m_planning));
    QVERIFY(m_minutes->toPlainText().isEmpty());
}

void TestMeetingsController::minutesThatCannotBeStoredStayInTheEditor()
{
    QVERIFY(test::refuseMinutes(*m_fixture.connection));
    clickOn(m_review);
    m_minutes->moveCursor(QTextCursor::End);
    QTest::keyClicks(m_minutes, QStringLiteral(" and agreed"));
    // A click on another meeting stores the minutes first; refused, the click changes nothing.
    clickOn(m_planning);
    QCOMPARE(m_queries->dsetParticipants->parameter(0).toInt(), m_review);
    QCOMPARE(m_alerts->shownAlerts().size(), 1);
    // The query read again (as after the server came back) loses nothing.
    QVERIFY(m_queries->DsetMeetings->reopen());
    QVERIFY(m_minutes->toPlainText().contains(QLatin1String("review minutes and agreed")));
    // The current row moves all the same: the editor keeps the text and its meeting, and says so.
    QVERIFY(m_queries->DsetMeetings->locate(QStringLiteral("ID"), m_planning));
    QVERIFY(m_minutes->toPlainText().contains(QLatin1String("review minutes and agreed")));
    QCOMPARE(m_texts->meetingId(), qint64(m_review));
    QCOMPARE(m_alerts->shownAlerts().size(), 2);
    // Once the database takes it again, it is stored into its meeting.
    QVERIFY(m_fixture.connection->exec(QStringLiteral("DROP TRIGGER refuse_minutes") +
                                       (m_fixture.connection->engine() == data::Engine::Sqlite ? QString()
                                                                                              : QStringLiteral(" ON MEETING"))));
    QVERIFY(m_controller->storePendingWork());
    QVERIFY(m_fixture.connection->scalar(QStringLiteral("SELECT MEET_MOM FROM MEETING WHERE ID = ?"), {m_review})
                .toString()
                .contains(QLatin1String("and agreed")));
}

void TestMeetingsController::deletingAMeetingRereadsTheDetails()
{
    clickOn(m_planning);
    QCOMPARE(m_queries->dsetParticipants->recordCount(), 2);
    QVERIFY(m_storage->deleteEvent(m_planning));
    // The details are read again with the deleted meeting's ID; its rows went with it.
    QCOMPARE(m_queries->dsetParticipants->parameter(0).toInt(), m_planning);
    QCOMPARE(m_queries->dsetParticipants->recordCount(), 0);
    QCOMPARE(m_queries->dsetAssignments->recordCount(), 0);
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
    m_answer = false;
    m_controller->acDeleteMeetingExecute();
    QCOMPARE(m_questions, QStringList{QStringLiteral("Удалить встречу?")});
    QCOMPARE(m_fixture.count(QStringLiteral("MEETING")), 2);
    m_answer = true;
    m_controller->acDeleteMeetingExecute();
    QCOMPARE(m_fixture.count(QStringLiteral("MEETING"), QStringLiteral("WHERE ID = %1").arg(m_planning)), 0);
    QCOMPARE(m_fixture.count(QStringLiteral("MEETING"), QStringLiteral("WHERE ID = %1").arg(m_review)), 1);

    m_sched->dayView()->clearSelection();
    m_controller->acDeleteMeetingExecute();
    QCOMPARE(m_questions.size(), 2);
    QCOMPARE(m_alerts->shownAlerts().size(), 1);
    QCOMPARE(m_fixture.count(QStringLiteral("MEETING")), 1);
}

void TestMeetingsController::detailRowsNeedAnExistingMeeting()
{
    // After start-up the details name meeting 1, which exists here.
    QVERIFY(m_controller->canStartDetailRow());
    clickOn(m_planning);
    QVERIFY(m_controller->canStartDetailRow());
    QVERIFY(m_storage->deleteEvent(m_planning));
    QVERIFY(!m_controller->canStartDetailRow());
    QCOMPARE(m_alerts->shownAlerts().size(), 1);
    QVERIFY(m_queries->dsetParticipants->state() == data::Dataset::State::Browse);
}

void TestMeetingsController::dragRules()
{
    clickOn(m_review);
    const Occurrence review = m_sched->selectedEvents().first();
    QVERIFY(m_controller->schedBeforeDragEvent(review));
    clickOn(m_planning, Qt::ControlModifier);
    QVERIFY(!m_controller->schedBeforeDragEvent(review));
    scheduler::DayView::DragTarget target;
    target.occurrence = review;
    QVERIFY(m_controller->schedDragOver(target));
    target.modifiers = Qt::ControlModifier;
    QVERIFY(!m_controller->schedDragOver(target));
}

void TestMeetingsController::workTime_data()
{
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
    QCOMPARE(meetings::MeetingsController::schedIsWorkTime(when), isWorkTime);
}

void TestMeetingsController::gotoEventByID()
{
    const int later = m_fixture.insert(
        QStringLiteral("INSERT INTO MEETING (MEET_SUBJECT, START, FINISH) VALUES (?, ?, ?)"),
        {QStringLiteral("Later"), QStringLiteral("2027-02-01 10:00:00"), QStringLiteral("2027-02-01 11:00:00")});
    QVERIFY(m_queries->DsetMeetings->reopen());
    clickOn(m_review);
    // Not displayed: nothing changes.
    QVERIFY(!m_controller->GotoEventByID(later));
    QCOMPARE(m_sched->days(), QList<QDate>{Monday});
    QCOMPARE(m_sched->selectedEvents().first().eventId(), qint64(m_review));
    // Displayed: selected alone; the current meeting and the details stay.
    QVERIFY(m_controller->GotoEventByID(m_planning));
    QCOMPARE(m_sched->selectedEvents().size(), 1);
    QCOMPARE(m_sched->selectedEvents().first().eventId(), qint64(m_planning));
    QCOMPARE(m_storage->focusedId(), qint64(m_review));
    QCOMPARE(m_queries->dsetParticipants->parameter(0).toInt(), m_review);
}

void TestMeetingsController::agendaKeepsItsShortTimeFormat()
{
    m_controller->acAgendaExecute();
    QCOMPARE(m_sched->activeView(), scheduler::SchedulerControl::View::Agenda);
    QVERIFY(m_agendaAction->isChecked() && !m_dayAction->isChecked());
    QCOMPARE(scheduler::TimeFormat::shortText(QTime(9, 5)), QStringLiteral("09-05"));
    m_controller->acSchedulerExecute();
    QCOMPARE(m_sched->activeView(), scheduler::SchedulerControl::View::Day);
    QVERIFY(!m_agendaAction->isChecked() && m_dayAction->isChecked());
    QCOMPARE(scheduler::TimeFormat::shortText(QTime(9, 5)), QStringLiteral("09-05"));
}

void TestMeetingsController::meetingsWithoutARoomAreShown()
{
    const int roomless = m_fixture.insert(
        QStringLiteral("INSERT INTO MEETING (MEET_SUBJECT, START, FINISH) VALUES (?, ?, ?)"),
        {QStringLiteral("Anywhere"), QStringLiteral("2026-12-14 12:00:00"), QStringLiteral("2026-12-14 13:00:00")});
    QVERIFY(m_queries->DsetMeetings->reopen());
    QVERIFY(!pointOn(roomless).isNull());
    clickOn(roomless);
    QCOMPARE(m_queries->dsetParticipants->parameter(0).toInt(), roomless);
}

void TestMeetingsController::timeHintFollowsThePointer()
{
    scheduler::DayView *day = m_sched->dayView();
    // Half-hour rows from midnight: row 34 is 17:00.
    const QPoint free = day->layout().cellRect(0, 34).center().toPoint();
    QTest::mouseMove(day, free);
    auto *hint = m_window->findChild<scheduler::TimeHint *>();
    if (!hint) {
        const auto topLevels = QApplication::topLevelWidgets();
        for (QWidget *widget : topLevels)
            if (auto *found = qobject_cast<scheduler::TimeHint *>(widget))
                hint = found;
    }
    QVERIFY(hint);
    QTRY_VERIFY(hint->isVisible());
    QCOMPARE(hint->caption(), QStringLiteral("textCurrentTimeBlock"));
    const QString expected = QLocale().toString(Monday, QLocale::ShortFormat);
    QVERIFY2(hint->text().startsWith(expected) && hint->text().contains(QLatin1String("17")), qPrintable(hint->text()));
    QVERIFY(!hint->text().contains(QLatin1String("UTC")) && !hint->text().contains(QLatin1String("CET")));
    QCOMPARE(hint->pos(), day->mapToGlobal(free) + QPoint(0, 25));
    m_controller->schedMouseLeave();
    QVERIFY(!hint->isVisible());
}

QTEST_MAIN(TestMeetingsController)
#include "tst_meetingscontroller.moc"
