/*
 * Drives the main window end to end against a test database, one scenario per private slot. Each
 * test builds its data, opens an app::Tmain on it and acts through the calendar, editors and
 * command actions. It then checks the window's state or the rows read back through a separate
 * data::Connection. MeetingToday supplies one meeting today and a temporary home for settings, and
 * shownWindow opens a window on it. Tests that reopen a window destroy the first in an inner
 * block, so what they read afterwards was written by closing.
 */
#include "support/testdatabase.h"
#include "../db/meetingfixture.h"

#include "content/documentarea.h"
#include "db/meetingqueries.h"
#include "db/meetingstorage.h"
#include "db/schemaversion.h"
#include "meetings/meetingscontroller.h"
#include "platform/alerts/alertmanager.h"
#include "platform/alerts/alertwindow.h"
#include "platform/scheduler/dayview.h"
#include "platform/scheduler/schedulercontrol.h"
#include "commandtable.h"
#include "serverwatch.h"
#include "support/freezingproxy.h"
#include "tmain.h"

#include <QDir>
#include <QRegularExpression>
#include <QTextDocument>
#include <QTextEdit>

#include <QAbstractButton>
#include <QFile>
#include <QSignalSpy>
#include <QMessageBox>
#include <QTableView>
#include <QTest>
#include <QTimer>

using namespace quorv;

namespace {

// A database with one meeting today at 10:00 in the Blue room, with one participant.
struct MeetingToday
{
    // Owns the database for the fixture's lifetime; its location() feeds the window's options and
    // its target() feeds the direct connections.
    test::TestDatabase database;
    // Temporary home holding settings.conf, so settings saved by one window are read by the next
    // and removed with the fixture.
    QTemporaryDir home;
    // Ids returned by the INSERTs in setUp; they stay 0 until setUp has inserted them.
    int room = 0;
    int meeting = 0;

    // Fills the database and returns false as soon as any step fails, leaving the caller to report
    // database.error().
    bool setUp()
    {
        data::Connection connection;
        QString error;
        // CreateIfMissing lets the same call open an existing database or make a new one.
        if (!database.isValid() ||
            !db::openMeetingDatabase(connection, database.target(), data::Connection::OpenMode::CreateIfMissing, &error))
            return false;
        // The meeting is dated today so the calendar shows it without navigating; START and FINISH
        // become "YYYY-MM-DD 10:00:00" and "YYYY-MM-DD 11:00:00".
        const QString today = QDate::currentDate().toString(Qt::ISODate);
        room = connection.scalar(QStringLiteral("INSERT INTO RESOURCES (RESOURCE_NAME, RESOURCE_COLOR) VALUES ('Blue room', 16711680) "
                                                "RETURNING RESOURCE_ID")).toInt();
        // RETURNING ID hands back the new meeting's key; the subject contains a colon, which the
        // trash test expects to be dropped from the folder name.
        meeting = connection.scalar(QStringLiteral("INSERT INTO MEETING (MEET_SUBJECT, START, FINISH, RESOURCE_ID) VALUES "
                                                   "('Budget: 2027', ?, ?, ?) RETURNING ID"),
                                    QVariantList{QString(today + QStringLiteral(" 10:00:00")), QString(today + QStringLiteral(" 11:00:00")), room}).toInt();
        // The participant is inserted only if the meeting got an id, so a failed meeting insert
        // makes setUp fail rather than add a row for meeting 0.
        return meeting > 0 && connection.exec(QStringLiteral("INSERT INTO PARTICIPANT (FIO, MEETING_ID) VALUES ('Anna', ?)"), {meeting});
    }

    app::TmainOptions options() { return {database.location(), home.filePath("settings.conf"), home.path(), 1033}; }
};

// A main window on the database, shown.
std::unique_ptr<app::Tmain> shownWindow(MeetingToday &data)
{
    auto window = std::make_unique<app::Tmain>(data.options());
    window->show();
    // Returns nullptr when the window is never exposed, so each caller's QVERIFY(window) stops the
    // test instead of dereferencing it.
    if (!QTest::qWaitForWindowExposed(window.get()))
        return nullptr;
    return window;
}

} // namespace

// Showing the main window connects to the database and opens every query.
class MainWindowTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs before every test function; failOnWarning lasts only for the current test, so it is set
    // here each time.
    void init()
    {
        QUORV_REQUIRE_ENGINE();
        // Each of these has been a fault: a notifier left on a closed socket, statements freed on
        // a gone server or run on a closed connection, an editor committed to the wrong view.
        QTest::failOnWarning(QRegularExpression(QStringLiteral(
            "QSocketNotifier: Invalid socket|Unable to free statement|database not open|editor that does not belong")));
    }

    void showingOpensANewDatabase()
    {
        test::TestDatabase database;
        QVERIFY2(database.isValid(), qPrintable(database.error()));
        QTemporaryDir home;
        // Unlike MeetingToday, nothing is inserted before the window opens on this database.
        app::Tmain window({database.location(), home.filePath("settings.conf"), home.path(), 1033});
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY2(window.startupError().isEmpty(), qPrintable(window.startupError()));
        // The report is read when it is first shown.
        QVERIFY(!window.queries()->dsetRepAssignments->isOpen());
        // Triggering the report's action is what opens its dataset, so only after it can every
        // query be expected open.
        window.commands().action(QStringLiteral("acShowRepAssignments"))->trigger();
        for (data::Dataset *query : window.queries()->all())
            QVERIFY2(query->isOpen(), qPrintable(query->objectName()));
    }

    void aDatabaseThatCannotBeOpenedIsReported()
    {
        // Only the SQLite engine reads the location as a file, so other engines skip.
        if (test::testEngine() != data::Engine::Sqlite)
            QSKIP("files are SQLite's");
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("Quorv.db"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Plain text in place of a database file makes opening it fail with SQLite's own message.
        file.write("not a database");
        file.close();
        app::Tmain window({path, folder.filePath("settings.conf"), folder.path(), 1033});
        // The message box is modal; close it as a user would.
        QTimer closer;
        // Polls every 20 ms and accepts whichever QMessageBox is the active modal widget, so
        // show() returns once the error box is closed.
        connect(&closer, &QTimer::timeout, this, [] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget()))
                box->accept();
        });
        closer.start(20);
        window.show();
        QVERIFY2(window.startupError().contains(QStringLiteral("not an SQLite database")), qPrintable(window.startupError()));
    }

    void meetingsAreOnTheCalendarAndKeptAcrossARestart()
    {
        MeetingToday data;
        QVERIFY2(data.setUp(), qPrintable(data.database.error()));
        {
            // The inner block destroys this window before the second opens, so the view settings
            // checked later must have been written on closing.
            const auto window = shownWindow(data);
            QVERIFY(window);
            scheduler::SchedulerControl *sched = window->elements().sched;
            // The scheduler reads from the same storage object the window owns.
            QCOMPARE(sched->storage(), window->evStorage());
            QCOMPARE(window->evStorage()->resources().size(), 1);
            QCOMPARE(window->evStorage()->resources().first().color, QColor(Qt::blue));
            // Only today's one meeting is visible, identified by its subject.
            const auto shown = sched->visibleEvents();
            QCOMPARE(shown.size(), 1);
            QCOMPARE(shown.first().caption(), QStringLiteral("Budget: 2027"));
            // These two settings are what the reopened window must show again.
            sched->setActiveView(scheduler::SchedulerControl::View::Agenda);
            sched->setDaysShown(3);
            window->close();
        }
        const auto again = shownWindow(data);
        QVERIFY(again);
        QCOMPARE(again->elements().sched->activeView(), scheduler::SchedulerControl::View::Agenda);
        QCOMPARE(again->elements().sched->daysShown(), 3);
    }

    void closingStoresTheMinutesBeingTyped()
    {
        MeetingToday data;
        QVERIFY2(data.setUp(), qPrintable(data.database.error()));
        {
            const auto window = shownWindow(data);
            QVERIFY(window);
            scheduler::SchedulerControl *sched = window->elements().sched;
            // Selecting the event and then clicking the centre of its first laid-out piece in the
            // day view is what sets detailMeetingId.
            QVERIFY(sched->selectEvent(sched->visibleEvents().first()));
            scheduler::DayView *day = sched->dayView();
            QTest::mouseClick(day, Qt::LeftButton, {}, day->layout().pieces().first().rect.center().toPoint());
            QCOMPARE(window->meetingsController()->detailMeetingId(), qint64(data.meeting));
            QTextEdit *minutes = window->elements().MOMEditor;
            // Focus first, so the key clicks reach the editor.
            minutes->setFocus();
            QTest::keyClicks(minutes, QStringLiteral("Budget approved"));
            // Closing, not Save all, is what must store the typed minutes.
            window->close();
        }
        data::Connection connection;
        // A separate connection reads what the window committed.
        QVERIFY(connection.open(data.database.target()));
        const QString stored = connection.scalar(QStringLiteral("SELECT MEET_MOM FROM MEETING WHERE ID = ?"), {data.meeting}).toString();
        QVERIFY2(stored.contains(QLatin1String("Budget approved")), qPrintable(stored));
    }

    // At start no meeting's details are shown, rather than those of the table's first meeting,
    // which may be years away from what the calendar shows.
    void theDetailsStartWithNoMeeting()
    {
        MeetingToday data;
        QVERIFY2(data.setUp(), qPrintable(data.database.error()));
        const auto window = shownWindow(data);
        QVERIFY(window);
        // 0 stands for no meeting; the participants dataset, and the minutes editor, empty and
        // read-only, follow it.
        QCOMPARE(window->meetingsController()->detailMeetingId(), qint64(0));
        QCOMPARE(window->queries()->dsetParticipants->recordCount(), 0);
        QVERIFY(window->elements().MOMEditor->isReadOnly());
        QVERIFY(window->elements().MOMEditor->toPlainText().isEmpty());
    }

    // A name still being typed in its cell (the editor open) is stored by Ctrl+S and by closing
    // the window, into the meeting it was typed for.
    void aNameBeingTypedIsStored_data()
    {
        QTest::addColumn<bool>("byClosing");
        QTest::newRow("Ctrl+S") << false;
        QTest::newRow("closing the window") << true;
    }

    void aNameBeingTypedIsStored()
    {
        QFETCH(bool, byClosing);
        MeetingToday data;
        QVERIFY2(data.setUp(), qPrintable(data.database.error()));
        {
            const auto window = shownWindow(data);
            QVERIFY(window);
            scheduler::DayView *day = window->elements().sched->dayView();
            QTest::mouseClick(day, Qt::LeftButton, {}, day->layout().pieces().first().rect.center().toPoint());
            QCOMPARE(window->meetingsController()->detailMeetingId(), qint64(data.meeting));
            QAction *saveAll = window->commands().action(QStringLiteral("acSaveMeeting"));
            // Running Save all first disables it, so its enabling below can only come from the
            // typing.
            saveAll->trigger();
            QVERIFY(!saveAll->isEnabled());
            // Adding a participant opens an editor in the grid's cell and gives it the focus, so
            // the focus widget is that editor.
            window->commands().action(QStringLiteral("acAddParticipant"))->trigger();
            QWidget *cell = QApplication::focusWidget();
            QVERIFY(cell && window->elements().gParticipants->isAncestorOf(cell));
            QTest::keyClicks(cell, QStringLiteral("Galina"));
            // Typing is pending work: Save all waits for it.
            QVERIFY(saveAll->isEnabled());
            if (byClosing) {
                window->close();
            } else {
                // Ctrl+S goes to the still-open cell editor and must still reach the window's
                // save.
                QTest::keyClick(cell, Qt::Key_S, Qt::ControlModifier);
                QVERIFY(!saveAll->isEnabled());
            }
        }
        data::Connection connection;
        QVERIFY(connection.open(data.database.target()));
        // The stored row must belong to the meeting that was open when the name was typed.
        QCOMPARE(connection.scalar(QStringLiteral("SELECT MEETING_ID FROM PARTICIPANT WHERE FIO = 'Galina'")).toInt(),
                 data.meeting);
    }

    // Minutes the database refuses are not lost by closing: the user is asked, and No keeps the window.
    void closingAsksBeforeLosingWhatCouldNotBeSaved()
    {
        MeetingToday data;
        QVERIFY2(data.setUp(), qPrintable(data.database.error()));
        const auto window = shownWindow(data);
        QVERIFY(window);
        // From here the test expects the database to refuse the minutes the window tries to save.
        QVERIFY(test::refuseMinutes(window->connection()));
        scheduler::SchedulerControl *sched = window->elements().sched;
        QVERIFY(sched->selectEvent(sched->visibleEvents().first()));
        scheduler::DayView *day = sched->dayView();
        QTest::mouseClick(day, Qt::LeftButton, {}, day->layout().pieces().first().rect.center().toPoint());
        window->elements().MOMEditor->setFocus();
        QTest::keyClicks(window->elements().MOMEditor, QStringLiteral("Budget approved"));

        QStringList asked;
        // Captured by reference, so switching to Yes below changes the button clicked on the next
        // box.
        QMessageBox::StandardButton answer = QMessageBox::No;
        QTimer answerer;
        // Records each question's text and clicks the button for the current answer.
        connect(&answerer, &QTimer::timeout, this, [&] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                asked << box->text();
                box->button(answer)->click();
            }
        });
        answerer.start(20);
        // The checks right after close() rely on the question having been asked and answered
        // before it returns.
        window->close();
        QCOMPARE(asked.size(), 1);
        // No cancels the close and keeps the typed minutes in the editor.
        QVERIFY(window->isVisible());
        QVERIFY(window->elements().MOMEditor->toPlainText().contains(QLatin1String("Budget approved")));
        answer = QMessageBox::Yes;
        // Asked again, since the minutes still cannot be stored; Yes lets the window close.
        window->close();
        QCOMPARE(asked.size(), 2);
        QVERIFY(!window->isVisible());
    }

    void aFailedWriteOfTheDetailsIsAnAlert()
    {
        MeetingToday data;
        QVERIFY2(data.setUp(), qPrintable(data.database.error()));
        const auto shown = shownWindow(data);
        QVERIFY(shown);
        app::Tmain &window = *shown;
        data::Dataset *participants = window.queries()->dsetParticipants;
        // Writes to the dataset directly, with a MEETING_ID of 4242 that setUp does not create,
        // and expects post to fail.
        QVERIFY(participants->append());
        QVERIFY(participants->setValue(QStringLiteral("FIO"), QStringLiteral("Nobody")));
        QVERIFY(participants->setValue(QStringLiteral("MEETING_ID"), 4242));
        QVERIFY(!participants->post());
        // The failure is shown as exactly one alert.
        const auto alerts = window.dxAlert()->shownAlerts();
        QCOMPARE(alerts.size(), 1);
        // The row stays as typed, to be mended or cancelled.
        QCOMPARE(participants->state(), data::Dataset::State::Insert);
        QCOMPARE(participants->value(QStringLiteral("FIO")).toString(), QStringLiteral("Nobody"));
    }

    void deletingAMeetingTrashesItsFolder()
    {
        MeetingToday data;
        QVERIFY2(data.setUp(), qPrintable(data.database.error()));
        // XDG_DATA_HOME points the trash under the temporary home, where Trash/files is the
        // freedesktop layout the trashed folder is looked for in.
        qputenv("XDG_DATA_HOME", data.home.filePath(QStringLiteral("data")).toUtf8());
        QDir().mkpath(data.home.filePath(QStringLiteral("data")));
        // The folder path is built from the home path, subject and id by the same function the
        // application uses.
        const QString folder = content::meetingFolderPath(data.home.path(), QStringLiteral("Budget: 2027"), data.meeting);
        QVERIFY(QDir().mkpath(folder));
        const auto shown = shownWindow(data);
        QVERIFY(shown);
        app::Tmain &window = *shown;
        // Deleting through the event storage must move the folder to the trash and delete the
        // meeting's participants too.
        QVERIFY(window.evStorage()->deleteEvent(data.meeting));
        QVERIFY(!QFileInfo::exists(folder));
        // Trashed under the name Budget 2027-[id], without the subject's colon.
        QVERIFY(QFileInfo::exists(data.home.filePath(QStringLiteral("data/Trash/files/Budget 2027-[%1]").arg(data.meeting))));
        data::Connection connection;
        QVERIFY(connection.open(data.database.target()));
        QCOMPARE(connection.scalar(QStringLiteral("SELECT count(*) FROM PARTICIPANT")).toInt(), 0);
    }

    // The server drops the window's connection while a participant is being typed: the user is
    // told, the row stays, and once the connection is made again the row is stored.
    void theServerGoingAwayLosesNothing()
    {
        if (test::testEngine() != data::Engine::PostgreSql)
            QSKIP("a file does not go away like a server");
        MeetingToday data;
        QVERIFY2(data.setUp(), qPrintable(data.database.error()));
        const auto shown = shownWindow(data);
        QVERIFY(shown);
        app::Tmain &window = *shown;
        // A 50 ms retry keeps the reconnect well within the QTRY macros' default wait.
        window.serverWatch()->setRetryInterval(50);
        // pg_backend_pid is the server process behind the window's own connection; terminating it
        // from a second connection drops only the window's session.
        const int pid = window.connection().scalar(QStringLiteral("SELECT pg_backend_pid()")).toInt();
        data::Connection administrator;
        QVERIFY(administrator.open(data.database.target()));
        QVERIFY(administrator.scalar(QStringLiteral("SELECT pg_terminate_backend(?)"), {pid}).toBool());

        data::Dataset *participants = window.queries()->dsetParticipants;
        QVERIFY(participants->append());
        QVERIFY(participants->setValue(QStringLiteral("FIO"), QStringLiteral("Typed while away")));
        QVERIFY(participants->setValue(QStringLiteral("MEETING_ID"), data.meeting));
        // The write is attempted on the dropped connection: post fails and the row stays in Insert
        // state.
        QVERIFY(!participants->post());
        QCOMPARE(participants->state(), data::Dataset::State::Insert);
        // The spy is made before the waits so no reconnected signal is missed.
        QSignalSpy back(window.serverWatch(), &app::ServerWatch::reconnected);
        // Either state passes, because with a 50 ms retry the window may already be back before it
        // is seen offline.
        QTRY_VERIFY(window.serverWatch()->isOffline() || back.count() > 0);
        QTRY_COMPARE(back.count(), 1);
        // Once reconnected, the row typed while away has been stored, read through the
        // administrator connection.
        QCOMPARE(administrator.scalar(QStringLiteral("SELECT count(*) FROM PARTICIPANT WHERE FIO = 'Typed while away'")).toInt(), 1);
        QCOMPARE(window.evStorage()->eventCount(), 1);
        // The window works again: a meeting moved now is stored.
        auto moved = window.evStorage()->event(data.meeting);
        // 1800 s is half an hour; both ends move so the meeting keeps its one hour.
        moved.start = moved.start.addSecs(1800);
        moved.finish = moved.finish.addSecs(1800);
        QVERIFY2(window.evStorage()->changeEvent(moved), qPrintable(window.evStorage()->lastError()));
    }

    // The server stops (shut down for an upgrade) or freezes (its process stopped, its machine
    // paused) while minutes are typed. A stopped server is told at once, without a statement; a
    // frozen one is found out by "Save all" within seconds instead of it waiting for ever. "Save
    // all" says in words why it cannot store, the minutes stay in the editor, and once the server
    // answers again the window connects by itself and saves them into the meeting they were typed for.
    void aServerThatGoesAwayLosesNothing_data()
    {
        // stops chooses a proxy stop over a freeze; saveAllSays is the text expected in Save all's
        // alert.
        QTest::addColumn<bool>("stops");
        QTest::addColumn<QString>("saveAllSays");
        QTest::newRow("stopped") << true << QStringLiteral("cannot be reached");
        QTest::newRow("frozen") << false << QStringLiteral("stopped answering");
    }
    void aServerThatGoesAwayLosesNothing()
    {
        if (test::testEngine() != data::Engine::PostgreSql)
            QSKIP("a file does not go away like a server");
        QFETCH(bool, stops);
        QFETCH(QString, saveAllSays);
        MeetingToday data;
        QVERIFY2(data.setUp(), qPrintable(data.database.error()));
        // The proxy sits between the window and the real server so the connection can be stopped
        // or frozen without touching the server.
        test::FreezingProxy proxy(data.database.target().host, quint16(data.database.target().port));
        const auto shown = windowThroughProxy(data, proxy);
        QVERIFY(shown);
        app::Tmain &window = *shown;
        // These minutes, typed before the server goes away, are what must survive.
        QTextEdit *minutes = typeMinutes(window, QStringLiteral("Budget approved"));

        if (stops) {
            proxy.stop();
            // For a stop, the window must go offline and say so before Save all is tried.
            QTRY_VERIFY(window.serverWatch()->isOffline());
            QVERIFY2(alertTexts(window).contains(QLatin1String("cannot be reached")), qPrintable(alertTexts(window)));
        } else {
            // For a freeze nothing is checked in advance; Save all must find it out itself.
            proxy.freeze();
        }
        QAction *saveAll = window.commands().action(QStringLiteral("acSaveMeeting"));
        // Counting alerts before lets the check below tell a new alert from earlier ones.
        const qsizetype alertsBefore = window.dxAlert()->shownAlerts().size();
        saveAll->trigger();
        QVERIFY(window.dxAlert()->shownAlerts().size() > alertsBefore);
        const QString said = window.dxAlert()->shownAlerts().last()->text();
        QVERIFY2(said.contains(saveAllSays), qPrintable(said));
        // Save all stays enabled and the minutes stay in the editor, as nothing was stored.
        QVERIFY(saveAll->isEnabled());
        QCOMPARE(minutes->toPlainText(), QStringLiteral("Budget approved"));
        QTRY_VERIFY(window.serverWatch()->isOffline());

        QSignalSpy back(window.serverWatch(), &app::ServerWatch::reconnected);
        // Restarting or thawing the proxy lets the watch reconnect; one reconnected signal is
        // expected, after which the pending minutes are in the same meeting.
        if (stops)
            QVERIFY(proxy.start());
        else
            proxy.thaw();
        QTRY_COMPARE(back.count(), 1);
        QCOMPARE(storedMinutes(data), QStringLiteral("Budget approved"));
        QVERIFY(!saveAll->isEnabled());
        QCOMPARE(window.meetingsController()->detailMeetingId(), qint64(data.meeting));
    }

    // An account that may only read: the window opens, says so once in words, and switches off
    // what would write; a change that reaches the server anyway is refused in words, not a code.
    void anAccountThatMayOnlyReadOpensTheDatabaseToRead()
    {
        if (test::testEngine() != data::Engine::PostgreSql)
            QSKIP("accounts are the server's");
        MeetingToday data;
        QVERIFY2(data.setUp(), qPrintable(data.database.error()));
        data::Connection administrator;
        QVERIFY(administrator.open(data.database.target()));
        // The process id in the role name keeps concurrent runs from sharing one role.
        const QString reader = QStringLiteral("quorv_reader_%1").arg(QCoreApplication::applicationPid());
        // Removes a role left by an earlier run; its result is not checked since the role usually
        // does not exist.
        administrator.exec(QStringLiteral("DROP ROLE IF EXISTS %1").arg(reader));
        QVERIFY2(administrator.exec(QStringLiteral("CREATE ROLE %1 LOGIN").arg(reader)), qPrintable(administrator.lastError()));
        // SELECT on every table and nothing else, so the window can read all its queries but write
        // none.
        QVERIFY(administrator.exec(QStringLiteral("GRANT SELECT ON ALL TABLES IN SCHEMA public TO %1").arg(reader)));
        {
            data::ConnectionTarget asReader = data.database.target();
            asReader.userName = reader;
            app::TmainOptions options = data.options();
            // The same database, reached as the reader account.
            options.database = asReader.toString();
            app::Tmain window(options);
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            QVERIFY2(window.startupError().isEmpty(), qPrintable(window.startupError()));
            QVERIFY(window.isReadOnly());
            QVERIFY2(alertTexts(window).contains(QLatin1String("You may only read")), qPrintable(alertTexts(window)));
            QCOMPARE(window.evStorage()->eventCount(), 1);
            // Each of these commands writes, so each must be disabled.
            for (const char *name : {"acAddMeeting", "acDeleteMeeting", "acAddParticipant", "acSaveMeeting", "acCalendarImport"})
                QVERIFY2(!window.commands().action(QString::fromLatin1(name))->isEnabled(), name);
            QVERIFY(window.elements().MOMEditor->isReadOnly());
            // The dataset itself refuses to append.
            QVERIFY(!window.queries()->dsetParticipants->append());

            auto moved = window.evStorage()->event(data.meeting);
            moved.start = moved.start.addSecs(1800);
            moved.finish = moved.finish.addSecs(1800);
            // The change still reaches the server and is refused there; 42501 is PostgreSQL's
            // insufficient-privilege SQLSTATE, which must not show through in the message.
            QVERIFY(!window.evStorage()->changeEvent(moved));
            const QString refusal = window.evStorage()->lastError();
            QVERIFY2(refusal.contains(QLatin1String("You may only read")) && !refusal.contains(QLatin1String("42501")),
                     qPrintable(refusal));
        }
        // DROP OWNED BY removes the grants first, since PostgreSQL will not drop a role that still
        // holds privileges.
        QVERIFY(administrator.exec(QStringLiteral("DROP OWNED BY %1").arg(reader)));
        QVERIFY(administrator.exec(QStringLiteral("DROP ROLE %1").arg(reader)));
    }

private:
    // A window on the database through a proxy that can stop or freeze as the server would.
    static std::unique_ptr<app::Tmain> windowThroughProxy(MeetingToday &data, test::FreezingProxy &proxy)
    {
        data::ConnectionTarget throughProxy = data.database.target();
        // The window reaches the proxy on the loopback address and the proxy's port, and the proxy
        // forwards to the server's own host and port.
        throughProxy.host = QStringLiteral("127.0.0.1");
        throughProxy.port = proxy.port();
        app::TmainOptions options = data.options();
        options.database = throughProxy.toString();
        auto window = std::make_unique<app::Tmain>(options);
        window->show();
        // Returns nullptr also on a startup error, so a window that did not connect through the
        // proxy is never used.
        if (!QTest::qWaitForWindowExposed(window.get()) || !window->startupError().isEmpty())
            return nullptr;
        // Ten minutes (10 * 60 * 1000 ms) keeps the alerts in shownAlerts for the whole test,
        // which reads them after several waits.
        window->dxAlert()->setDuration(10 * 60 * 1000);
        return window;
    }
    // Clicks the meeting on the calendar and types into its minutes.
    static QTextEdit *typeMinutes(app::Tmain &window, const QString &text)
    {
        scheduler::SchedulerControl *sched = window.elements().sched;
        // Result not checked here; a wrong selection shows up in what the caller then compares.
        sched->selectEvent(sched->visibleEvents().first());
        scheduler::DayView *day = sched->dayView();
        QTest::mouseClick(day, Qt::LeftButton, {}, day->layout().pieces().first().rect.center().toPoint());
        QTextEdit *minutes = window.elements().MOMEditor;
        minutes->setFocus();
        QTest::keyClicks(minutes, text);
        return minutes;
    }
    static QString alertTexts(app::Tmain &window)
    {
        // One text per line, so contains() searches across every shown alert.
        QStringList shown;
        for (const alerts::AlertWindow *alert : window.dxAlert()->shownAlerts())
            shown << alert->text();
        return shown.join(QLatin1Char('\n'));
    }
    // The meeting's minutes as stored, as plain text.
    static QString storedMinutes(MeetingToday &data)
    {
        data::Connection direct;
        // On failure the error text is returned, so the caller's comparison fails and prints it.
        if (!direct.open(data.database.target()))
            return direct.lastError();
        QTextDocument document;
        // MEET_MOM holds HTML; loading it into a QTextDocument lets callers compare only its text.
        document.setHtml(direct.scalar(QStringLiteral("SELECT MEET_MOM FROM MEETING WHERE ID = ?"), {data.meeting}).toString());
        return document.toPlainText();
    }
};

// Creates the application object the widgets need and runs every private slot as a test.
QTEST_MAIN(MainWindowTest)
#include "tst_mainwindow.moc"
