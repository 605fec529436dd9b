// A teammate moves a meeting on the shared PostgreSQL database: the time from its commit until this
// side's calendar storage shows the new start; and a teammate imports 5,000 meetings in one
// transaction: the time until this side shows them all, with the longest stretch meanwhile in which
// this side's event loop did not answer. This side follows the change channel as the window does
// (TeamChanges), into the meetings query, whose storage then updates the events.
// Runs only when QUORV_BENCH_POSTGRESQL names a server (a URL of a database that may create
// databases, as the tests' QUORV_TEST_POSTGRESQL); it works in a database of its own, dropped at the end.

#include "figures.h"

#include "support/benchmain.h"

#include "db/meetingqueries.h"
#include "db/meetingschema.h"
#include "db/meetingstorage.h"
#include "db/schemaversion.h"
#include "db/teamchanges.h"
#include "platform/data/connection.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QEventLoop>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

namespace quorv::bench::window {

namespace {

using Clock = std::chrono::steady_clock;

constexpr int storedMeetings = 50000;
constexpr int roomCount = 20;
constexpr int movedMeetings = 20;
constexpr int importedMeetings = 5000;
// Far above any delivery worth the name; a change not seen by then counts as lost.
constexpr int giveUpMilliseconds = 10000;

QString adminUrl()
{
    return qEnvironmentVariable("QUORV_BENCH_POSTGRESQL");
}

// The teammate's connection, which writes, and this side's, which listens and shows.
struct TeamScene
{
    data::ConnectionTarget admin;
    data::ConnectionTarget target;
    bool created = false;
    data::Connection teammate;
    data::Connection own;
    std::unique_ptr<db::MeetingQueries> queries;
    std::unique_ptr<db::MeetingStorage> storage;
    std::unique_ptr<db::TeamChanges> team;
    int moved = 0;
    std::string error;

    bool build();
    void tearDown();
    bool fail(const QString &message)
    {
        error = message.toStdString();
        return false;
    }
};

bool TeamScene::build()
{
    QString message;
    const auto parsed = data::ConnectionTarget::parse(adminUrl(), &message);
    if (!parsed || parsed->engine != data::Engine::PostgreSql)
        return fail(QStringLiteral("QUORV_BENCH_POSTGRESQL is no PostgreSQL URL: %1").arg(message));
    admin = *parsed;
    target = admin;
    target.databaseName = QStringLiteral("quorv_bench_%1_%2")
                              .arg(QCoreApplication::applicationPid())
                              .arg(QDateTime::currentMSecsSinceEpoch() % 100000000);
    {
        data::Connection server;
        if (!server.open(admin) || !server.exec(QStringLiteral("CREATE DATABASE %1").arg(target.databaseName)))
            return fail(server.lastError());
    }
    created = true;

    // The teammate creates the schema, with the triggers that announce every committed row.
    if (!db::openMeetingDatabase(teammate, target, data::Connection::OpenMode::CreateIfMissing, &message))
        return fail(message);
    const QString roomsSql = QStringLiteral(
        "INSERT INTO RESOURCES (RESOURCE_NAME, RESOURCE_COLOR) SELECT 'Room ' || r, r * 40000 FROM generate_series(1, %1) r");
    // Twenty hour-long meetings a day between 08:00 and 18:00, day after day from 2015 on.
    const QString meetingsSql = QStringLiteral(
        "INSERT INTO MEETING (MEET_SUBJECT, MEET_ADRESS, START, FINISH, RESOURCE_ID, EVENT_TYPE, OPTIONS, STATE, "
        "LABEL_COLOR) SELECT 'Meeting ' || g, 'Floor ' || (g % 5), s, s + interval '1 hour', 1 + g % %2, 0, 2, 2, g % 11 "
        "FROM (SELECT g, timestamp '2015-01-05 08:00:00' + (g / 20) * interval '1 day' + (g % 10) * interval '1 hour' AS s "
        "FROM generate_series(1, %1) g) m");
    if (!teammate.exec(roomsSql.arg(roomCount)) || !teammate.exec(meetingsSql.arg(storedMeetings).arg(roomCount)))
        return fail(teammate.lastError());

    if (!db::openMeetingDatabase(own, target, data::Connection::OpenMode::ExistingOnly, &message))
        return fail(message);
    queries = std::make_unique<db::MeetingQueries>(own);
    if (!queries->DsetMeetings->open() || !queries->dsetResources->open())
        return fail(queries->DsetMeetings->lastError() + queries->dsetResources->lastError());
    storage = std::make_unique<db::MeetingStorage>(own, queries->DsetMeetings, queries->dsetResources);
    if (storage->eventCount() != storedMeetings)
        return fail(QStringLiteral("the storage holds %1 of %2 meetings").arg(storage->eventCount()).arg(storedMeetings));
    team = std::make_unique<db::TeamChanges>(own, *queries);
    if (!team->start(&message))
        return fail(message);
    return true;
}

void TeamScene::tearDown()
{
    team.reset();
    storage.reset();
    queries.reset();
    own.close();
    teammate.close();
    if (!created)
        return;
    data::Connection server;
    if (!server.open(admin) || !server.exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(target.databaseName)))
        std::fprintf(stderr, "teammate change: cannot drop %s: %s\n", qPrintable(target.databaseName),
                     qPrintable(server.lastError()));
}

TeamScene &teamScene()
{
    static TeamScene *scene = [] {
        auto *s = new TeamScene;
        s->build();
        atFinish([s] { s->tearDown(); });
        return s;
    }();
    return *scene;
}

// Moves one meeting by an hour through the teammate's connection; the time from its COMMIT until
// this side's storage holds the new start, or nothing when it never does.
std::optional<double> moveAndWatch(TeamScene &scene, qint64 id, std::string *why)
{
    const scheduler::SchedulerEvent before = scene.storage->event(id);
    if (before.id != id || !before.start.isValid()) {
        *why = "meeting " + std::to_string(id) + " is not in the calendar";
        return std::nullopt;
    }
    const QDateTime start = before.start.addSecs(3600);
    const QDateTime finish = before.finish.addSecs(3600);
    const QString format = QStringLiteral("yyyy-MM-dd HH:mm:ss");
    // Nothing of an earlier change is left to arrive during the measurement.
    QCoreApplication::processEvents();

    QEventLoop loop;
    std::optional<Clock::time_point> seen;
    const auto look = [&] {
        if (!seen && scene.storage->event(id).start == start) {
            seen = Clock::now();
            loop.quit();
        }
    };
    QObject::connect(scene.storage.get(), &scheduler::EventStorage::eventChanged, &loop, look);
    QObject::connect(scene.storage.get(), &scheduler::EventStorage::reset, &loop, look);
    QTimer::singleShot(giveUpMilliseconds, &loop, &QEventLoop::quit);

    data::Transaction transaction(scene.teammate);
    if (!transaction.isActive()
        || !scene.teammate.exec(QStringLiteral("UPDATE MEETING SET START = '%1', FINISH = '%2' WHERE ID = %3")
                                    .arg(start.toString(format), finish.toString(format))
                                    .arg(id))) {
        *why = scene.teammate.lastError().toStdString();
        return std::nullopt;
    }
    const auto committing = Clock::now();
    if (!transaction.commit()) {
        *why = scene.teammate.lastError().toStdString();
        return std::nullopt;
    }
    loop.exec();
    if (!seen) {
        *why = "meeting " + std::to_string(id) + " was moved, but this side did not show it within "
               + std::to_string(giveUpMilliseconds / 1000) + " s " + scene.queries->DsetMeetings->lastError().toStdString();
        return std::nullopt;
    }
    return std::chrono::duration<double>(*seen - committing).count();
}

void teammate_change_visible(benchmark::State &state)
{
    TeamScene &scene = teamScene();
    if (!scene.error.empty()) {
        state.SkipWithError(scene.error.c_str());
        return;
    }
    double milliseconds = 0;
    for (auto _ : state) {
        // A different meeting each time, spread over the ten years.
        const qint64 id = 1 + qint64(scene.moved++) * 2477 % storedMeetings;
        std::string why;
        const std::optional<double> seconds = moveAndWatch(scene, id, &why);
        if (!seconds) {
            state.SkipWithError(why.c_str());
            break;
        }
        state.SetIterationTime(*seconds);
        milliseconds = *seconds * 1000.0;
    }
    state.counters["ms"] = milliseconds;
}

// The teammate renames a room; the time from its COMMIT until this side's storage, which gives the
// calendar its room columns, holds the new name.
void teammate_room_visible(benchmark::State &state)
{
    TeamScene &scene = teamScene();
    if (!scene.error.empty()) {
        state.SkipWithError(scene.error.c_str());
        return;
    }
    double milliseconds = 0;
    // Each repetition is a call of its own: the count goes on across them, so every name is new.
    static int round = 0;
    for (auto _ : state) {
        QCoreApplication::processEvents();
        const QString name = QStringLiteral("Renamed room %1").arg(round++);
        QEventLoop loop;
        std::optional<Clock::time_point> seen;
        const auto look = [&] {
            if (!seen && scene.storage->resource(QVariant(1)).name == name) {
                seen = Clock::now();
                loop.quit();
            }
        };
        QObject::connect(scene.storage.get(), &scheduler::EventStorage::resourcesChanged, &loop, look);
        QTimer::singleShot(giveUpMilliseconds, &loop, &QEventLoop::quit);
        const auto committing = Clock::now();
        if (!scene.teammate.exec(QStringLiteral("UPDATE RESOURCES SET RESOURCE_NAME = ? WHERE RESOURCE_ID = 1"), {name})) {
            state.SkipWithError(scene.teammate.lastError().toUtf8().constData());
            break;
        }
        loop.exec();
        if (!seen) {
            state.SkipWithError("the renamed room did not arrive within 10 s");
            break;
        }
        const double seconds = std::chrono::duration<double>(*seen - committing).count();
        state.SetIterationTime(seconds);
        milliseconds = seconds * 1000.0;
    }
    state.counters["ms"] = milliseconds;
}

// The teammate imports meetings in one transaction; the time from its COMMIT until this side's
// storage holds them all, and the longest time this side's event loop did not answer meanwhile.
void teammate_bulk_import_visible(benchmark::State &state)
{
    TeamScene &scene = teamScene();
    if (!scene.error.empty()) {
        state.SkipWithError(scene.error.c_str());
        return;
    }
    double milliseconds = 0;
    double stalled = 0;
    int round = 0;
    for (auto _ : state) {
        QCoreApplication::processEvents();
        const int wanted = scene.storage->eventCount() + importedMeetings;
        QEventLoop loop;
        std::optional<Clock::time_point> seen;
        auto lastTick = Clock::now();
        double longest = 0;
        QTimer ticker;
        ticker.setInterval(5);
        QObject::connect(&ticker, &QTimer::timeout, &loop, [&] {
            const auto now = Clock::now();
            longest = std::max(longest, std::chrono::duration<double, std::milli>(now - lastTick).count());
            lastTick = now;
        });
        const auto look = [&] {
            if (!seen && scene.storage->eventCount() == wanted) {
                seen = Clock::now();
                loop.quit();
            }
        };
        QObject::connect(scene.storage.get(), &scheduler::EventStorage::eventCreated, &loop, look);
        QTimer::singleShot(giveUpMilliseconds, &loop, &QEventLoop::quit);
        data::Transaction transaction(scene.teammate);
        const QString importSql = QStringLiteral(
            "INSERT INTO MEETING (MEET_SUBJECT, START, FINISH, RESOURCE_ID) SELECT 'Imported %1.' || g, "
            "timestamp '2030-01-07 08:00:00' + g * interval '2 hours', timestamp '2030-01-07 09:00:00' + g * interval '2 hours', "
            "1 + g % %2 FROM generate_series(1, %3) g");
        if (!transaction.isActive() || !scene.teammate.exec(importSql.arg(round++).arg(roomCount).arg(importedMeetings))) {
            state.SkipWithError(scene.teammate.lastError().toUtf8().constData());
            break;
        }
        const auto committing = Clock::now();
        if (!transaction.commit()) {
            state.SkipWithError(scene.teammate.lastError().toUtf8().constData());
            break;
        }
        lastTick = Clock::now();
        ticker.start();
        loop.exec();
        ticker.stop();
        if (!seen) {
            state.SkipWithError("the imported meetings did not all arrive within 10 s");
            break;
        }
        const double seconds = std::chrono::duration<double>(*seen - committing).count();
        state.SetIterationTime(seconds);
        milliseconds = seconds * 1000.0;
        stalled = longest;
    }
    state.counters["ms"] = milliseconds;
    state.counters["longest_unanswered_ms"] = stalled;
}

} // namespace

void addTeammateFigures()
{
    if (adminUrl().isEmpty()) {
        atFinish([] {
            std::printf("# teammate_change_visible_ms, teammate_room_visible_ms, teammate_bulk_import_visible_ms: not measured, "
                        "QUORV_BENCH_POSTGRESQL names no PostgreSQL server\n");
        });
        return;
    }
    benchmark::RegisterBenchmark("teammate_change_visible", teammate_change_visible)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1)
        ->Repetitions(movedMeetings)
        ->DisplayAggregatesOnly();
    addCounter("teammate_change_visible_ms", "teammate_change_visible", "ms", 1000);
    benchmark::RegisterBenchmark("teammate_room_visible", teammate_room_visible)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1)
        ->Repetitions(5)
        ->DisplayAggregatesOnly();
    addCounter("teammate_room_visible_ms", "teammate_room_visible", "ms", 1000);
    benchmark::RegisterBenchmark("teammate_bulk_import_visible", teammate_bulk_import_visible)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1)
        ->Repetitions(3)
        ->DisplayAggregatesOnly();
    addCounter("teammate_bulk_import_visible_ms", "teammate_bulk_import_visible", "ms", 1000);
}

} // namespace quorv::bench::window
