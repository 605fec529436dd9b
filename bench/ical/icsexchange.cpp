// Importing and exporting 10,000 meetings as iCalendar: the time against libical alone doing the
// parsing (or building and serialising) of the same events, and the peak memory of each in a
// process of its own. Importing the same file again with update, into a database that holds its
// meetings, against the plain import into an empty one.

#include "support/benchmain.h"

#include "db/schemaversion.h"
#include "meetings/calendarexport.h"
#include "meetings/calendarimport.h"
#include "platform/data/connection.h"
#include "platform/ical/calendarwriter.h"

#include <benchmark/benchmark.h>
#include <libical/ical.h>

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <vector>
#include <algorithm>
#include <functional>
#include <numeric>

namespace {

using namespace quorv;
using Clock = std::chrono::steady_clock;

// Every import, update and export checks its count against this number; any other count fails the
// run.
constexpr int eventCount = 10000;

// Every tenth event recurs, every fifth has a reminder; all are in the local zone (Europe/Berlin
// under bench/run's TZ, or whatever the machine's zone is).
std::vector<ical::CalendarEvent> generatedEvents()
{
    // A fixed seed, so the random quarter-hour offsets and durations, and with them the file, are
    // the same on every run.
    QRandomGenerator random(20261214);
    // Subjects and rooms mix Latin, Cyrillic and accented text, and one summary is long, so both
    // sides handle multi-byte UTF-8 and lines of different lengths.
    const QStringList subjects = {QStringLiteral("Budget review"), QStringLiteral("Планёрка отдела продаж"),
                                  QStringLiteral("Projektbesprechung Neubau"), QStringLiteral("Comité de direction"),
                                  QStringLiteral("Supplier call about the delivery dates for the second quarter")};
    const QStringList rooms = {QStringLiteral("Blue room"), QStringLiteral("Зал «Байкал»"), QStringLiteral("Raum 4.12"),
                               QStringLiteral("Salle Lumière")};
    std::vector<ical::CalendarEvent> events;
    events.reserve(eventCount);
    const QDateTime first(QDate(2020, 1, 6), QTime(8, 0));
    for (int i = 0; i < eventCount; ++i) {
        ical::CalendarEvent event;
        event.summary = subjects.at(i % subjects.size()) + QStringLiteral(" #%1").arg(i);
        event.description = QStringLiteral("1. Results of the last period, figures and comments\n2. Plans, risks; open points\n"
                                           "3. Any other business (meeting %1)").arg(i);
        event.location = QStringLiteral("Building %1, floor %2").arg(i % 7).arg(i % 5);
        // Four events a day, starting i / 4 days after the first Monday, at 08:00 plus 2 hours for
        // each step of i % 4 plus 0 to 45 minutes. For i = 6: one day on (7 January), 08:00 + 4 h
        // = 12:00, then a random quarter.
        event.start = first.addDays(i / 4).addSecs(3600 * (i % 4 * 2) + 60 * int(random.bounded(4)) * 15);
        // Lasts 30, 60, 90 or 120 minutes.
        event.end = event.start.addSecs(60 * (30 + 30 * int(random.bounded(4))));
        if (i % 10 == 0) {
            // Every event with i % 10 == 0 recurs on Mondays and Wednesdays, 4 to 23 times: i = 30
            // gives COUNT = 4 + 10 = 14.
            event.recurrenceRule = QStringLiteral("FREQ=WEEKLY;COUNT=%1;BYDAY=MO,WE").arg(4 + i % 20);
            // Each recurring event excludes the date one week after its start.
            event.exceptionDates = {event.start.addDays(7)};
        }
        // i % 5 == 1 never falls on a recurring event (those have i % 5 == 0), so no event gets
        // both a recurrence and a reminder.
        if (i % 5 == 1)
            event.alarmMinutesBeforeStart = 15;
        // The busy status cycles through four values and the label through 0 to 9.
        event.busyStatus = ical::BusyStatus(i % 4);
        event.label = i % 10;
        event.resources = {rooms.at(i % rooms.size())};
        events.push_back(std::move(event));
    }
    return events;
}

struct ExchangeSetup
{
    QTemporaryDir folder;
    std::vector<ical::CalendarEvent> events;
    QString icsPath;     // the 10,000 events as a file
    QString meetingsPath; // a database holding them as meetings
    // Counts the fresh databases handed out, so each import gets a file name of its own:
    // import-0.db, import-1.db and so on.
    int nextDatabase = 0;
    // Empty when the setup succeeded; every benchmark checks it first and skips with this text
    // otherwise.
    std::string error;

    QString freshDatabasePath() { return folder.filePath(QStringLiteral("import-%1.db").arg(nextDatabase++)); }
};

// Opens the file as a meeting database, creating it if it does not exist; the error text is
// written only on failure.
bool openDatabase(data::Connection &connection, const QString &path, std::string *error)
{
    QString why;
    if (db::openMeetingDatabase(connection, data::ConnectionTarget::sqliteFile(path), data::Connection::OpenMode::CreateIfMissing,
                                &why))
        return true;
    *error = why.toStdString();
    return false;
}

// The setup is built on first use and kept behind a pointer that is never destroyed as a static;
// each return path hands the setup back, even a failed one with its error set, so later benchmarks
// skip at once instead of building it again.
ExchangeSetup &setup()
{
    static ExchangeSetup *s = [] {
        auto *setup = new ExchangeSetup;
        setup->events = generatedEvents();
        setup->icsPath = setup->folder.filePath(QStringLiteral("meetings.ics"));
        ical::CalendarWriter writer(QStringLiteral("-//Quorv//Benchmark//EN"));
        bool written = writer.open(setup->icsPath);
        for (const ical::CalendarEvent &event : setup->events)
            written = written && writer.write(event);
        // The commit is attempted only if every event was written, since `written` stays false
        // after the first failure.
        if (!written || !writer.commit()) {
            setup->error = writer.errorString().toStdString();
            return setup;
        }
        setup->meetingsPath = setup->folder.filePath(QStringLiteral("meetings.db"));
        data::Connection connection;
        if (!openDatabase(connection, setup->meetingsPath, &setup->error))
            return setup;
        QString why;
        // The meeting database is made by importing the generated file itself, so the update and
        // export runs see exactly the events in the file.
        const auto imported = meetings::importCalendar(connection, setup->icsPath, meetings::ImportMode::Add, {}, &why);
        if (!imported || imported->meetings != eventCount)
            setup->error = "the generated file does not import: " + why.toStdString();
        // The setup is deleted through the finish hook, which removes its temporary folder and
        // every file in it.
        bench::atFinish([setup] { delete setup; });
        return setup;
    }();
    return *s;
}

// The texts as libical takes them, prepared outside the measurement.
struct Plain
{
    QByteArray summary, description, location, rule, room;
    icaltimetype start, end, exception;
    // Minutes before the start, or -1 for an event with no reminder; the export baseline adds a
    // VALARM only when it is 0 or more.
    int alarm;
    // Index into the export baseline's table of four busy names; an event without a status counts
    // as Busy.
    int busy;
    int label;
};

std::vector<Plain> plainEvents(const ExchangeSetup &s)
{
    std::vector<Plain> plain;
    // Copies only the date and wall-clock fields into an otherwise null icaltimetype, so the time
    // carries no zone; the export baseline attaches a TZID parameter to it.
    auto wall = [](const QDateTime &t) {
        icaltimetype r = icaltime_null_time();
        r.year = t.date().year();
        r.month = t.date().month();
        r.day = t.date().day();
        r.hour = t.time().hour();
        r.minute = t.time().minute();
        r.second = t.time().second();
        return r;
    };
    for (const ical::CalendarEvent &e : s.events)
        plain.push_back({e.summary.toUtf8(), e.description.toUtf8(), e.location.toUtf8(), e.recurrenceRule.toUtf8(),
                         e.resources.value(0).toUtf8(), wall(e.start), wall(e.end),
                         e.exceptionDates.isEmpty() ? icaltime_null_time() : wall(e.exceptionDates.first()),
                         e.alarmMinutesBeforeStart.value_or(-1), int(e.busyStatus.value_or(ical::BusyStatus::Busy)),
                         e.label.value_or(0)});
    return plain;
}

// One timed run of each side, in seconds; NaN with the reason in *failure when it fails.
double importOnce(ExchangeSetup &s, std::string *failure)
{
    // A new, empty database each time; creating it is not part of the import.
    const QString path = s.freshDatabasePath();
    data::Connection connection;
    std::string error;
    if (!openDatabase(connection, path, &error)) {
        *failure = error.c_str();
        return std::nan("");
    }
    QString why;
    // Only importCalendar lies between the two clock readings; opening the database and deleting
    // it afterwards are not timed.
    const auto start = Clock::now();
    const auto imported = meetings::importCalendar(connection, s.icsPath, meetings::ImportMode::Add, {}, &why);
    const auto finish = Clock::now();
    if (!imported || imported->meetings != eventCount) {
        *failure = qPrintable(why);
        return std::nan("");
    }
    const double seconds = std::chrono::duration<double>(finish - start).count();
    // The connection is closed before its files are removed; the -wal and -shm names cover the log
    // and shared-memory files SQLite may leave beside the database.
    connection.close();
    QFile::remove(path);
    QFile::remove(path + QStringLiteral("-wal"));
    QFile::remove(path + QStringLiteral("-shm"));
    return seconds;
}

// The file imported again with update into a database that already holds its meetings: every
// event finds its meeting by UID and rewrites it. The rows stay the same, so the database serves
// every run.
double updateOnce(ExchangeSetup &s, const QString &path, std::string *failure)
{
    data::Connection connection;
    std::string error;
    if (!openDatabase(connection, path, &error)) {
        *failure = error.c_str();
        return std::nan("");
    }
    QString why;
    const auto start = Clock::now();
    const auto imported = meetings::importCalendar(connection, s.icsPath, meetings::ImportMode::Update, {}, &why);
    const auto finish = Clock::now();
    // The run counts only if every event updated an existing meeting and none was added as new.
    if (!imported || imported->updated != eventCount || imported->meetings != 0) {
        *failure = imported ? "the update does not find every meeting" : qPrintable(why);
        return std::nan("");
    }
    return std::chrono::duration<double>(finish - start).count();
}

// libical reads the whole file and every property of every VEVENT is looked at.
double importBaselineOnce(ExchangeSetup &s, std::string *failure)
{
    // The clock starts before the file is opened, so reading the file is timed here just as it is
    // inside importCalendar.
    const auto start = Clock::now();
    QFile file(s.icsPath);
    if (!file.open(QIODevice::ReadOnly)) {
        *failure = "cannot read the generated file";
        return std::nan("");
    }
    const QByteArray text = file.readAll();
    icalcomponent *calendar = icalparser_parse_string(text.constData());
    int events = 0;
    qint64 properties = 0;
    for (icalcomponent *event = icalcomponent_get_first_component(calendar, ICAL_VEVENT_COMPONENT); event;
         event = icalcomponent_get_next_component(calendar, ICAL_VEVENT_COMPONENT)) {
        ++events;
        for (icalproperty *p = icalcomponent_get_first_property(event, ICAL_ANY_PROPERTY); p;
             p = icalcomponent_get_next_property(event, ICAL_ANY_PROPERTY)) {
            // Each property's value is passed to DoNotOptimize so the walk over the properties is
            // not optimised away.
            benchmark::DoNotOptimize(icalproperty_get_value(p));
            ++properties;
        }
    }
    icalcomponent_free(calendar);
    const auto finish = Clock::now();
    // The count is checked after the clock has stopped, so the check costs nothing in the figure.
    if (events != eventCount) {
        *failure = "libical does not find every event";
        return std::nan("");
    }
    benchmark::DoNotOptimize(properties);
    const double seconds = std::chrono::duration<double>(finish - start).count();
    return seconds;
}

// Writes to the same path on every run, overwriting the previous export.
double exportOnce(data::Connection &connection, const QString &path, std::string *failure)
{
    QString why;
    const auto start = Clock::now();
    const auto exported = meetings::exportCalendar(connection, path, {}, &why);
    const auto finish = Clock::now();
    if (!exported || exported->events != eventCount) {
        *failure = qPrintable(why);
        return std::nan("");
    }
    const double seconds = std::chrono::duration<double>(finish - start).count();
    return seconds;
}

// libical builds the same 10,000 VEVENTs from memory and serialises the calendar.
double exportBaselineOnce(const std::vector<Plain> &plain, std::string * /*failure: building in memory does not fail*/)
{
    // e.busy comes from i % 4 through the busy status, so it stays within the four entries.
    static const char *const busy[] = {"FREE", "TENTATIVE", "BUSY", "OOF"};
    const auto start = Clock::now();
    icalcomponent *calendar = icalcomponent_new(ICAL_VCALENDAR_COMPONENT);
    icalcomponent_add_property(calendar, icalproperty_new_version("2.0"));
    icalcomponent_add_property(calendar, icalproperty_new_prodid("-//Baseline//EN"));
    // One DTSTAMP, taken once, serves every event.
    const icaltimetype stamp = icaltime_current_time_with_zone(icaltimezone_get_utc_timezone());
    int n = 0;
    for (const Plain &e : plain) {
        icalcomponent *event = icalcomponent_new(ICAL_VEVENT_COMPONENT);
        // UIDs run 1@baseline to 10000@baseline in the order of the events.
        const QByteArray uid = QByteArray::number(++n) + "@baseline";
        icalcomponent_add_property(event, icalproperty_new_uid(uid.constData()));
        icalcomponent_add_property(event, icalproperty_new_dtstamp(stamp));
        icalproperty *dtstart = icalproperty_new_dtstart(e.start);
        icalproperty_add_parameter(dtstart, icalparameter_new_tzid("Europe/Berlin"));
        icalcomponent_add_property(event, dtstart);
        icalproperty *dtend = icalproperty_new_dtend(e.end);
        icalproperty_add_parameter(dtend, icalparameter_new_tzid("Europe/Berlin"));
        icalcomponent_add_property(event, dtend);
        icalcomponent_add_property(event, icalproperty_new_summary(e.summary.constData()));
        icalcomponent_add_property(event, icalproperty_new_description(e.description.constData()));
        icalcomponent_add_property(event, icalproperty_new_location(e.location.constData()));
        // Only recurring events carry a rule, and only they get an EXDATE.
        if (!e.rule.isEmpty()) {
            icalcomponent_add_property(event, icalproperty_new_rrule(icalrecurrencetype_from_string(e.rule.constData())));
            icalproperty *exdate = icalproperty_new_exdate(e.exception);
            icalproperty_add_parameter(exdate, icalparameter_new_tzid("Europe/Berlin"));
            icalcomponent_add_property(event, exdate);
        }
        icalproperty *status = icalproperty_new_x(busy[e.busy]);
        icalproperty_set_x_name(status, "X-MICROSOFT-CDO-BUSYSTATUS");
        icalcomponent_add_property(event, status);
        icalproperty *label = icalproperty_new_x(QByteArray::number(e.label).constData());
        icalproperty_set_x_name(label, "X-QUORV-LABEL");
        icalcomponent_add_property(event, label);
        icalcomponent_add_property(event, icalproperty_new_resources(e.room.constData()));
        if (e.alarm >= 0) {
            icalcomponent *alarm = icalcomponent_new(ICAL_VALARM_COMPONENT);
            icalcomponent_add_property(alarm, icalproperty_new_action(ICAL_ACTION_DISPLAY));
            icaltriggertype trigger;
            trigger.time = icaltime_null_time();
            // The trigger is a negative duration: a reminder 15 minutes ahead gives -900 seconds.
            trigger.duration = icaldurationtype_from_int(-60 * e.alarm);
            icalcomponent_add_property(alarm, icalproperty_new_trigger(trigger));
            icalcomponent_add_property(alarm, icalproperty_new_description(e.summary.constData()));
            icalcomponent_add_component(event, alarm);
        }
        icalcomponent_add_component(calendar, event);
    }
    // The _r variant returns a buffer the caller owns, which is why it is released with
    // icalmemory_free_buffer; serialising is inside the timed span.
    char *text = icalcomponent_as_ical_string_r(calendar);
    benchmark::DoNotOptimize(text);
    icalmemory_free_buffer(text);
    icalcomponent_free(calendar);
    const auto finish = Clock::now();
    const double seconds = std::chrono::duration<double>(finish - start).count();
    return seconds;
}

// Takes its argument by value, so sorting leaves the caller's list alone. For an even count it
// returns the upper middle value (four values give index 2), and NaN for none.
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? std::nan("") : values[values.size() / 2];
}

// The two sides run in turns, each pair back to back, so that a slow spell of this shared
// machine weighs on both alike; the figure is the median of the pairs' ratios.
void measurePairs(benchmark::State &state, const std::function<double(std::string *)> &ours,
                  const std::function<double(std::string *)> &baseline)
{
    // QUORV_BENCH_PAIRS=1 makes a run short enough for a profiler.
    const int pairs = qEnvironmentVariableIntValue("QUORV_BENCH_PAIRS") > 0 ? qEnvironmentVariableIntValue("QUORV_BENCH_PAIRS") : 15;
    // One benchmark iteration holds every pair; the benchmarks are registered with one iteration
    // each.
    for (auto _ : state) {
        std::vector<double> ratios, oursSeconds, baselineSeconds;
        for (int pair = 0; pair < pairs; ++pair) {
            std::string failure;
            double mine = 0, theirs = 0;
            // Even pairs run the baseline first and odd pairs run ours first, so neither side
            // always runs second. When the first side fails, the second is not run and its NaN is
            // passed on.
            if (pair % 2 == 0) {
                theirs = baseline(&failure);
                mine = std::isnan(theirs) ? theirs : ours(&failure);
            } else {
                mine = ours(&failure);
                theirs = std::isnan(mine) ? mine : baseline(&failure);
            }
            if (std::isnan(mine) || std::isnan(theirs)) {
                state.SkipWithError(failure.c_str());
                return;
            }
            // A ratio above 1 means ours is slower: 0.30 s against 0.20 s gives 1.5.
            ratios.push_back(mine / theirs);
            oursSeconds.push_back(mine);
            baselineSeconds.push_back(theirs);
        }
        // With UseManualTime the reported time is the sum of our side's seconds over all pairs;
        // the counters give the medians.
        state.SetIterationTime(std::accumulate(oursSeconds.begin(), oursSeconds.end(), 0.0));
        state.counters["ratio"] = median(ratios);
        state.counters["ours_ms"] = 1000 * median(oursSeconds);
        state.counters["baseline_ms"] = 1000 * median(baselineSeconds);
    }
}

void ics_import(benchmark::State &state)
{
    ExchangeSetup &s = setup();
    if (!s.error.empty()) {
        state.SkipWithError(s.error.c_str());
        return;
    }
    measurePairs(state, [&s](std::string *failure) { return importOnce(s, failure); },
                 [&s](std::string *failure) { return importBaselineOnce(s, failure); });
}

void ics_update(benchmark::State &state)
{
    ExchangeSetup &s = setup();
    if (!s.error.empty()) {
        state.SkipWithError(s.error.c_str());
        return;
    }
    // A copy: the export's database stays as the setup made it.
    const QString path = s.folder.filePath(QStringLiteral("update.db"));
    // Copied only if not already there; later runs reuse the copy, since an update leaves its rows
    // as they were.
    if (!QFile::exists(path) && !QFile::copy(s.meetingsPath, path)) {
        state.SkipWithError("cannot copy the database of the meetings");
        return;
    }
    // The baseline here is the plain import into an empty database, so the ratio compares the
    // update with it.
    measurePairs(state, [&](std::string *failure) { return updateOnce(s, path, failure); },
                 [&s](std::string *failure) { return importOnce(s, failure); });
}

void ics_export(benchmark::State &state)
{
    ExchangeSetup &s = setup();
    if (!s.error.empty()) {
        state.SkipWithError(s.error.c_str());
        return;
    }
    // One connection serves every export run, each reading the same meetings database.
    data::Connection connection;
    std::string error;
    if (!openDatabase(connection, s.meetingsPath, &error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    const QString path = s.folder.filePath(QStringLiteral("exported.ics"));
    // The libical inputs are prepared before any timing starts.
    const std::vector<Plain> plain = plainEvents(s);
    measurePairs(state, [&](std::string *failure) { return exportOnce(connection, path, failure); },
                 [&](std::string *failure) { return exportBaselineOnce(plain, failure); });
}


// Run in a process of their own: what a fresh program holds at its peak.
double probeImport(const std::string &icsPath)
{
    // Runs in a child process: imports into a database in its own temporary folder and returns the
    // peak resident size in bytes, or NaN after printing the reason.
    QTemporaryDir folder;
    data::Connection connection;
    std::string error;
    if (!openDatabase(connection, folder.filePath(QStringLiteral("probe.db")), &error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return std::nan("");
    }
    QString why;
    if (!meetings::importCalendar(connection, QString::fromStdString(icsPath), meetings::ImportMode::Add, {}, &why)) {
        std::fprintf(stderr, "%s\n", qPrintable(why));
        return std::nan("");
    }
    return bench::peakResidentBytes();
}

// Like probeImport, but exports the parent's meeting database to a file in a temporary folder.
double probeExport(const std::string &databasePath)
{
    QTemporaryDir folder;
    data::Connection connection;
    std::string error;
    if (!openDatabase(connection, QString::fromStdString(databasePath), &error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return std::nan("");
    }
    QString why;
    if (!meetings::exportCalendar(connection, folder.filePath(QStringLiteral("probe.ics")), {}, &why)) {
        std::fprintf(stderr, "%s\n", qPrintable(why));
        return std::nan("");
    }
    return bench::peakResidentBytes();
}

// Runs the named probe in a new process on each iteration and reports its peak in MiB; NaN,
// infinity or a size of 0 or less counts as a failed probe.
void measureProbe(benchmark::State &state, const char *probe, const QString &argument)
{
    for (auto _ : state) {
        const double peak = bench::runProbe(probe, argument.toStdString());
        if (!std::isfinite(peak) || peak <= 0) {
            state.SkipWithError("the probe process failed");
            break;
        }
        state.counters["peak_MB"] = peak / (1024.0 * 1024.0);
    }
}

void ics_import_memory(benchmark::State &state)
{
    ExchangeSetup &s = setup();
    if (!s.error.empty()) {
        state.SkipWithError(s.error.c_str());
        return;
    }
    measureProbe(state, "ics_import", s.icsPath);
}

void ics_export_memory(benchmark::State &state)
{
    ExchangeSetup &s = setup();
    if (!s.error.empty()) {
        state.SkipWithError(s.error.c_str());
        return;
    }
    measureProbe(state, "ics_export", s.meetingsPath);
}

} // namespace

// The three timed benchmarks run once, as each iteration already runs 15 pairs or the count set in
// QUORV_BENCH_PAIRS.
BENCHMARK(ics_import)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(ics_update)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(ics_export)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
// Three repetitions, each starting a fresh probe process, timed in real time because the work
// happens outside this process.
BENCHMARK(ics_import_memory)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->DisplayAggregatesOnly();
BENCHMARK(ics_export_memory)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->DisplayAggregatesOnly();

int main(int argc, char **argv)
{
    // The probes are registered by the names that measureProbe passes to runProbe.
    bench::addProbe("ics_import", probeImport);
    bench::addProbe("ics_export", probeExport);
    // Each ratio or peak is reported under a name with a limit: 1.5 for import and export, 2.0 for
    // the update against the plain import, 200 MiB for memory.
    bench::addCounter("ics_import", "ics_import", "ratio", 1.5);
    bench::addCounter("ics_update_vs_plain", "ics_update", "ratio", 2.0);
    bench::addCounter("ics_export", "ics_export", "ratio", 1.5);
    bench::addCounter("ics_import_memory_mb", "ics_import_memory", "peak_MB", 200);
    bench::addCounter("ics_export_memory_mb", "ics_export_memory", "peak_MB", 200);
    return bench::benchmarkMain(argc, argv);
}
