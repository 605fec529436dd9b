// The day view's cost must follow what is on screen: painting a week of 2,000 events across 12 rooms,
// and moving to the next week (range query and layout), with 50,000 events stored against only those
// 2,000. The absolute time of a painted frame is reported too.

#include "support/benchmain.h"

#include "platform/scheduler/dayview.h"
#include "platform/calendar/memoryeventstorage.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>

#include <map>

namespace {

using namespace quorv::scheduler;

constexpr int shownEvents = 2000;
constexpr int storedEvents = 50000;
constexpr int rooms = 12;
const QDate weekStart(2026, 3, 2);

SchedulerEvent meeting(QRandomGenerator &random, const QDate &day)
{
    SchedulerEvent event;
    event.caption = QStringLiteral("Meeting %1").arg(random.bounded(100000));
    event.location = QStringLiteral("Floor %1").arg(random.bounded(5));
    event.start = QDateTime(day, QTime(7 + random.bounded(11), 15 * random.bounded(4)));
    event.finish = event.start.addSecs(60 * (15 + 15 * random.bounded(8)));
    event.resourceId = random.bounded(rooms) + 1;
    event.labelColor = random.bounded(11);
    return event;
}

// The shown week's events (and as many in the week after), then others spread over ten years.
std::unique_ptr<MemoryEventStorage> makeStorage(int total)
{
    auto storage = std::make_unique<MemoryEventStorage>();
    QList<SchedulerResource> resources;
    for (int room = 1; room <= rooms; ++room)
        resources.append({room, QStringLiteral("Room %1").arg(room), QColor::fromHsv(room * 30, 160, 220), -1});
    storage->setResources(resources);
    QRandomGenerator random(42);
    QList<SchedulerEvent> events;
    for (int i = 0; i < 2 * shownEvents; ++i)
        events << meeting(random, weekStart.addDays(random.bounded(7) + (i < shownEvents ? 0 : 7)));
    while (events.size() < total) {
        const QDate day = weekStart.addDays(random.bounded(-1826, 1826));
        if (day < weekStart || day >= weekStart.addDays(14))
            events << meeting(random, day);
    }
    for (qsizetype i = 0; i < events.size(); ++i)
        events[i].id = i + 1;
    storage->load(events);
    return storage;
}

QList<QDate> week(const QDate &monday)
{
    QList<QDate> days;
    for (int i = 0; i < 7; ++i)
        days.append(monday.addDays(i));
    return days;
}

struct Scene
{
    std::unique_ptr<MemoryEventStorage> storage;
    std::unique_ptr<DayView> view;
};

// One scene per size, kept for all benchmarks and freed before the application ends.
std::map<int, Scene> &scenes()
{
    static std::map<int, Scene> kept;
    return kept;
}

Scene &sceneOf(int total)
{
    auto found = scenes().find(total);
    if (found != scenes().end())
        return found->second;
    Scene &scene = scenes()[total];
    scene.storage = makeStorage(total);
    scene.view = std::make_unique<DayView>();
    scene.view->setStorage(scene.storage.get());
    scene.view->setDays(week(weekStart));
    scene.view->setClock([] { return QDateTime(weekStart.addDays(2), QTime(11, 0)); });
    scene.view->resize(1920, 1000);
    scene.view->setFirstVisibleHour(8);
    scene.view->setAttribute(Qt::WA_DontShowOnScreen);
    scene.view->show();
    return scene;
}

// A frame as the screen gets it: the view asks the storage, lays the week out and paints it.
void paintWeek(benchmark::State &state, Scene &scene)
{
    QImage image(scene.view->size(), QImage::Format_ARGB32_Premultiplied);
    qint64 nanoseconds = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        scene.view->reload();
        scene.view->render(&image);
        nanoseconds += timer.nsecsElapsed();
    }
    if (scene.view->visibleEvents().size() != shownEvents)
        state.SkipWithError("the week shows an unexpected number of events");
    state.counters["frame_ms"] = state.iterations() ? double(nanoseconds) / 1e6 / double(state.iterations()) : 0;
}

// Moving on by a week and back: each move is a range query and a layout.
void moveWeek(benchmark::State &state, Scene &scene)
{
    bool forward = true;
    for (auto _ : state) {
        scene.view->setDays(week(forward ? weekStart.addDays(7) : weekStart));
        benchmark::DoNotOptimize(scene.view->layout().pieces().size());
        forward = !forward;
    }
    scene.view->setDays(week(weekStart));
}

void paint_week_2000_stored(benchmark::State &state)
{
    paintWeek(state, sceneOf(2 * shownEvents));
}

void paint_week_50000_stored(benchmark::State &state)
{
    paintWeek(state, sceneOf(storedEvents));
}

void next_week_2000_stored(benchmark::State &state)
{
    moveWeek(state, sceneOf(2 * shownEvents));
}

void next_week_50000_stored(benchmark::State &state)
{
    moveWeek(state, sceneOf(storedEvents));
}

} // namespace

BENCHMARK(paint_week_2000_stored)->Unit(benchmark::kMillisecond)->Repetitions(9)->DisplayAggregatesOnly();
BENCHMARK(paint_week_50000_stored)->Unit(benchmark::kMillisecond)->Repetitions(9)->DisplayAggregatesOnly();
BENCHMARK(next_week_2000_stored)->Unit(benchmark::kMillisecond)->Repetitions(9)->DisplayAggregatesOnly();
BENCHMARK(next_week_50000_stored)->Unit(benchmark::kMillisecond)->Repetitions(9)->DisplayAggregatesOnly();

int main(int argc, char **argv)
{
    quorv::bench::addTimeRatio("day_view_paint_50000_vs_2000", "paint_week_50000_stored", "paint_week_2000_stored",
                               1.2);
    quorv::bench::addTimeRatio("day_view_next_week_50000_vs_2000", "next_week_50000_stored", "next_week_2000_stored",
                               1.2);
    quorv::bench::addCounter("day_view_frame_ms", "paint_week_50000_stored", "frame_ms", 16);
    quorv::bench::atFinish([] { scenes().clear(); });
    return quorv::bench::benchmarkMain(argc, argv, [](int &count, char **arguments) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        return std::unique_ptr<QCoreApplication>(std::make_unique<QApplication>(count, arguments));
    });
}
