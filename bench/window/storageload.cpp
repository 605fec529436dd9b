// The calendar's share of start-up: opening DsetMeetings ("SELECT * FROM MEETING") and the rooms and
// building the storage's events from all 50,000 rows, against reading every cell of the same rows
// through the sqlite3 C interface; and that time in milliseconds, which start-up pays before the
// first painted calendar.

#include "figures.h"

#include "support/benchmain.h"
#include "support/meetingdata.h"
#include "support/rawread.h"
#include "support/rawsqlite.h"

#include "db/meetingqueries.h"
#include "db/meetingstorage.h"
#include "db/schemaversion.h"
#include "platform/data/connection.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

namespace quorv::bench::window {

namespace {

using Clock = std::chrono::steady_clock;

// Opened once for all repetitions: the program's connection and a plain one to the same file.
struct LoadSetup
{
    data::Connection connection;
    RawDatabase raw;
    std::vector<std::string> statements; // the meetings' and the rooms' SELECTs as the data layer runs them
    qint64 meetings = 0;
    qint64 rows = 0;
    std::string error;
};

bool readBaseline(LoadSetup &setup, qint64 *rows, quint64 *checksum, std::string *error)
{
    *rows = 0;
    for (const std::string &sql : setup.statements)
        if (!readEveryCell(setup.raw.handle(), sql, rows, checksum, error))
            return false;
    return true;
}

LoadSetup &loadSetup()
{
    static LoadSetup *setup = [] {
        auto *s = new LoadSetup;
        const QString path = meetingDatabase();
        QString error;
        if (!db::openMeetingDatabase(s->connection, data::ConnectionTarget::sqliteFile(path),
                                     data::Connection::OpenMode::ExistingOnly, &error)) {
            s->error = error.toStdString();
            return s;
        }
        if (!s->raw.open(path)) {
            s->error = s->raw.lastError();
            return s;
        }
        db::MeetingQueries queries(s->connection);
        for (const data::Dataset *dataset : {queries.DsetMeetings, queries.dsetResources})
            s->statements.push_back(data::SqlText::prepare(dataset->sql()).sql.toStdString());
        // Both sides must read the same rows; this also brings the file into the page cache.
        quint64 checksum = 0;
        if (!readBaseline(*s, &s->rows, &checksum, &s->error))
            return s;
        qint64 resources = 0;
        if (!readEveryCell(s->raw.handle(), s->statements.back(), &resources, &checksum, &s->error))
            return s;
        s->meetings = s->rows - resources;
        if (s->meetings != MeetingDataSize::meetings) {
            s->error = "the file holds " + std::to_string(s->meetings) + " meetings";
            return s;
        }
        atFinish([s] {
            s->raw.close();
            s->connection.close();
        });
        return s;
    }();
    return *setup;
}

void storage_load(benchmark::State &state)
{
    LoadSetup &setup = loadSetup();
    if (!setup.error.empty()) {
        state.SkipWithError(setup.error.c_str());
        return;
    }
    double milliseconds = 0;
    double openMilliseconds = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        db::MeetingQueries queries(setup.connection);
        const bool opened = queries.DsetMeetings->open() && queries.dsetResources->open();
        const auto open = Clock::now();
        const db::MeetingStorage storage(setup.connection, queries.DsetMeetings, queries.dsetResources);
        const auto finish = Clock::now();
        if (!opened) {
            const QString error = queries.DsetMeetings->lastError() + queries.dsetResources->lastError();
            state.SkipWithError(qPrintable(error));
            break;
        }
        if (storage.eventCount() != setup.meetings || storage.resources().size() != MeetingDataSize::resources) {
            state.SkipWithError("the storage does not hold every meeting and room of the file");
            break;
        }
        // Freeing the storage and closing the queries on leaving the scope is not measured.
        const double seconds = std::chrono::duration<double>(finish - start).count();
        state.SetIterationTime(seconds);
        milliseconds = seconds * 1000.0;
        openMilliseconds = std::chrono::duration<double, std::milli>(open - start).count();
    }
    // Where the time goes: reading the rows into the query, and the storage's events built from them.
    state.counters["ms"] = milliseconds;
    state.counters["open_ms"] = openMilliseconds;
    state.counters["build_ms"] = milliseconds - openMilliseconds;
}

void storage_load_baseline(benchmark::State &state)
{
    LoadSetup &setup = loadSetup();
    if (!setup.error.empty()) {
        state.SkipWithError(setup.error.c_str());
        return;
    }
    for (auto _ : state) {
        const auto start = Clock::now();
        qint64 rows = 0;
        quint64 checksum = 0;
        std::string error;
        const bool read = readBaseline(setup, &rows, &checksum, &error);
        benchmark::DoNotOptimize(checksum);
        const auto finish = Clock::now();
        if (!read || rows != setup.rows) {
            state.SkipWithError(read ? "the C interface read another number of rows" : error.c_str());
            break;
        }
        state.SetIterationTime(std::chrono::duration<double>(finish - start).count());
    }
}

BENCHMARK(storage_load)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(9)->DisplayAggregatesOnly();
BENCHMARK(storage_load_baseline)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(9)->DisplayAggregatesOnly();

} // namespace

void addStorageLoadFigures()
{
    addTimeRatio("storage_load_vs_sqlite", "storage_load", "storage_load_baseline", 2.0);
    // Not a limit of its own: the share of the start-up figure, told with start-up's limit.
    addCounter("storage_load_ms", "storage_load", "ms", 1500);
}

} // namespace quorv::bench::window
