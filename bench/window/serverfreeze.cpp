// The main window while its PostgreSQL server freezes (its process stopped, its machine paused):
// minutes are typed, the server freezes, "Save all" is pressed. Measured: the longest time the
// window's event loop does not answer (repaint, typing) from then until the server answers again,
// and the time from the server answering until the window has connected again and saved the
// minutes. Needs QUORV_BENCH_POSTGRESQL, a URL whose user may create databases.

#include "support/benchmain.h"
#include "support/freezingproxy.h"

#include "app/commandtable.h"
#include "app/serverwatch.h"
#include "app/tmain.h"
#include "db/schemaversion.h"
#include "meetings/meetingscontroller.h"
#include "platform/data/connection.h"

#include <benchmark/benchmark.h>

#include <QAction>
#include <QApplication>
#include <QDate>
#include <QDateTime>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <optional>

using namespace quorv;

namespace {

using Clock = std::chrono::steady_clock;

// How long the server stays frozen after "Save all": longer than any wait the window may do.
constexpr int frozenMilliseconds = 6000;
constexpr int giveUpMilliseconds = 10000;

// Converts a steady-clock difference to fractional milliseconds without truncation: a gap of 1500
// microseconds gives 1.5.
double millisecondsBetween(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double, std::milli>(to - from).count();
}

// Runs the event loop for a while and returns the longest stretch in which it did not answer.
double longestUnanswered(int milliseconds, const std::function<bool()> &done = {})
{
    QEventLoop loop;
    QTimer ticker;
    // At 5 ms a tick falls due every 5 ms, so a gap between ticks much longer than that means the
    // loop was blocked. Ticks at 0, 5 and 312 ms record 307.
    ticker.setInterval(5);
    auto last = Clock::now();
    double longest = 0;
    // Gaps are measured tick to tick, and done is asked only on a tick, so a finished condition
    // ends the loop at most one tick late.
    QObject::connect(&ticker, &QTimer::timeout, &loop, [&] {
        const auto now = Clock::now();
        longest = std::max(longest, millisecondsBetween(last, now));
        last = now;
        if (done && done())
            loop.quit();
    });
    // Ends the loop after the given time even if done never holds.
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    ticker.start();
    loop.exec();
    // Also counts the stretch from the last tick until the loop returned, so a block that lasted
    // to the end is not lost.
    return std::max(longest, millisecondsBetween(last, Clock::now()));
}

// A database of one meeting today, made for this run and dropped after it.
struct FrozenScene
{
    data::ConnectionTarget admin;
    data::ConnectionTarget target;
    bool created = false;
    qint64 meeting = 0;
    std::string error;

    bool build()
    {
        QString message;
        const auto parsed = data::ConnectionTarget::parse(qEnvironmentVariable("QUORV_BENCH_POSTGRESQL"), &message);
        if (!parsed || parsed->engine != data::Engine::PostgreSql)
            return fail(QStringLiteral("QUORV_BENCH_POSTGRESQL is no PostgreSQL URL: %1").arg(message));
        admin = *parsed;
        target = admin;
        // The process id in the name keeps simultaneous runs on one server apart.
        target.databaseName = QStringLiteral("quorv_bench_freeze_%1").arg(QCoreApplication::applicationPid());
        data::Connection server;
        if (!server.open(admin) || !server.exec(QStringLiteral("CREATE DATABASE %1").arg(target.databaseName)))
            return fail(server.lastError());
        // Set only after CREATE DATABASE succeeded, so tearDown drops only a database this run
        // made.
        created = true;
        data::Connection connection;
        if (!db::openMeetingDatabase(connection, target, data::Connection::OpenMode::CreateIfMissing, &message))
            return fail(message);
        const QString today = QDate::currentDate().toString(Qt::ISODate);
        meeting = connection
                      .scalar(QStringLiteral("INSERT INTO MEETING (MEET_SUBJECT, START, FINISH) VALUES ('Budget', ?, ?) RETURNING ID"),
                              {QString(today + QStringLiteral(" 10:00:00")), QString(today + QStringLiteral(" 11:00:00"))})
                      .toLongLong();
        // Relies on fail returning false, so a missing ID records the connection's error and fails
        // the build.
        return meeting > 0 || fail(connection.lastError());
    }
    void tearDown()
    {
        // Nothing to drop when the database was never created.
        if (!created)
            return;
        data::Connection server;
        // WITH (FORCE) ends any sessions still attached. A failed drop is only reported on stderr
        // and does not fail the benchmark.
        if (!server.open(admin) || !server.exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(target.databaseName)))
            std::fprintf(stderr, "server freeze: cannot drop %s\n", qPrintable(target.databaseName));
    }
    bool fail(const QString &message)
    {
        error = message.toStdString();
        return false;
    }
};

void frozen_server_save_all(benchmark::State &state)
{
    FrozenScene scene;
    if (!scene.build()) {
        // build may fail after creating the database, so it is dropped here too.
        scene.tearDown();
        state.SkipWithError(scene.error.c_str());
        return;
    }
    // Kept outside the loop: the counters report the last completed iteration.
    double unanswered = 0;
    double back = 0;
    for (auto _ : state) {
        test::FreezingProxy proxy(scene.target.host, quint16(scene.target.port));
        data::ConnectionTarget throughProxy = scene.target;
        // The window reaches the server only through the proxy's local port, so freezing the proxy
        // freezes the server as the window sees it.
        throughProxy.host = QStringLiteral("127.0.0.1");
        throughProxy.port = proxy.port();
        QTemporaryDir home;
        app::Tmain window({throughProxy.toString(), home.filePath(QStringLiteral("settings.conf")), home.path(), 1033});
        window.show();
        // Half a second of event loop lets the window finish starting before it is checked.
        longestUnanswered(500);
        if (!window.startupError().isEmpty() || !window.meetingsController()->showMeeting(scene.meeting)) {
            state.SkipWithError("the window did not open on the meeting");
            break;
        }
        // Typed, as a user does: the editor's text changes where the cursor is.
        QTextEdit *minutes = window.elements().MOMEditor;
        minutes->setFocus();
        minutes->textCursor().insertText(QStringLiteral("Budget approved"));
        QAction *saveAll = window.commands().action(QStringLiteral("acSaveMeeting"));
        // An enabled action is taken as the sign that the minutes are pending. A disabled one
        // later is taken as the sign they were saved.
        if (!saveAll->isEnabled()) {
            state.SkipWithError("the typed minutes are not pending");
            break;
        }

        proxy.freeze();
        // Queued with zero delay, so the save runs inside the measuring loop below. A save that
        // blocks shows as a gap instead of passing unmeasured.
        QTimer::singleShot(0, saveAll, &QAction::trigger);
        unanswered = longestUnanswered(frozenMilliseconds);
        if (!window.serverWatch()->isOffline()) {
            state.SkipWithError("the window did not find the server frozen");
            break;
        }
        // Taken before thawing, so back includes the whole wait from the thaw.
        const auto thawed = Clock::now();
        std::optional<Clock::time_point> reconnected;
        // Connected before the thaw so that an early reconnected signal cannot be missed.
        QObject::connect(window.serverWatch(), &app::ServerWatch::reconnected, &window, [&] { reconnected = Clock::now(); });
        proxy.thaw();
        // Ends as soon as reconnected is set, or after 10 s. The longest gap is taken over both
        // the frozen and the thawed stretch.
        unanswered = std::max(unanswered, longestUnanswered(giveUpMilliseconds, [&] { return reconnected.has_value(); }));
        if (!reconnected || saveAll->isEnabled()) {
            state.SkipWithError("the window did not connect again and save within 10 s");
            break;
        }
        back = millisecondsBetween(thawed, *reconnected);
        // Manual time is the longest unanswered stretch in seconds, for example 250 ms gives 0.25.
        state.SetIterationTime(unanswered / 1000.0);
    }
    // Also reached after a skip's break, so the database is dropped on every path past build.
    scene.tearDown();
    state.counters["longest_unanswered_ms"] = unanswered;
    state.counters["back_ms"] = back;
}

} // namespace

int main(int argc, char **argv)
{
    using namespace quorv::bench;
    // Without the variable nothing is registered; only a note is printed at the end.
    if (qEnvironmentVariableIsEmpty("QUORV_BENCH_POSTGRESQL")) {
        atFinish([] { std::printf("# frozen_server_*: not measured, QUORV_BENCH_POSTGRESQL names no PostgreSQL server\n"); });
    } else {
        // One iteration per repetition, since each builds a fresh proxy, settings folder and
        // window.
        benchmark::RegisterBenchmark("frozen_server_save_all", frozen_server_save_all)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1)
            ->Repetitions(3)
            ->DisplayAggregatesOnly();
        addCounter("frozen_server_longest_unanswered_ms", "frozen_server_save_all", "longest_unanswered_ms", 2000);
        addCounter("frozen_server_back_ms", "frozen_server_save_all", "back_ms", 2000);
    }
    return benchmarkMain(argc, argv, [](int &count, char **arguments) {
        // Offscreen only when unset, so a caller may choose another platform.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        // A QApplication, not only a core one, because the window needs widgets.
        return std::unique_ptr<QCoreApplication>(std::make_unique<QApplication>(count, arguments));
    });
}
