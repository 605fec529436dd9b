// The calendar storage's range query: what a week costs must follow what is in that week, not the
// size of the calendar. The same 2,000 events of the shown week across 12 rooms are asked for from a
// storage holding only them and from one holding 50,000 events over ten years; a daily series of a
// million occurrences and one without end are asked for a week near their start and centuries on.

#include "support/benchmain.h"

#include "platform/calendar/memoryeventstorage.h"

#include <benchmark/benchmark.h>

#include <QRandomGenerator>

namespace {

using namespace quorv::scheduler;

constexpr int shownEvents = 2000;
constexpr int storedEvents = 50000;
constexpr int rooms = 12;
const QDateTime weekStart(QDate(2026, 3, 2), QTime(0, 0));

SchedulerEvent meeting(QRandomGenerator &random, const QDate &day)
{
    SchedulerEvent event;
    event.caption = QStringLiteral("Meeting %1").arg(random.bounded(100000));
    event.start = QDateTime(day, QTime(7 + random.bounded(11), 15 * random.bounded(4)));
    event.finish = event.start.addSecs(60 * (15 + 15 * random.bounded(8)));
    event.resourceId = random.bounded(rooms) + 1;
    return event;
}

// The shown week's events, then (for `total` above them) others spread over ten years around it.
std::unique_ptr<MemoryEventStorage> makeStorage(int total)
{
    auto storage = std::make_unique<MemoryEventStorage>();
    QRandomGenerator random(42);
    QList<SchedulerEvent> events;
    for (int i = 0; i < shownEvents; ++i)
        events << meeting(random, weekStart.date().addDays(random.bounded(7)));
    while (events.size() < total) {
        const QDate day = weekStart.date().addDays(random.bounded(-1826, 1826));
        if (day < weekStart.date() || day >= weekStart.date().addDays(7))
            events << meeting(random, day);
    }
    for (qsizetype i = 0; i < events.size(); ++i)
        events[i].id = i + 1;
    storage->load(events);
    return storage;
}

std::unique_ptr<MemoryEventStorage> makeSeriesStorage(const QString &rule)
{
    auto storage = std::make_unique<MemoryEventStorage>();
    SchedulerEvent series;
    series.caption = QStringLiteral("Stand-up");
    series.eventType = SchedulerEvent::Pattern;
    series.start = QDateTime(weekStart.date(), QTime(9, 0));
    series.finish = series.start.addSecs(15 * 60);
    series.recurrenceInfo = rule;
    storage->createEvent(series);
    return storage;
}

void queryWeek(benchmark::State &state, const MemoryEventStorage &storage, const QDateTime &from, int expected)
{
    for (auto _ : state) {
        const QList<Occurrence> found = storage.occurrencesInRange(from, from.addDays(7));
        if (found.size() != expected) {
            state.SkipWithError("the week holds an unexpected number of occurrences");
            return;
        }
        benchmark::DoNotOptimize(found.constData());
    }
}

void week_of_2000_stored(benchmark::State &state)
{
    static const auto storage = makeStorage(shownEvents);
    queryWeek(state, *storage, weekStart, shownEvents);
}

void week_of_50000_stored(benchmark::State &state)
{
    static const auto storage = makeStorage(storedEvents);
    queryWeek(state, *storage, weekStart, shownEvents);
}

const QDateTime farWeek(QDate(2299, 3, 4), QTime(0, 0));

void million_series_near(benchmark::State &state)
{
    static const auto storage = makeSeriesStorage(QStringLiteral("RRULE:FREQ=DAILY;COUNT=1000000"));
    queryWeek(state, *storage, weekStart, 7);
}

void million_series_far(benchmark::State &state)
{
    static const auto storage = makeSeriesStorage(QStringLiteral("RRULE:FREQ=DAILY;COUNT=1000000"));
    queryWeek(state, *storage, farWeek, 7);
}

void endless_series_far(benchmark::State &state)
{
    static const auto storage = makeSeriesStorage(QStringLiteral("RRULE:FREQ=DAILY"));
    queryWeek(state, *storage, farWeek, 7);
}

} // namespace

BENCHMARK(week_of_2000_stored)->Unit(benchmark::kMicrosecond)->Repetitions(9)->DisplayAggregatesOnly();
BENCHMARK(week_of_50000_stored)->Unit(benchmark::kMicrosecond)->Repetitions(9)->DisplayAggregatesOnly();
BENCHMARK(million_series_near)->Unit(benchmark::kMicrosecond)->Repetitions(9)->DisplayAggregatesOnly();
BENCHMARK(million_series_far)->Unit(benchmark::kMicrosecond)->Repetitions(9)->DisplayAggregatesOnly();
BENCHMARK(endless_series_far)->Unit(benchmark::kMicrosecond)->Repetitions(9)->DisplayAggregatesOnly();

int main(int argc, char **argv)
{
    quorv::bench::addTimeRatio("calendar_week_query_50000_vs_2000", "week_of_50000_stored", "week_of_2000_stored", 1.2);
    // A series that walked from its start to a week 273 years on would take about 100,000 times as
    // long; what remains is the fixed cost of the jump and of local time so far ahead, a tenth or
    // two of a query of seven occurrences.
    quorv::bench::addTimeRatio("calendar_million_series_far_vs_near", "million_series_far", "million_series_near", 1.5);
    quorv::bench::addTimeRatio("calendar_endless_series_far_vs_near", "endless_series_far", "million_series_near", 1.5);
    return quorv::bench::benchmarkMain(argc, argv);
}
