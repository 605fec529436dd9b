#include "twomeetings.h"

#include "app/commandtable.h"
#include "db/meetingqueries.h"
#include "platform/data/dataset.h"

#include <QApplication>
#include <QProcess>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

#include <csignal>
#include <cstdio>

using namespace quorv;
using test::TwoMeetings;

// A window killed with SIGKILL (a power cut, the system's out-of-memory killer, a desktop that
// hangs): what "Save all" stored is there after a restart, and a kill in the middle of saving
// leaves every stored piece as it was before or as it was saved, never a damaged file.
//
// The window that gets killed runs in a child process: this executable again, started with
// QUORV_CRASH_WINDOW set. It types, saves, says so on standard output and waits to be killed.

namespace {

const QString minutesTyped = QStringLiteral("Budget approved by all");
const QString assignmentTyped = QStringLiteral("Send the slides");
const QString participantTyped = QStringLiteral("Elena");

// What the child types: a short note, or a long one that takes the save a while to write.
enum class Minutes { Short, Long };

QString longMinutes()
{
    QString text;
    for (int line = 1; line <= 30000; ++line)
        text += QStringLiteral("Line %1 of the minutes: who said what, and what was agreed.\n").arg(line);
    return text;
}

// --- the child: a real window that types and saves

void say(const char *line)
{
    std::fputs(line, stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

int runWindowToBeKilled()
{
    const QString database = qEnvironmentVariable("QUORV_CRASH_DATABASE");
    const int budget = qEnvironmentVariableIntValue("QUORV_CRASH_MEETING");
    const int anna = qEnvironmentVariableIntValue("QUORV_CRASH_EXECUTOR");
    const auto minutesKind = Minutes(qEnvironmentVariableIntValue("QUORV_CRASH_MINUTES"));
    QTemporaryDir home;
    app::Tmain window({database, home.filePath(QStringLiteral("settings.conf")), home.path(), 1033});
    window.show();
    if (!QTest::qWaitForWindowActive(&window) || !window.startupError().isEmpty()) {
        say("the window did not start");
        return 2;
    }
    window.elements().pcProtocol->setCurrentWidget(window.elements().pgMOM);
    if (!test::clickMeeting(window, budget)) {
        say("the meeting cannot be clicked");
        return 2;
    }

    // The minutes as typed, or pasted when long; a participant and an assignment still being typed.
    QTextEdit *minutes = window.elements().MOMEditor;
    minutes->setFocus();
    minutes->moveCursor(QTextCursor::End);
    if (minutesKind == Minutes::Short)
        QTest::keyClicks(minutes, minutesTyped);
    else
        minutes->textCursor().insertText(longMinutes());
    db::MeetingQueries &queries = *window.queries();
    if (!queries.dsetParticipants->append() ||
        !queries.dsetParticipants->setValue(QStringLiteral("FIO"), participantTyped) ||
        !queries.dsetAssignments->append() ||
        !queries.dsetAssignments->setValue(QStringLiteral("ASSIGNMENT"), assignmentTyped) ||
        !queries.dsetAssignments->setValue(QStringLiteral("PARTICIPANT_ID"), anna)) {
        say("the rows cannot be typed");
        return 2;
    }

    QAction *saveAll = window.commands().action(QStringLiteral("acSaveMeeting"));
    say("saving");
    saveAll->trigger();
    say(saveAll->isEnabled() ? "the save failed" : "saved");

    // Typed after the save and never stored: a kill loses only this.
    QTest::keyClicks(minutes, QStringLiteral(" and more"));
    say("idle");
    return QApplication::exec();
}

// --- the parent

// Starts the child window on the database and reads its lines until `until` is said.
class WindowToBeKilled
{
public:
    WindowToBeKilled(const TwoMeetings &data, int executor, Minutes minutes)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QUORV_CRASH_WINDOW"), QStringLiteral("1"));
        environment.insert(QStringLiteral("QUORV_CRASH_DATABASE"), data.database.location());
        environment.insert(QStringLiteral("QUORV_CRASH_MEETING"), QString::number(data.budget));
        environment.insert(QStringLiteral("QUORV_CRASH_EXECUTOR"), QString::number(executor));
        environment.insert(QStringLiteral("QUORV_CRASH_MINUTES"), QString::number(int(minutes)));
        m_process.setProcessEnvironment(environment);
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(QCoreApplication::applicationFilePath(), {});
    }
    ~WindowToBeKilled() { kill(); }

    // Waits until the child says `line`; false when it says something else first or ends.
    bool waitFor(const QByteArray &line)
    {
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < 60000) {
            while (m_process.canReadLine()) {
                const QByteArray said = m_process.readLine().trimmed();
                m_said << said;
                if (said == line)
                    return true;
            }
            if (m_process.state() == QProcess::NotRunning)
                return false;
            m_process.waitForReadyRead(100);
        }
        return false;
    }
    QByteArray said() const { return m_said.join(" / "); }

    void kill()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        ::kill(pid_t(m_process.processId()), SIGKILL);
        m_process.waitForFinished(10000);
    }

private:
    QProcess m_process;
    QByteArrayList m_said;
};

// The two meetings, Budget with earlier minutes and Anna taking part; Anna's id, or 0.
int setUpWithAnna(TwoMeetings &data)
{
    if (!data.setUp(QStringLiteral("<p>Earlier minutes</p>")))
        return 0;
    data::Connection connection;
    if (!connection.open(data.database.target())) {
        data.error = connection.lastError();
        return 0;
    }
    const int anna = connection
        .scalar(QStringLiteral("INSERT INTO PARTICIPANT (MEETING_ID, FIO) VALUES (?, 'Anna') RETURNING ID"),
                {data.budget})
        .toInt();
    if (anna <= 0)
        data.error = QStringLiteral("Anna was not added: ") + connection.lastError();
    return anna;
}

// What the database holds of what the child typed.
struct Stored
{
    QString minutes; // as plain text
    bool participant = false;
    bool assignment = false;
    QString integrity; // SQLite's own check of the file; "ok" on PostgreSQL
};

Stored storedWork(const TwoMeetings &data)
{
    Stored stored;
    data::Connection connection;
    if (!connection.open(data.database.target())) {
        stored.integrity = connection.lastError();
        return stored;
    }
    stored.integrity = data.database.target().engine == data::Engine::Sqlite
                           ? connection.scalar(QStringLiteral("PRAGMA integrity_check")).toString()
                           : QStringLiteral("ok");
    QTextDocument document;
    document.setHtml(data.storedMinutes(data.budget));
    stored.minutes = document.toPlainText();
    stored.participant = connection
                             .scalar(QStringLiteral("SELECT COUNT(*) FROM PARTICIPANT WHERE MEETING_ID = ? AND FIO = ?"),
                                     {data.budget, participantTyped})
                             .toInt() == 1;
    stored.assignment =
        connection
            .scalar(QStringLiteral("SELECT COUNT(*) FROM ASSIGNMENT WHERE MEETING_ID = ? AND ASSIGNMENT = ?"),
                    {data.budget, assignmentTyped})
            .toInt() == 1;
    return stored;
}

QStringList column(data::Dataset *dataset, const QString &field)
{
    QStringList values;
    for (int row = 0; row < dataset->recordCount(); ++row)
        values << dataset->value(row, dataset->fieldIndex(field)).toString();
    return values;
}

} // namespace

class WindowCrashTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { QUORV_REQUIRE_ENGINE(); }

    // Typed minutes, a new participant and a new assignment, stored by "Save all": after a kill
    // the restarted window shows them all, and the file is sound.
    void savedWorkOutlivesAKill()
    {
        TwoMeetings data;
        const int anna = setUpWithAnna(data);
        QVERIFY2(anna > 0, qPrintable(data.error));
        {
            WindowToBeKilled child(data, anna, Minutes::Short);
            QVERIFY2(child.waitFor("saved"), child.said().constData());
            QVERIFY2(child.waitFor("idle"), child.said().constData()); // with text typed after the save
            child.kill();
        }
        const Stored stored = storedWork(data);
        QCOMPARE(stored.integrity, QStringLiteral("ok"));

        const auto window = data.show();
        QVERIFY(window);
        QVERIFY(test::clickMeeting(*window, data.budget));
        QCOMPARE(window->elements().MOMEditor->toPlainText(), QStringLiteral("Earlier minutes") + minutesTyped);
        db::MeetingQueries &queries = *window->queries();
        QCOMPARE(column(queries.dsetParticipants, QStringLiteral("FIO")), QStringList({QStringLiteral("Anna"), participantTyped}));
        QCOMPARE(column(queries.dsetAssignments, QStringLiteral("ASSIGNMENT")), QStringList{assignmentTyped});
        QCOMPARE(queries.dsetAssignments->value(0, queries.dsetAssignments->fieldIndex(QStringLiteral("PARTICIPANT_ID"))).toInt(), anna);
    }

    void aKillWhileSavingLeavesEachPieceBeforeOrAfter_data()
    {
        QTest::addColumn<int>("delay"); // ms after the child says it starts saving
        for (int delay : {0, 5, 20, 50, 100, 200, 400, 800})
            QTest::addRow("after %d ms", delay) << delay;
    }

    // Long minutes pasted, two rows typed, "Save all", and the window killed at some point of the
    // save. The rows are stored first, one after the other, then the minutes: what the database
    // holds is a beginning of that order, each piece whole, and a restarted window opens it.
    void aKillWhileSavingLeavesEachPieceBeforeOrAfter()
    {
        QFETCH(int, delay);
        TwoMeetings data;
        const int anna = setUpWithAnna(data);
        QVERIFY2(anna > 0, qPrintable(data.error));
        {
            WindowToBeKilled child(data, anna, Minutes::Long);
            QVERIFY2(child.waitFor("saving"), child.said().constData());
            QTest::qSleep(delay);
            child.kill();
        }
        const Stored stored = storedWork(data);
        QCOMPARE(stored.integrity, QStringLiteral("ok"));
        const QString before = QStringLiteral("Earlier minutes");
        const bool minutesSaved = stored.minutes != before;
        if (minutesSaved) {
            QVERIFY2(stored.minutes.startsWith(before + QLatin1String("Line 1 of the minutes")), qPrintable(stored.minutes.left(200)));
            QVERIFY2(stored.minutes.contains(QLatin1String("Line 30000 of the minutes")), qPrintable(stored.minutes.right(200)));
        }
        // The assignments are posted before the participants, both before the minutes.
        QVERIFY(!stored.participant || stored.assignment);
        QVERIFY(!minutesSaved || stored.participant);
        qInfo("killed %d ms into the save: assignment %s, participant %s, minutes %s", delay,
              stored.assignment ? "stored" : "not stored", stored.participant ? "stored" : "not stored",
              minutesSaved ? "stored" : "as before");

        const auto window = data.show();
        QVERIFY(window);
        QVERIFY(test::clickMeeting(*window, data.budget));
        QCOMPARE(window->elements().MOMEditor->toPlainText(), stored.minutes);
    }
};

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    if (qEnvironmentVariableIsSet("QUORV_CRASH_WINDOW"))
        return runWindowToBeKilled();
    WindowCrashTest test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_windowcrash.moc"
