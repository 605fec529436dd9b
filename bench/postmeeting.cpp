// Saving an edited meeting: one changed field of a row posted through DsetMeetings against the same
// UPDATE by ID through the sqlite3 C interface, each in a transaction of its own, on the same file
// with the same journal settings.

#include "support/benchmain.h"
#include "support/meetingdata.h"
#include "support/rawsqlite.h"

#include "db/meetingqueries.h"
#include "db/schemaversion.h"
#include "platform/data/connection.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QFile>

#include <array>
#include <memory>
#include <vector>

namespace {

using namespace quorv;

// Up to 64 rows for each side. The sampling step is recordCount / 128: with 50,000 rows the step
// is 390, starting at row 195.
constexpr int editedRows = 64;

// One meeting whose minutes are saved alternately in two versions, so every save changes the row.
struct Edit
{
    int row = -1; // in DsetMeetings
    qint64 id = 0;
    // Version 0 is the minutes as read at setup; version 1 adds a paragraph.
    std::array<QString, 2> minutes;
    // UTF-8 copies made once, so the baseline binds them without converting during timing, and
    // storedMinutes results compare byte for byte.
    std::array<QByteArray, 2> minutesUtf8;
    // Index of the version the next save writes; it starts at 1 because the file already holds
    // version 0, and after a save next ^ 1 is what was written.
    int next = 1;
};

struct WriteSetup
{
    QString path;
    data::Connection connection;
    // Held by pointer so the cleanup can destroy it before closing connection.
    std::unique_ptr<db::MeetingQueries> queries;
    int minutesField = -1;
    std::vector<Edit> viaDataset;
    std::vector<Edit> viaC; // other rows of the same file, so the two never see each other's changes
    bench::RawDatabase raw;
    // Prepared once in setup and reused by every iteration of the baseline.
    bench::RawStatement begin;
    bench::RawStatement update;
    bench::RawStatement commit;
    std::string error;
};

// Opens a writable database through the data layer, opens DsetMeetings and picks the edited rows.
// It then opens a raw handle to the same file and prepares BEGIN, COMMIT and UPDATE on it. Stops
// at the first failure with error set.
WriteSetup &writeSetup()
{
    static WriteSetup *setup = [] {
        auto *s = new WriteSetup;
        s->path = bench::writableMeetingDatabase(QStringLiteral("post-meeting"));
        QString error;
        if (!db::openMeetingDatabase(s->connection, data::ConnectionTarget::sqliteFile(s->path),
                                     data::Connection::OpenMode::ExistingOnly, &error)) {
            s->error = error.toStdString();
            return s;
        }
        s->queries = std::make_unique<db::MeetingQueries>(s->connection);
        data::Dataset *meetings = s->queries->DsetMeetings;
        if (!meetings->open()) {
            s->error = meetings->lastError().toStdString();
            return s;
        }
        s->minutesField = meetings->fieldIndex(QStringLiteral("MEET_MOM"));
        const int idField = meetings->fieldIndex(QStringLiteral("ID"));
        const QString addition = QStringLiteral(
            "\n<p style=\" margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px; -qt-block-indent:0; "
            "text-indent:0px;\">Дополнение: срок исполнения поручений продлён на неделю.</p>");
        // Rows spread over the ten years, with minutes; every other one is saved through the C interface.
        const int step = meetings->recordCount() / (2 * editedRows);
        // Rows with null minutes are skipped. The loop ends once viaC has 64 edits or the rows run
        // out.
        for (int row = step / 2; row < meetings->recordCount() && int(s->viaC.size()) < editedRows; row += step) {
            const QVariant minutes = meetings->value(row, s->minutesField);
            if (minutes.isNull())
                continue;
            Edit edit;
            edit.row = row;
            edit.id = meetings->value(row, idField).toLongLong();
            edit.minutes = {minutes.toString(), minutes.toString() + addition};
            edit.minutesUtf8 = {edit.minutes[0].toUtf8(), edit.minutes[1].toUtf8()};
            (s->viaDataset.size() <= s->viaC.size() ? s->viaDataset : s->viaC).push_back(std::move(edit));
        }
        if (!s->raw.open(s->path)) {
            s->error = s->raw.lastError();
            return s;
        }
        // The error text comes from the raw handle, so it describes whichever prepare failed.
        if (!s->begin.prepare(s->raw.handle(), "BEGIN") || !s->commit.prepare(s->raw.handle(), "COMMIT")
            || !s->update.prepare(s->raw.handle(), "UPDATE MEETING SET MEET_MOM = ? WHERE ID = ?")) {
            s->error = sqlite3_errmsg(s->raw.handle());
            return s;
        }
        // Statements are finalized before their handle closes, queries are reset before its
        // connection closes, and then the file and its -wal and -shm companions are deleted.
        bench::atFinish([s] {
            s->begin.finalize();
            s->update.finalize();
            s->commit.finalize();
            s->raw.close();
            s->queries.reset();
            s->connection.close();
            for (const char *suffix : {"", "-wal", "-shm"})
                QFile::remove(s->path + QLatin1String(suffix));
        });
        return s;
    }();
    return *setup;
}

// The minutes as the file holds them now, read past the data layer.
QByteArray storedMinutes(WriteSetup &setup, qint64 id)
{
    // An empty QByteArray comes back on a prepare failure or when no row has that ID. The column
    // is read as a blob, so the bytes are compared with no text conversion.
    bench::RawStatement select;
    if (!select.prepare(setup.raw.handle(), "SELECT MEET_MOM FROM MEETING WHERE ID = ?"))
        return {};
    sqlite3_bind_int64(select.get(), 1, id);
    if (sqlite3_step(select.get()) != SQLITE_ROW)
        return {};
    return QByteArray(static_cast<const char *>(sqlite3_column_blob(select.get(), 0)),
                      sqlite3_column_bytes(select.get(), 0));
}

// Cycles through the dataset edits; each iteration makes the edit's row current, sets the minutes
// to the other version and posts it. After the loop the last save is read back from the file.
void post_meeting(benchmark::State &state)
{
    WriteSetup &setup = writeSetup();
    if (!setup.error.empty()) {
        state.SkipWithError(setup.error.c_str());
        return;
    }
    data::Dataset *meetings = setup.queries->DsetMeetings;
    std::size_t i = 0;
    for (auto _ : state) {
        Edit &edit = setup.viaDataset[i++ % setup.viaDataset.size()];
        if (!meetings->setCurrentRow(edit.row) || !meetings->setValue(setup.minutesField, edit.minutes[edit.next])
            || !meetings->post()) {
            state.SkipWithError(qPrintable(meetings->lastError()));
            return;
        }
        // Flipped only after a successful post, so next keeps naming the version still to be
        // written.
        edit.next ^= 1;
    }
    // The saves must have reached the file.
    const Edit &last = setup.viaDataset[(i - 1) % setup.viaDataset.size()];
    if (storedMinutes(setup, last.id) != last.minutesUtf8[last.next ^ 1])
        state.SkipWithError("the posted minutes are not in the file");
}

// Each iteration runs BEGIN, binds the minutes and ID, runs the UPDATE, and then COMMIT.
void post_meeting_baseline(benchmark::State &state)
{
    WriteSetup &setup = writeSetup();
    if (!setup.error.empty()) {
        state.SkipWithError(setup.error.c_str());
        return;
    }
    sqlite3 *db = setup.raw.handle();
    sqlite3_stmt *update = setup.update.get();
    std::size_t i = 0;
    for (auto _ : state) {
        Edit &edit = setup.viaC[i++ % setup.viaC.size()];
        const QByteArray &minutes = edit.minutesUtf8[edit.next];
        if (!setup.begin.run()) {
            state.SkipWithError(sqlite3_errmsg(db));
            return;
        }
        // SQLITE_STATIC is used because minutesUtf8 lives in the setup for the whole run, so
        // SQLite reads the bytes in place.
        sqlite3_bind_text(update, 1, minutes.constData(), int(minutes.size()), SQLITE_STATIC);
        sqlite3_bind_int64(update, 2, edit.id);
        // A change count of exactly 1 confirms the ID matched one row.
        const bool updated = setup.update.run() && sqlite3_changes(db) == 1;
        if (!updated || !setup.commit.run()) {
            state.SkipWithError(sqlite3_errmsg(db));
            return;
        }
        edit.next ^= 1;
    }
    const Edit &last = setup.viaC[(i - 1) % setup.viaC.size()];
    if (storedMinutes(setup, last.id) != last.minutesUtf8[last.next ^ 1])
        state.SkipWithError("the updated minutes are not in the file");
}

} // namespace

// MinTime lets the library choose the iteration count; the median of the nine repetitions is
// compared.
BENCHMARK(post_meeting)->UseRealTime()->Unit(benchmark::kMicrosecond)->MinTime(0.5)->Repetitions(9)->DisplayAggregatesOnly();
BENCHMARK(post_meeting_baseline)->UseRealTime()->Unit(benchmark::kMicrosecond)->MinTime(0.5)->Repetitions(9)->DisplayAggregatesOnly();

int main(int argc, char **argv)
{
    // Posting through the dataset may take at most twice the time of the C interface.
    bench::addTimeRatio("post_meeting", "post_meeting", "post_meeting_baseline", 2.0);
    return bench::benchmarkMain(argc, argv);
}
