// The assignments report in the real main window over the generated database (100,000
// assignments): Refresh until the grid is filled and painted, against reading the same query's
// rows through the sqlite3 C interface in the same repetition; and a page of scrolling, from the
// scroll to the painted grid.

#include "support/benchmain.h"
#include "support/meetingdata.h"
#include "support/rawread.h"
#include "support/rawsqlite.h"

#include "app/tmain.h"
#include "content/reportcontroller.h"
#include "db/meetingqueries.h"
#include "platform/data/dataset.h"
#include "platform/data/sqltext.h"
#include "platform/grid/datagrid.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QScrollBar>
#include <QTemporaryDir>

#include <chrono>
#include <memory>
#include <string>

namespace {

using namespace quorv;
using Clock = std::chrono::steady_clock;

double millisecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The main window, 1400x900, with the report shown; built once for every repetition.
struct ReportScene
{
    QTemporaryDir folder;
    std::unique_ptr<app::Tmain> window;
    grid::DataGrid *grid = nullptr;
    bench::RawDatabase raw;
    std::string sql;
    int page = 0;
    std::string error;

    bool build()
    {
        const QString path = bench::meetingDatabase();
        window = std::make_unique<app::Tmain>(
            app::TmainOptions{path, folder.filePath(QStringLiteral("settings.conf")), folder.path(), 1033});
        window->resize(1400, 900);
        window->show();
        QCoreApplication::processEvents();
        if (!window->startupError().isEmpty()) {
            error = window->startupError().toStdString();
            return false;
        }
        window->reportController()->acShowRepAssignmentsExecute();
        grid = window->elements().gRep;
        QCoreApplication::processEvents();
        if (!grid->isVisible()) {
            error = "the report is not shown";
            return false;
        }
        if (!raw.open(path)) {
            error = raw.lastError();
            return false;
        }
        sql = data::SqlText::prepare(window->queries()->dsetRepAssignments->sql()).sql.toStdString();
        // Both sides read the file once before they are timed: it is in the page cache for both.
        qint64 rows = 0;
        quint64 checksum = 0;
        return bench::readEveryCell(raw.handle(), sql, &rows, &checksum, &error) && refreshAndPaint();
    }

    // Refresh as the command does it, then the grid laid out and painted as the event loop would.
    bool refreshAndPaint()
    {
        window->reportController()->acRepAssignmentRefreshExecute();
        QCoreApplication::sendPostedEvents();
        grid->viewport()->repaint();
        if (grid->model()->rowCount() != bench::MeetingDataSize::meetings * bench::MeetingDataSize::assignmentsPerMeeting) {
            error = "the report shows " + std::to_string(grid->model()->rowCount()) + " rows";
            return false;
        }
        return true;
    }
};

ReportScene &reportScene()
{
    static ReportScene *scene = [] {
        auto *s = new ReportScene;
        if (s->build())
            bench::atFinish([s] { s->window.reset(); });
        return s;
    }();
    return *scene;
}

void report_refresh_paint(benchmark::State &state)
{
    ReportScene &scene = reportScene();
    if (!scene.error.empty()) {
        state.SkipWithError(scene.error.c_str());
        return;
    }
    double milliseconds = 0;
    double baseline = 0;
    for (auto _ : state) {
        auto start = Clock::now();
        if (!scene.refreshAndPaint()) {
            state.SkipWithError(scene.error.c_str());
            break;
        }
        milliseconds = millisecondsSince(start);
        QCoreApplication::processEvents();

        qint64 rows = 0;
        quint64 checksum = 0;
        start = Clock::now();
        if (!bench::readEveryCell(scene.raw.handle(), scene.sql, &rows, &checksum, &scene.error)) {
            state.SkipWithError(scene.error.c_str());
            break;
        }
        baseline = millisecondsSince(start);
        state.SetIterationTime(milliseconds / 1000.0);
    }
    state.counters["ms"] = milliseconds;
    state.counters["sqlite3_ms"] = baseline;
    state.counters["ratio"] = milliseconds / baseline;
}

// One page down (from the end back to the top), until the grid shows it painted.
void report_scroll_frame(benchmark::State &state)
{
    ReportScene &scene = reportScene();
    if (!scene.error.empty()) {
        state.SkipWithError(scene.error.c_str());
        return;
    }
    QScrollBar *bar = scene.grid->verticalScrollBar();
    double milliseconds = 0;
    for (auto _ : state) {
        const int next = bar->value() + bar->pageStep() * (1 + scene.page++ % 7);
        const auto start = Clock::now();
        bar->setValue(next > bar->maximum() ? 0 : next);
        scene.grid->viewport()->repaint();
        milliseconds = millisecondsSince(start);
        state.SetIterationTime(milliseconds / 1000.0);
        QCoreApplication::processEvents();
    }
    state.counters["ms"] = milliseconds;
}

BENCHMARK(report_refresh_paint)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5)->DisplayAggregatesOnly();
BENCHMARK(report_scroll_frame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(60)->DisplayAggregatesOnly();

} // namespace

int main(int argc, char **argv)
{
    using namespace quorv::bench;
    addCounter("report_refresh_paint_vs_sqlite3", "report_refresh_paint", "ratio", 2);
    addCounter("report_scroll_frame_ms", "report_scroll_frame", "ms", 16);
    return benchmarkMain(argc, argv, [](int &count, char **arguments) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        return std::unique_ptr<QCoreApplication>(std::make_unique<QApplication>(count, arguments));
    });
}
