// The participants and assignments of the meeting shown in the main window, through the window's
// own grids, commands and controllers over a real database: what is typed ends in the database
// or stays pending with an alert, and moving on never loses it.
#include "meetingfixture.h"

#include "app/commandtable.h"
#include "app/tmain.h"
#include "db/meetingqueries.h"
#include "db/meetingstorage.h"
#include "i18n/languageswitcher.h"
#include "meetings/meetingdetails.h"
#include "meetings/meetingscontroller.h"
#include "platform/alerts/alertmanager.h"
#include "platform/alerts/alertwindow.h"
#include "platform/data/dataset.h"
#include "platform/grid/datagrid.h"
#include "platform/scheduler/dayview.h"
#include "platform/scheduler/schedulercontrol.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QLineEdit>
#include <QMessageBox>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTest>
#include <QTimer>

using namespace quorv;
using data::Dataset;
using grid::DataGrid;

namespace {

const QDate Monday(2026, 12, 14);

QDateTime on(int hour)
{
    return QDateTime(Monday, QTime(hour, 0));
}

// What a message box showed: its caption and its text.
using Shown = QPair<QString, QString>;

enum class Leave { ClickAnotherMeeting, CloseWindow };

} // namespace

Q_DECLARE_METATYPE(Leave)

class TestMeetingDetails : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void addingAParticipantNeedsASelectedEvent();
    void aTypedNameGoesToTheShownMeeting_data();
    void aTypedNameGoesToTheShownMeeting();
    void nameRules_data();
    void nameRules();
    void rowNumbersCountFromTheTopAfterASortByName();
    void removingParticipantsAsksFirst();

    void anAssignmentNeedsParticipants_data();
    void anAssignmentNeedsParticipants();
    void aNewAssignmentNeedsAnExecutorAndBelongsToTheShownMeeting();
    void droppedParticipantsBecomeAssignments_data();
    void droppedParticipantsBecomeAssignments();
    void aDropSettlesThePendingAssignmentFirst_data();
    void aDropSettlesThePendingAssignmentFirst();
    void doneIsStoredAndDrawnGreen();
    void removingAssignmentsAsksFirst();

    void pendingRowsAreStoredBeforeLeaving_data();
    void pendingRowsAreStoredBeforeLeaving();

    void anOverlongName();
    void farDueDates_data();
    void farDueDates();

private:
    Dataset *participants() const { return m_window->queries()->dsetParticipants; }
    Dataset *assignments() const { return m_window->queries()->dsetAssignments; }
    DataGrid *participantsGrid() const { return m_window->elements().gParticipants; }
    DataGrid *assignmentsGrid() const { return m_window->elements().gAssignments; }

    void clickOn(int meeting);
    void selectWithKeyboard(int meeting);
    void trigger(const char *command);
    QModelIndex cell(const DataGrid *grid, int datasetRow, const char *column) const;
    void typeAndEnter(DataGrid *grid, const QString &text);
    QStringList storedNames(int meeting);
    QList<Shown> alerts() const;
    grid::DraggedRows draggedParticipants(const DataGrid *namedSource) const;

    test::MeetingFixture m_fixture;
    std::unique_ptr<QTemporaryDir> m_home;
    std::unique_ptr<app::Tmain> m_window;
    QTimer m_answerer;
    QMessageBox::StandardButton m_answer = QMessageBox::No;
    QList<Shown> m_asked;
    int m_review = 0;
    int m_planning = 0;
    int m_kickoff = 0;
    int m_anna = 0;
    int m_boris = 0;
    int m_borisTask = 0;
    int m_annaTask = 0;
};

// Review (10:00) has Anna and Boris, an open assignment for Boris and a grayed one for Anna;
// Planning (14:00) has Vera, Galina and Dmitri and no assignments; Kickoff (12:00) has nobody.
void TestMeetingDetails::init()
{
    QUORV_MEETING_FIXTURE_INIT(m_fixture);
    const int room = m_fixture.insert(QStringLiteral("INSERT INTO RESOURCES (RESOURCE_NAME) VALUES (?)"),
                                      {QStringLiteral("Blue room")});
    const auto meeting = [&](const char *subject, int hour) {
        return m_fixture.insert(
            QStringLiteral("INSERT INTO MEETING (MEET_SUBJECT, START, FINISH, RESOURCE_ID) VALUES (?, ?, ?, ?)"),
            {QString::fromLatin1(subject), on(hour).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")),
             on(hour + 1).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")), room});
    };
    m_review = meeting("Review", 10);
    m_planning = meeting("Planning", 14);
    m_kickoff = meeting("Kickoff", 12);
    m_anna = m_fixture.participant(m_review, QStringLiteral("Anna"));
    m_boris = m_fixture.participant(m_review, QStringLiteral("Boris"));
    for (const char *name : {"Vera", "Galina", "Dmitri"})
        m_fixture.participant(m_planning, QString::fromLatin1(name));
    m_borisTask = m_fixture.assignment(m_review, m_boris, 0, QStringLiteral("Prepare the budget"));
    m_annaTask = m_fixture.assignment(m_review, m_anna, -1, QStringLiteral("Book the room"));

    m_home = std::make_unique<QTemporaryDir>();
    m_window = std::make_unique<app::Tmain>(app::TmainOptions{
        m_fixture.database().location(), m_home->filePath(QStringLiteral("settings.conf")), m_home->path(), 1033});
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    QVERIFY2(m_window->startupError().isEmpty(), qPrintable(m_window->startupError()));
    // Every alert stays on screen until the test has looked at it.
    m_window->dxAlert()->setDuration(10 * 60 * 1000);
    m_window->dxAlert()->setMaximumShown(100);
    scheduler::SchedulerControl *sched = m_window->elements().sched;
    sched->setDays({Monday});
    sched->dayView()->setFirstVisibleHour(8);

    // Message boxes are answered as the user would, and what they said is kept.
    m_asked.clear();
    m_answer = QMessageBox::No;
    connect(&m_answerer, &QTimer::timeout, this, [this] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        m_asked << Shown(box->windowTitle(), box->text());
        QAbstractButton *button = box->button(m_answer);
        (button ? button : box->button(QMessageBox::Ok))->click();
    });
    m_answerer.start(20);
}

void TestMeetingDetails::cleanup()
{
    m_answerer.stop();
    m_answerer.disconnect();
    m_window.reset();
    m_home.reset();
    m_fixture.tearDown();
}

void TestMeetingDetails::clickOn(int meeting)
{
    scheduler::DayView *day = m_window->elements().sched->dayView();
    for (const auto &piece : day->layout().pieces()) {
        const QPoint center = piece.rect.center().toPoint();
        if (day->occurrenceAt(center).eventId() == meeting && day->rect().contains(center)) {
            QTest::mouseClick(day, Qt::LeftButton, {}, center);
            return;
        }
    }
    QFAIL("the meeting is not on screen");
}

// Selected as with the arrow keys: the details stay with the meeting they show.
void TestMeetingDetails::selectWithKeyboard(int meeting)
{
    for (const scheduler::Occurrence &occurrence : m_window->evStorage()->occurrencesInRange(on(0), on(0).addDays(1))) {
        if (occurrence.eventId() == meeting) {
            QVERIFY(m_window->elements().sched->selectEvent(occurrence));
            return;
        }
    }
    QFAIL("the meeting is not in the calendar");
}

void TestMeetingDetails::trigger(const char *command)
{
    QAction *action = m_window->commands()[command];
    QVERIFY(action && action->isEnabled());
    action->trigger();
}

QModelIndex TestMeetingDetails::cell(const DataGrid *grid, int datasetRow, const char *column) const
{
    return grid->model()->index(grid->viewRow(datasetRow), grid->columnOf(QString::fromLatin1(column)));
}

// Replaces the text of the grid's open editor as the user does, and presses Enter.
void TestMeetingDetails::typeAndEnter(DataGrid *grid, const QString &text)
{
    QWidget *editor = grid->indexWidget(grid->currentIndex());
    auto *box = qobject_cast<QComboBox *>(editor);
    QLineEdit *line = box ? box->lineEdit() : qobject_cast<QLineEdit *>(editor);
    QVERIFY2(line, "no text editor is open in the grid");
    line->selectAll();
    QTest::keyClick(line, Qt::Key_Backspace);
    QTest::keyClicks(line, text);
    QTest::keyClick(line, Qt::Key_Return);
    // The editor hands its text over and closes once the key has been handled.
    QCoreApplication::processEvents();
}

QStringList TestMeetingDetails::storedNames(int meeting)
{
    QSqlQuery query(m_fixture.connection->database());
    query.prepare(QStringLiteral("SELECT FIO FROM PARTICIPANT WHERE MEETING_ID = ? ORDER BY ID"));
    query.addBindValue(meeting);
    QStringList names;
    if (query.exec())
        while (query.next())
            names << query.value(0).toString();
    return names;
}

QList<Shown> TestMeetingDetails::alerts() const
{
    QList<Shown> shown;
    for (const alerts::AlertWindow *alert : m_window->dxAlert()->shownAlerts())
        shown << Shown(alert->caption(), alert->text());
    return shown;
}

// The keys of the selected participants in a drag as a grid puts them there, naming the grid given
// as the one they come from.
grid::DraggedRows TestMeetingDetails::draggedParticipants(const DataGrid *namedSource) const
{
    grid::DraggedRows rows;
    rows.process = QCoreApplication::applicationPid();
    rows.grid = quintptr(namedSource);
    rows.gridName = namedSource->objectName();
    const DataGrid *source = participantsGrid();
    for (int row : source->selectedDatasetRows())
        rows.keys << source->dataset()->keyValue(row);
    return rows;
}

// --- participants

void TestMeetingDetails::addingAParticipantNeedsASelectedEvent()
{
    QVERIFY(m_window->elements().sched->selectedEvents().isEmpty());
    trigger("acAddParticipant");
    QCOMPARE(alerts(), QList<Shown>{Shown(QStringLiteral("Warning"), QStringLiteral("Select an event"))});
    QCOMPARE(participants()->state(), Dataset::State::Browse);
    QCOMPARE(m_fixture.count(QStringLiteral("PARTICIPANT")), 5);
}

void TestMeetingDetails::aTypedNameGoesToTheShownMeeting_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("a new name") << "Elena";
    QTest::newRow("shorter than a suggested name") << "Ann"; // Anna is offered while it is typed
}

// The details show Review while Planning is selected with the keyboard: the name typed into the
// new row's cell goes to Review, and is offered from then on.
void TestMeetingDetails::aTypedNameGoesToTheShownMeeting()
{
    QFETCH(QString, name);
    clickOn(m_review);
    selectWithKeyboard(m_planning);
    trigger("acAddParticipant");
    typeAndEnter(participantsGrid(), name);
    QCOMPARE(storedNames(m_review), QStringList({QStringLiteral("Anna"), QStringLiteral("Boris"), name}));
    QCOMPARE(storedNames(m_planning).size(), 3);
    QCOMPARE(participants()->state(), Dataset::State::Browse);

    // The next new row's name cell offers it, the suggestions read again as they are offered.
    trigger("acAddParticipant");
    auto *box = qobject_cast<QComboBox *>(participantsGrid()->indexWidget(participantsGrid()->currentIndex()));
    QVERIFY(box);
    QVERIFY(box->findText(name, Qt::MatchExactly | Qt::MatchCaseSensitive) >= 0);
    Dataset *suggestions = m_window->queries()->dsetParticipantList;
    QStringList offered;
    for (int row = 0; row < suggestions->recordCount(); ++row)
        offered << suggestions->value(row, 0).toString();
    QVERIFY2(offered.contains(name), qPrintable(offered.join(QLatin1Char(','))));
}

void TestMeetingDetails::nameRules_data()
{
    QTest::addColumn<QString>("edited"); // the stored name whose cell is typed over; empty for a new row
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("stored"); // Review's participants afterwards
    QTest::newRow("new row left without a name") << QString() << QString() << QStringList{"Anna", "Boris"};
    QTest::newRow("stored name cleared") << "Anna" << QString() << QStringList{"Anna", "Boris"};
    QTest::newRow("name of blanks") << QString() << "   " << QStringList{"Anna", "Boris", "   "};
    QTest::newRow("same name twice") << QString() << "Anna" << QStringList{"Anna", "Boris", "Anna"};
}

void TestMeetingDetails::nameRules()
{
    QFETCH(QString, edited);
    QFETCH(QString, typed);
    QFETCH(QStringList, stored);
    clickOn(m_review);
    DataGrid *grid = participantsGrid();
    if (edited.isEmpty()) {
        trigger("acAddParticipant");
    } else {
        const QModelIndex name = cell(grid, participants()->rowOfKey(m_anna), "vParticipantsName");
        grid->setCurrentIndex(name);
        grid->edit(name);
    }
    typeAndEnter(grid, typed);

    QCOMPARE(storedNames(m_review), stored);
    // Nothing to tell: a nameless row goes quietly, a cleared name comes back.
    QCOMPARE(alerts(), QList<Shown>());
    QCOMPARE(participants()->state(), Dataset::State::Browse);
    QStringList shown;
    for (int row = 0; row < participants()->recordCount(); ++row)
        shown << participants()->value(row, participants()->fieldIndex(QStringLiteral("FIO"))).toString();
    QCOMPARE(shown, stored);
}

void TestMeetingDetails::rowNumbersCountFromTheTopAfterASortByName()
{
    clickOn(m_planning);
    DataGrid *grid = participantsGrid();
    QHeaderView *header = grid->horizontalHeader();
    const int name = grid->columnOf(QStringLiteral("vParticipantsName"));
    QTest::mouseClick(
        header->viewport(), Qt::LeftButton, {},
        QPoint(header->sectionViewportPosition(name) + header->sectionSize(name) / 2, header->height() / 2));
    QCOMPARE(header->sortIndicatorSection(), name);

    QStringList expected = {QStringLiteral("Dmitri"), QStringLiteral("Galina"), QStringLiteral("Vera")};
    if (header->sortIndicatorOrder() == Qt::DescendingOrder)
        std::reverse(expected.begin(), expected.end());
    const int number = grid->columnOf(QStringLiteral("vParticipantsNum"));
    QStringList shown;
    for (int row = 0; row < grid->model()->rowCount(); ++row)
        shown << grid->model()->index(row, number).data().toString() + QLatin1Char(' ') +
                     grid->model()->index(row, name).data().toString();
    QCOMPARE(shown, QStringList({"1 " + expected[0], "2 " + expected[1], "3 " + expected[2]}));
}

// No deletes nothing and keeps the row being typed; either way the assignments are read again,
// since they show the names of the participants that are left.
void TestMeetingDetails::removingParticipantsAsksFirst()
{
    clickOn(m_review);
    QSignalSpy reread(assignments(), &Dataset::afterOpen);
    QVERIFY(participants()->append());
    QVERIFY(participants()->setValue(QStringLiteral("FIO"), QStringLiteral("Elena")));

    trigger("acDeleteParticipant");
    QCOMPARE(m_asked, QList<Shown>{Shown(QStringLiteral("Warning"), QStringLiteral("Delete selected participants?"))});
    QCOMPARE(storedNames(m_review), QStringList({QStringLiteral("Anna"), QStringLiteral("Boris")}));
    QCOMPARE(reread.count(), 1);
    QCOMPARE(participants()->state(), Dataset::State::Insert);
    QCOMPARE(participants()->value(QStringLiteral("FIO")).toString(), QStringLiteral("Elena"));

    // Choosing Anna's row stores the typed one; Yes then removes Anna.
    participantsGrid()->setCurrentIndex(
        cell(participantsGrid(), participants()->rowOfKey(m_anna), "vParticipantsName"));
    QCOMPARE(participantsGrid()->selectedDatasetRows(), QList<int>{participants()->rowOfKey(m_anna)});
    m_answer = QMessageBox::Yes;
    trigger("acDeleteParticipant");
    QCOMPARE(m_asked.size(), 2);
    QCOMPARE(storedNames(m_review), QStringList({QStringLiteral("Boris"), QStringLiteral("Elena")}));
    QCOMPARE(reread.count(), 2);
}

// --- assignments

void TestMeetingDetails::anAssignmentNeedsParticipants_data()
{
    QTest::addColumn<QString>("language");
    QTest::newRow("Russian") << "RU";
    QTest::newRow("English") << "EN";
    QTest::newRow("German") << "DE";
    QTest::newRow("French") << "FR";
}

// The notice has the same words in every language.
void TestMeetingDetails::anAssignmentNeedsParticipants()
{
    QFETCH(QString, language);
    QVERIFY(m_window->languages()->setLanguage(language));
    clickOn(m_kickoff);
    QVERIFY(participants()->isEmpty());
    trigger("acAddAssignment");
    QCOMPARE(m_asked,
             QList<Shown>{Shown(QStringLiteral("Информация"), QStringLiteral("Не заполнены участники встречи"))});
    QCOMPARE(assignments()->state(), Dataset::State::Browse);
    QCOMPARE(m_fixture.count(QStringLiteral("ASSIGNMENT")), 2);
}

// Review is shown and Planning selected: the new assignment is refused without its executor,
// keeping what was typed, and once the executor is chosen it is stored for Review, not done.
void TestMeetingDetails::aNewAssignmentNeedsAnExecutorAndBelongsToTheShownMeeting()
{
    clickOn(m_review);
    selectWithKeyboard(m_planning);
    trigger("acAddAssignment");
    QCOMPARE(assignments()->state(), Dataset::State::Insert);
    DataGrid *grid = assignmentsGrid();
    const int row = assignments()->currentRow();
    const QModelIndex text = cell(grid, row, "vAssignmentsAssignments");
    grid->setCurrentIndex(text);
    grid->edit(text);
    typeAndEnter(grid, QStringLiteral("Write the minutes"));

    QCOMPARE(alerts(), QList<Shown>{Shown(QStringLiteral("Save error"), QStringLiteral("Please fill the Name"))});
    QCOMPARE(assignments()->state(), Dataset::State::Insert);
    QCOMPARE(assignments()->value(QStringLiteral("ASSIGNMENT")).toString(), QStringLiteral("Write the minutes"));
    QCOMPARE(m_fixture.count(QStringLiteral("ASSIGNMENT")), 2);

    // The executor as the name cell's drop-down sets it; Enter stores the row.
    QVERIFY(grid->model()->setData(cell(grid, row, "vAssignmentsName"), m_anna));
    QTest::keyClick(grid, Qt::Key_Return);
    QCOMPARE(assignments()->state(), Dataset::State::Browse);
    const QString stored = QStringLiteral("WHERE ASSIGNMENT = 'Write the minutes' AND MEETING_ID = %1 AND DONE = 0 "
                                          "AND PARTICIPANT_ID = %2")
                               .arg(m_review)
                               .arg(m_anna);
    QCOMPARE(m_fixture.count(QStringLiteral("ASSIGNMENT"), stored), 1);
    QCOMPARE(m_fixture.count(QStringLiteral("ASSIGNMENT")), 3);
}

void TestMeetingDetails::droppedParticipantsBecomeAssignments_data()
{
    QTest::addColumn<bool>("dragStarted"); // from this window's participants grid
    QTest::addColumn<bool>("dragEnded");
    QTest::addColumn<bool>("fromReport"); // the rows name the report grid
    QTest::addColumn<qint64>("otherProcess");
    QTest::addColumn<int>("created");
    QTest::newRow("this window's participants") << true << false << false << qint64(0) << 3;
    QTest::newRow("report rows") << false << false << true << qint64(0) << 0;
    QTest::newRow("a drag that has ended") << true << true << false << qint64(0) << 0;
    QTest::newRow("another process") << true << false << false << qint64(1) << 0;
}

// Only participants dragged out of this window's participants grid make assignments: one each,
// for the shown meeting, not done. The rows carry Planning's participants' keys in every case.
void TestMeetingDetails::droppedParticipantsBecomeAssignments()
{
    QFETCH(bool, dragStarted);
    QFETCH(bool, dragEnded);
    QFETCH(bool, fromReport);
    QFETCH(qint64, otherProcess);
    QFETCH(int, created);
    clickOn(m_planning);
    DataGrid *source = participantsGrid();
    source->selectAll();
    QCOMPARE(source->selectedDatasetRows().size(), 3);
    if (dragStarted)
        m_window->participantsController()->vParticipantsStartDrag();
    if (dragEnded)
        Q_EMIT source->dragEnded();
    grid::DraggedRows rows = draggedParticipants(fromReport ? m_window->elements().gRep : source);
    rows.process += otherProcess;
    m_window->assignmentsController()->vAssignmentsDragDrop(rows);

    const QString planning = QStringLiteral("WHERE MEETING_ID = %1").arg(m_planning);
    QCOMPARE(m_fixture.count(QStringLiteral("ASSIGNMENT"), planning), created);
    QCOMPARE(m_fixture.connection
                 ->scalar(QStringLiteral("SELECT count(DISTINCT PARTICIPANT_ID) FROM ASSIGNMENT ") + planning +
                          QStringLiteral(" AND DONE = 0 AND PARTICIPANT_ID IN (SELECT ID FROM PARTICIPANT ") +
                          planning + QLatin1Char(')'))
                 .toInt(),
             created);
    QCOMPARE(m_fixture.count(QStringLiteral("ASSIGNMENT")), 2 + created);
    QCOMPARE(assignments()->recordCount(), created);
}

void TestMeetingDetails::aDropSettlesThePendingAssignmentFirst_data()
{
    QTest::addColumn<bool>("executor");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("stored"); // Planning's assignments afterwards
    QTest::addColumn<bool>("refused");
    QTest::newRow("untouched new row") << false << "" << 3 << false; // dropped, not stored
    QTest::newRow("typed row") << true << "Book a room" << 4 << false;
    QTest::newRow("typed row without executor") << false << "Book a room" << 0 << true;
}

void TestMeetingDetails::aDropSettlesThePendingAssignmentFirst()
{
    QFETCH(bool, executor);
    QFETCH(QString, text);
    QFETCH(int, stored);
    QFETCH(bool, refused);
    clickOn(m_planning);
    trigger("acAddAssignment");
    QCOMPARE(assignments()->state(), Dataset::State::Insert);
    if (executor)
        QVERIFY(assignments()->setValue(QStringLiteral("PARTICIPANT_ID"), participants()->keyValue(0)));
    if (!text.isEmpty())
        QVERIFY(assignments()->setValue(QStringLiteral("ASSIGNMENT"), text));

    participantsGrid()->selectAll();
    m_window->participantsController()->vParticipantsStartDrag();
    m_window->assignmentsController()->vAssignmentsDragDrop(draggedParticipants(participantsGrid()));

    QCOMPARE(m_fixture.count(QStringLiteral("ASSIGNMENT"), QStringLiteral("WHERE MEETING_ID = %1").arg(m_planning)),
             stored);
    if (refused) {
        QCOMPARE(alerts(), QList<Shown>{Shown(QStringLiteral("Save error"), QStringLiteral("Please fill the Name"))});
        QCOMPARE(assignments()->state(), Dataset::State::Insert);
        QCOMPARE(assignments()->value(QStringLiteral("ASSIGNMENT")).toString(), text);
    } else {
        QCOMPARE(alerts(), QList<Shown>());
        QCOMPARE(assignments()->state(), Dataset::State::Browse);
        QCOMPARE(assignments()->recordCount(), stored);
    }
}

void TestMeetingDetails::doneIsStoredAndDrawnGreen()
{
    clickOn(m_review);
    DataGrid *grid = assignmentsGrid();
    const QColor green(0, 128, 0);
    const auto colourOf = [&](int assignment) {
        return cell(grid, assignments()->rowOfKey(assignment), "vAssignmentsAssignments")
            .data(Qt::ForegroundRole)
            .value<QColor>();
    };
    QVERIFY(colourOf(m_borisTask) != green);
    // Ticked with a click on its box, then the row is left with Enter.
    const QModelIndex done = cell(grid, assignments()->rowOfKey(m_borisTask), "vAssignmentsDone");
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(done).center());
    QTest::keyClick(grid, Qt::Key_Return);
    QCOMPARE(assignments()->state(), Dataset::State::Browse);
    QCOMPARE(
        m_fixture.connection->scalar(QStringLiteral("SELECT DONE FROM ASSIGNMENT WHERE ID = ?"), {m_borisTask}).toInt(),
        1);

    QCOMPARE(colourOf(m_borisTask), green);
    // A grayed (-1) assignment is not done.
    QVERIFY(colourOf(m_annaTask) != green);
    QCOMPARE(
        m_fixture.connection->scalar(QStringLiteral("SELECT DONE FROM ASSIGNMENT WHERE ID = ?"), {m_annaTask}).toInt(),
        -1);
}

void TestMeetingDetails::removingAssignmentsAsksFirst()
{
    clickOn(m_review);
    DataGrid *grid = assignmentsGrid();
    grid->setCurrentIndex(cell(grid, assignments()->rowOfKey(m_borisTask), "vAssignmentsAssignments"));
    QCOMPARE(grid->selectedDatasetRows(), QList<int>{assignments()->rowOfKey(m_borisTask)});
    trigger("acDeleteAssignment");
    QCOMPARE(m_asked,
             QList<Shown>{Shown(QStringLiteral("Подтверждение"), QStringLiteral("Убрать выделенные поручения?"))});
    QCOMPARE(m_fixture.count(QStringLiteral("ASSIGNMENT")), 2);

    m_answer = QMessageBox::Yes;
    trigger("acDeleteAssignment");
    QCOMPARE(m_fixture.count(QStringLiteral("ASSIGNMENT"), QStringLiteral("WHERE ID = %1").arg(m_borisTask)), 0);
    QCOMPARE(m_fixture.count(QStringLiteral("ASSIGNMENT"), QStringLiteral("WHERE ID = %1").arg(m_annaTask)), 1);
}

// --- nothing typed is lost

void TestMeetingDetails::pendingRowsAreStoredBeforeLeaving_data()
{
    QTest::addColumn<Leave>("leave");
    QTest::addColumn<QString>("name");  // of the participant being typed
    QTest::addColumn<bool>("executor"); // the assignment being typed has one
    QTest::addColumn<bool>("left");
    const Leave click = Leave::ClickAnotherMeeting;
    const Leave close = Leave::CloseWindow;
    QTest::newRow("click: both stored") << click << "Elena" << true << true;
    QTest::newRow("close: both stored") << close << "Elena" << true << true;
    QTest::newRow("click: nameless participant dropped") << click << "" << true << true;
    QTest::newRow("click: assignment without executor stays") << click << "Elena" << false << false;
    // Closing then asks whether what could not be stored may be lost; the answer is No.
    QTest::newRow("close: assignment without executor stays") << close << "Elena" << false << false;
}

void TestMeetingDetails::pendingRowsAreStoredBeforeLeaving()
{
    QFETCH(Leave, leave);
    QFETCH(QString, name);
    QFETCH(bool, executor);
    QFETCH(bool, left);
    clickOn(m_review);
    QVERIFY(participants()->append());
    if (!name.isEmpty())
        QVERIFY(participants()->setValue(QStringLiteral("FIO"), name));
    QVERIFY(assignments()->append());
    QVERIFY(assignments()->setValue(QStringLiteral("ASSIGNMENT"), QStringLiteral("Send the slides")));
    if (executor)
        QVERIFY(assignments()->setValue(QStringLiteral("PARTICIPANT_ID"), m_anna));

    if (leave == Leave::ClickAnotherMeeting)
        clickOn(m_planning);
    else
        m_window->close();

    const qlonglong storedTask =
        m_fixture.count(QStringLiteral("ASSIGNMENT"),
                        QStringLiteral("WHERE ASSIGNMENT = 'Send the slides' AND MEETING_ID = %1").arg(m_review));
    const bool pendingTask =
        assignments()->state() == Dataset::State::Insert &&
        assignments()->value(QStringLiteral("ASSIGNMENT")).toString() == QLatin1String("Send the slides");
    QCOMPARE(storedTask, qlonglong(left ? 1 : 0));
    QCOMPARE(pendingTask, !left);
    // The participant is stored, or still being typed where the move did not happen; a nameless
    // one is gone.
    const QStringList stored = storedNames(m_review);
    QCOMPARE(stored.mid(0, 2), QStringList({QStringLiteral("Anna"), QStringLiteral("Boris")}));
    const bool typing = participants()->state() == Dataset::State::Insert &&
                        participants()->value(QStringLiteral("FIO")).toString() == name;
    QCOMPARE(stored.mid(2) + (typing ? QStringList{name} : QStringList()),
             name.isEmpty() ? QStringList() : QStringList{name});

    if (leave == Leave::ClickAnotherMeeting) {
        QCOMPARE(m_window->meetingsController()->detailMeetingId(), qint64(left ? m_planning : m_review));
    } else {
        QCOMPARE(m_window->isVisible(), !left);
        QCOMPARE(m_asked.size(), left ? 0 : 1);
    }
    QCOMPARE(alerts(), left
                           ? QList<Shown>()
                           : QList<Shown>{Shown(QStringLiteral("Save error"), QStringLiteral("Please fill the Name"))});
}

// --- bad input

// A name longer than the column takes (255 characters, held by the data layer on either engine):
// the alert says so in the interface language, nothing is stored, and the name stays in its open
// cell with the row pending, to be shortened.
void TestMeetingDetails::anOverlongName()
{
    const QString name(300, QLatin1Char('x'));
    QVERIFY(m_window->languages()->setLanguage(QStringLiteral("RU")));
    clickOn(m_review);
    trigger("acAddParticipant");
    typeAndEnter(participantsGrid(), name);
    const QList<Shown> shown = alerts();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown.first().first, QStringLiteral("Ошибка сохранения"));
    QVERIFY2(shown.first().second.contains(QStringLiteral("длиннее 255")), qPrintable(shown.first().second));
    QCOMPARE(storedNames(m_review).size(), 2);
    QCOMPARE(participants()->state(), Dataset::State::Insert);
    auto *box = qobject_cast<QComboBox *>(participantsGrid()->indexWidget(participantsGrid()->currentIndex()));
    QVERIFY2(box, "the name's cell is no longer open");
    QCOMPARE(box->currentText(), name);

    // Shortened, it is stored.
    typeAndEnter(participantsGrid(), name.left(255));
    QCOMPARE(storedNames(m_review), QStringList({QStringLiteral("Anna"), QStringLiteral("Boris"), name.left(255)}));
}

void TestMeetingDetails::farDueDates_data()
{
    QTest::addColumn<QDate>("date");
    QTest::newRow("year 100") << QDate(100, 1, 1);
    QTest::newRow("year 9999") << QDate(9999, 12, 31);
}

// A due date chosen in the term cell's date editor is stored as that day and read back as it.
void TestMeetingDetails::farDueDates()
{
    QFETCH(QDate, date);
    clickOn(m_review);
    DataGrid *grid = assignmentsGrid();
    const QModelIndex term = cell(grid, assignments()->rowOfKey(m_borisTask), "vAssignmentsTermDate");
    grid->setCurrentIndex(term);
    grid->edit(term);
    auto *editor = qobject_cast<QDateEdit *>(grid->indexWidget(term));
    QVERIFY(editor);
    editor->setDate(date);
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();
    QCOMPARE(assignments()->state(), Dataset::State::Browse);

    const QString day = m_fixture.connection->engine() == data::Engine::Sqlite
                            ? QStringLiteral("substr(TERM_DATE, 1, 19)")
                            : QStringLiteral("to_char(TERM_DATE, 'YYYY-MM-DD HH24:MI:SS')");
    QCOMPARE(
        m_fixture.connection->scalar(QStringLiteral("SELECT %1 FROM ASSIGNMENT WHERE ID = ?").arg(day), {m_borisTask})
            .toString(),
        date.toString(Qt::ISODate) + QStringLiteral(" 00:00:00"));
    // Read again with the meeting's details.
    clickOn(m_review);
    QCOMPARE(assignments()->value(assignments()->rowOfKey(m_borisTask),
                                  assignments()->fieldIndex(QStringLiteral("TERM_DATE"))),
             QVariant(date.startOfDay()));
}

QTEST_MAIN(TestMeetingDetails)
#include "tst_meetingdetails.moc"
