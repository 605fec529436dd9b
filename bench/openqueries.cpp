// Opening the main window's eleven queries on a database of 50,000 meetings: the time against the
// same SELECTs read through the sqlite3 C interface, and the memory it takes in a process of its own.

#include "support/benchmain.h"
#include "support/meetingdata.h"
#include "support/rawsqlite.h"

#include "db/meetingqueries.h"
#include "db/schemaversion.h"
#include "platform/data/connection.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

using namespace quorv;
using Clock = std::chrono::steady_clock;

// One start-up statement in the form the C interface runs, with the row count readAll got during
// setup, against which each dataset's recordCount is checked.
struct Query
{
    std::string name;
    std::string sql;          // after the data layer's translation of :NAME to ?
    QVariantList parameters;  // as the query holds them at start-up: MID "1", AID null
    qint64 rows = 0;          // what the C interface returns
};

// Opened once for all repetitions: the program's connection and a plain one to the same file.
struct ReadSetup
{
    QString path;
    // The program's own connection, opened through db::openMeetingDatabase; open_queries builds
    // its MeetingQueries on it.
    data::Connection connection;
    // Plain handle to the same file, used by readAll in setup and in open_queries_baseline.
    bench::RawDatabase raw;
    std::vector<Query> queries;
    // Empty when setup succeeded; setup stops at the first failure, so fields after it may be
    // unfilled, and every benchmark skips with this text instead.
    std::string error;
};

// Prepares the statement, binds its parameters, steps through every row and folds each column into
// a checksum so that every value is really fetched. *rows is overwritten while *checksum is added
// to, so callers can total several queries. Returns false with *error set if prepare or step
// fails; the statement is finalized on a step failure too, and the partial count and sum are still
// stored.
bool readAll(sqlite3 *db, const Query &query, qint64 *rows, quint64 *checksum, std::string *error)
{
    sqlite3_stmt *statement = nullptr;
    if (sqlite3_prepare_v2(db, query.sql.c_str(), int(query.sql.size()), &statement, nullptr) != SQLITE_OK) {
        *error = query.name + ": " + sqlite3_errmsg(db);
        return false;
    }
    // SQLite numbers parameters from 1; a null QVariant binds SQL NULL and anything else binds as
    // UTF-8 text, so MID "1" goes in as the text '1'.
    for (int i = 0; i < query.parameters.size(); ++i) {
        const QVariant &value = query.parameters.at(i);
        if (value.isNull()) {
            sqlite3_bind_null(statement, i + 1);
        } else {
            const QByteArray text = value.toString().toUtf8();
            // SQLITE_TRANSIENT makes SQLite copy the bytes, as text goes out of scope at the end
            // of this iteration.
            sqlite3_bind_text(statement, i + 1, text.constData(), int(text.size()), SQLITE_TRANSIENT);
        }
    }
    // Taken once after prepare; every row of a SELECT has this many columns.
    const int columns = sqlite3_column_count(statement);
    quint64 sum = 0;
    qint64 count = 0;
    int rc;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        ++count;
        for (int c = 0; c < columns; ++c) {
            // Integers add as unsigned and wrap, floats add rounded, text and blobs add their
            // length plus their last byte: "abc" adds 3 + 99 = 102. NULL, the default case, adds
            // 1.
            switch (sqlite3_column_type(statement, c)) {
            case SQLITE_INTEGER:
                sum += quint64(sqlite3_column_int64(statement, c));
                break;
            case SQLITE_FLOAT:
                sum += quint64(std::llround(sqlite3_column_double(statement, c)));
                break;
            case SQLITE_TEXT: {
                const unsigned char *text = sqlite3_column_text(statement, c);
                const int bytes = sqlite3_column_bytes(statement, c);
                sum += quint64(bytes) + (bytes > 0 ? text[bytes - 1] : 0);
                break;
            }
            case SQLITE_BLOB: {
                const auto *blob = static_cast<const unsigned char *>(sqlite3_column_blob(statement, c));
                const int bytes = sqlite3_column_bytes(statement, c);
                sum += quint64(bytes) + (bytes > 0 ? blob[bytes - 1] : 0);
                break;
            }
            default:
                ++sum;
                break;
            }
        }
    }
    // Only SQLITE_DONE means the rows ran out normally; any other code ends the loop as an error.
    if (rc != SQLITE_DONE)
        *error = query.name + ": " + sqlite3_errmsg(db);
    sqlite3_finalize(statement);
    *rows = count;
    *checksum += sum;
    return rc == SQLITE_DONE;
}

// Builds the shared setup on first call and keeps it for the life of the process. In order: opens
// both connections, derives a Query from every dataset, reads each through the C interface, then
// opens all the datasets through the data layer and requires equal row counts. The cleanup is
// registered only when all of this succeeds.
ReadSetup &readSetup()
{
    static ReadSetup *setup = [] {
        auto *s = new ReadSetup;
        s->path = bench::meetingDatabase();
        QString error;
        if (!db::openMeetingDatabase(s->connection, data::ConnectionTarget::sqliteFile(s->path),
                                     data::Connection::OpenMode::ExistingOnly, &error)) {
            s->error = error.toStdString();
            return s;
        }
        if (!s->raw.open(s->path)) {
            s->error = s->raw.lastError();
            return s;
        }
        // The statements in the order start-up opens them, as the data layer will run them.
        db::MeetingQueries queries(s->connection);
        // These five come first, then the rest of queries.all() in its own order; contains skips
        // the five so none is listed twice.
        QList<data::Dataset *> order = {queries.adressList, queries.dsetParticipants, queries.dsetParticipantList,
                                        queries.dsetCompanyList, queries.JobList};
        for (data::Dataset *dataset : queries.all())
            if (!order.contains(dataset))
                order << dataset;
        for (data::Dataset *dataset : order) {
            Query query;
            query.name = dataset->objectName().toStdString();
            query.sql = data::SqlText::prepare(dataset->sql()).sql.toStdString();
            // Parameters are copied before anything is opened, so the baseline binds the values
            // the datasets start with.
            for (int i = 0; i < dataset->parameterCount(); ++i)
                query.parameters << dataset->parameter(i);
            s->queries.push_back(std::move(query));
        }
        // Both sides must read the same rows; this also brings the file into the page cache.
        quint64 checksum = 0;
        for (Query &query : s->queries)
            if (!readAll(s->raw.handle(), query, &query.rows, &checksum, &s->error))
                return s;
        // The datasets of this MeetingQueries are compared against the C counts; it is destroyed
        // when the lambda returns.
        if (!queries.openAtStartup(&error)) {
            s->error = error.toStdString();
            return s;
        }
        // order[i] and s->queries[i] are the same statement because both were filled by the same
        // loop over order.
        for (qsizetype i = 0; i < order.size(); ++i) {
            const Query &query = s->queries[std::size_t(i)];
            if (order[i]->recordCount() != query.rows) {
                s->error = query.name + " holds " + std::to_string(order[i]->recordCount())
                           + " rows where the C interface reads " + std::to_string(query.rows);
                return s;
            }
        }
        // Runs after every benchmark; closes the raw handle before the program's connection.
        bench::atFinish([s] {
            s->raw.close();
            s->connection.close();
        });
        return s;
    }();
    return *setup;
}

// Each iteration builds a fresh MeetingQueries on the shared connection and times only its
// construction and openAtStartup. The rows summed over all datasets afterwards become the "rows"
// counter, to be compared with the baseline's.
void open_queries(benchmark::State &state)
{
    ReadSetup &setup = readSetup();
    if (!setup.error.empty()) {
        state.SkipWithError(setup.error.c_str());
        return;
    }
    qint64 rows = 0;
    // UseManualTime at registration makes SetIterationTime the only time that counts.
    for (auto _ : state) {
        const auto start = Clock::now();
        db::MeetingQueries queries(setup.connection);
        QString error;
        const bool opened = queries.openAtStartup(&error);
        const auto finish = Clock::now();
        if (!opened) {
            state.SkipWithError(qPrintable(error));
            break;
        }
        // Reset so the counter holds the last iteration's total rather than a running sum.
        rows = 0;
        for (const data::Dataset *dataset : queries.all())
            rows += dataset->recordCount();
        // Closing the queries on leaving the scope is not part of the measured time.
        state.SetIterationTime(std::chrono::duration<double>(finish - start).count());
    }
    state.counters["rows"] = double(rows);
}

// Runs the same statements in the same order on the raw handle; the timed span covers prepare,
// bind, step and finalize of every query.
void open_queries_baseline(benchmark::State &state)
{
    ReadSetup &setup = readSetup();
    if (!setup.error.empty()) {
        state.SkipWithError(setup.error.c_str());
        return;
    }
    qint64 rows = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        quint64 checksum = 0;
        rows = 0;
        std::string error;
        for (const Query &query : setup.queries) {
            qint64 count = 0;
            // A failed query ends the inner loop, and the error check below skips the benchmark.
            if (!readAll(setup.raw.handle(), query, &count, &checksum, &error))
                break;
            rows += count;
        }
        // Inside the timed span, so the work that feeds checksum cannot be dropped by the
        // optimizer.
        benchmark::DoNotOptimize(checksum);
        const auto finish = Clock::now();
        if (!error.empty()) {
            state.SkipWithError(error.c_str());
            break;
        }
        state.SetIterationTime(std::chrono::duration<double>(finish - start).count());
    }
    state.counters["rows"] = double(rows);
}

// Runs in a process of its own: what a fresh program holds at its peak once the queries are open.
double probeOpenQueries(const std::string &path)
{
    data::Connection connection;
    QString error;
    if (!db::openMeetingDatabase(connection, data::ConnectionTarget::sqliteFile(QString::fromStdString(path)),
                                 data::Connection::OpenMode::ExistingOnly, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        // NaN makes runAsProbe exit with status 1, so runProbe in the parent also returns NaN.
        return std::nan("");
    }
    db::MeetingQueries queries(connection);
    if (!queries.openAtStartup(&error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return std::nan("");
    }
    // Read while connection and queries are still open; VmHWM is a high-water mark, so it also
    // counts anything freed earlier.
    return bench::peakResidentBytes();
}

// Each iteration starts a new process through runProbe and sets counters from its peak resident
// size and the file size. For example, a 120 MiB peak over a 60 MiB file gives a ratio of 2.0,
// within the 2.5 limit set in main.
void open_queries_memory(benchmark::State &state)
{
    const QString path = bench::meetingDatabase();
    for (auto _ : state) {
        const double fileBytes = double(bench::databaseBytes(path));
        const double peakBytes = bench::runProbe("open_queries", path.toStdString());
        // NaN fails isfinite, and peakResidentBytes gives 0 when it finds no VmHWM line.
        if (!std::isfinite(peakBytes) || peakBytes <= 0) {
            state.SkipWithError("the process that opens the queries failed");
            break;
        }
        state.counters["peak_MiB"] = peakBytes / (1024.0 * 1024.0);
        state.counters["file_MiB"] = fileBytes / (1024.0 * 1024.0);
        state.counters["ratio"] = peakBytes / fileBytes;
    }
}

} // namespace

// One open per repetition; the reporter keeps the median of the nine.
BENCHMARK(open_queries)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(9)->DisplayAggregatesOnly();
BENCHMARK(open_queries_baseline)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(9)->DisplayAggregatesOnly();
// Real time, because the work happens in a child process.
BENCHMARK(open_queries_memory)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->DisplayAggregatesOnly();

// The probe must be registered before benchmarkMain, because a child started with the probe option
// looks it up there. The open time may be at most 1.5 times the baseline's.
int main(int argc, char **argv)
{
    bench::addProbe("open_queries", probeOpenQueries);
    bench::addTimeRatio("open_queries", "open_queries", "open_queries_baseline", 1.5);
    bench::addCounter("open_queries_memory", "open_queries_memory", "ratio", 2.5);
    return bench::benchmarkMain(argc, argv);
}
