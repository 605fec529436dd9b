/*
 * Shared main for the benchmark programs: files register figures (a time ratio between two
 * benchmarks, or one counter of a benchmark), probes and cleanups before calling benchmarkMain. It
 * runs Google Benchmark with a reporter that keeps each benchmark's median, runs the cleanups,
 * then prints one BENCH line per figure and exits with 1 if any misses its limit. Started with the
 * probe option, the same executable instead runs one registered probe and prints its value;
 * runProbe uses this to measure in a fresh process.
 */
#include "benchmain.h"

#include "platform/data/localtimezone.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <limits>
#include <map>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace quorv::bench {

namespace {

// argv[1] starts with this prefix in a probe child; the rest is the probe name, and argv[2] is its
// argument.
constexpr const char *probeOption = "--quorv-probe=";

struct Figure
{
    std::string name;
    std::vector<std::string> benchmarks; // the measured one first
    std::string counter;                 // empty: a ratio of real times
    double limit = 0;
    // Lower: measured <= limit passes; otherwise measured >= limit passes.
    Better better = Better::Lower;
};

// Result keeps the median, or the single run, of one benchmark.
struct Result
{
    double realSeconds = 0; // per iteration
    std::map<std::string, double> counters;
    int repetitions = 0;
    // Once set, it stays set, so any failed run fails the benchmark's figures.
    std::string error;
};

// A function-local static, so registration from any file finds the container built.
std::vector<Figure> &figures()
{
    static std::vector<Figure> all;
    return all;
}

std::map<std::string, std::function<double(const std::string &)>> &probes()
{
    static std::map<std::string, std::function<double(const std::string &)>> all;
    return all;
}

std::vector<std::function<void()>> &cleanups()
{
    static std::vector<std::function<void()>> all;
    return all;
}

// The console output as usual, and the median of every benchmark kept for the figures.
class CollectingReporter : public benchmark::ConsoleReporter
{
public:
    // Tabular console output is used when stdout is not a terminal.
    CollectingReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_Defaults : OO_Tabular) {}

    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &run : runs) {
            // Keyed by function name, so all repetitions and aggregates of one benchmark land in
            // one Result.
            Result &result = results[run.run_name.function_name];
            if (run.error_occurred) {
                result.error = run.error_message;
                continue;
            }
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            const bool single = run.run_type == Run::RT_Iteration && run.repetitions <= 1;
            // Per-repetition runs of a repeated benchmark and the mean and stddev aggregates are
            // ignored.
            if (!median && !single)
                continue;
            // The time comes in the run's unit; dividing by the unit multiplier gives seconds,
            // e.g. 12.5 ms / 1000 = 0.0125 s.
            result.realSeconds = run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
            result.repetitions = int(run.repetitions);
            for (const auto &[name, counter] : run.counters)
                result.counters[name] = counter.value;
        }
        ConsoleReporter::ReportRuns(runs);
    }

    std::map<std::string, Result> results;
};

// Returns the shortest form with 1 to 5 decimals that reads back as the same double: 1.5 gives
// "1.5" and 2.0 gives "2.0". Otherwise it falls back to %g.
std::string formatLimit(double limit)
{
    for (int decimals = 1; decimals < 6; ++decimals) {
        char text[32];
        std::snprintf(text, sizeof text, "%.*f", decimals, limit);
        if (std::strtod(text, nullptr) == limit)
            return text;
    }
    char text[32];
    std::snprintf(text, sizeof text, "%g", limit);
    return text;
}

// Prints the BENCH lines; returns whether every figure met its limit.
bool report(const std::map<std::string, Result> &results, bool filtered)
{
    bool allMet = true;
    std::fflush(stdout);
    for (const Figure &figure : figures()) {
        double measured = std::numeric_limits<double>::quiet_NaN();
        std::string why;
        bool ran = true;
        std::vector<const Result *> found;
        // A missing benchmark makes the figure fail unless a filter is active, in which case its
        // line is left out.
        for (const std::string &benchmark : figure.benchmarks) {
            const auto it = results.find(benchmark);
            if (it == results.end()) {
                ran = false;
                why = benchmark + " did not run";
            } else if (!it->second.error.empty()) {
                why = benchmark + ": " + it->second.error;
            } else {
                found.push_back(&it->second);
            }
        }
        if (!ran && filtered)
            continue; // left out on purpose by --benchmark_filter
        if (found.size() == figure.benchmarks.size()) {
            if (figure.counter.empty()) {
                // Ratio of first to second, e.g. 0.030 s over 0.024 s gives 1.25, within a 1.5
                // limit.
                measured = found[0]->realSeconds / found[1]->realSeconds;
                std::printf("# %s: %.6g s against %.6g s per iteration (medians of %d and %d repetitions)\n",
                            figure.name.c_str(), found[0]->realSeconds, found[1]->realSeconds,
                            found[0]->repetitions, found[1]->repetitions);
            } else {
                const auto counter = found[0]->counters.find(figure.counter);
                if (counter == found[0]->counters.end())
                    why = figure.benchmarks[0] + " reported no counter " + figure.counter;
                else
                    measured = counter->second;
                std::printf("# %s:", figure.name.c_str());
                for (const auto &[name, value] : found[0]->counters)
                    std::printf(" %s=%.6g", name.c_str(), value);
                std::printf(" (medians of %d repetitions)\n", found[0]->repetitions);
            }
        }
        // Judged as shown, so that a line never reads "2.00 <= 2.0 FAIL".
        measured = std::round(measured * 100.0) / 100.0;
        const bool met = std::isfinite(measured)
                         && (figure.better == Better::Lower ? measured <= figure.limit : measured >= figure.limit);
        allMet = allMet && met;
        if (!why.empty())
            std::printf("# %s: %s\n", figure.name.c_str(), why.c_str());
        char shown[32];
        if (std::isfinite(measured))
            std::snprintf(shown, sizeof shown, "%.2f", measured);
        else
            std::snprintf(shown, sizeof shown, "n/a");
        std::printf("BENCH %s %s %s %s %s\n", figure.name.c_str(), shown,
                    figure.better == Better::Lower ? "<=" : ">=", formatLimit(figure.limit).c_str(),
                    met ? "ok" : "FAIL");
    }
    std::fflush(stdout);
    return allMet;
}

// Exits with 2 for an unknown probe, 1 for a non-finite value, 0 otherwise; the value is printed
// with 17 significant digits so the parent's strtod gets the same double back.
int runAsProbe(const std::string &name, const std::string &argument)
{
    const auto it = probes().find(name);
    if (it == probes().end()) {
        std::fprintf(stderr, "no probe %s\n", name.c_str());
        return 2;
    }
    const double value = it->second(argument);
    std::printf("%.17g\n", value);
    std::fflush(stdout);
    return std::isfinite(value) ? 0 : 1;
}

} // namespace

void addTimeRatio(const std::string &name, const std::string &measured, const std::string &baseline, double limit)
{
    // Always Lower: the measured time over the baseline time.
    figures().push_back({name, {measured, baseline}, {}, limit, Better::Lower});
}

void addCounter(const std::string &name, const std::string &benchmark, const std::string &counter, double limit,
                Better better)
{
    figures().push_back({name, {benchmark}, counter, limit, better});
}

void addProbe(const std::string &name, std::function<double(const std::string &)> probe)
{
    // Registering a name again replaces the earlier probe.
    probes()[name] = std::move(probe);
}

void atFinish(std::function<void()> cleanup)
{
    cleanups().push_back(std::move(cleanup));
}

// Forks, and the child execs this executable with the probe option and the argument, its stdout
// going into a pipe. The parent reads until end of file, waits for the child and parses the
// leading number. Returns NaN on a pipe or fork failure, an abnormal or nonzero exit, or output
// with no number.
double runProbe(const std::string &name, const std::string &argument)
{
    const double failed = std::numeric_limits<double>::quiet_NaN();
    int output[2];
    if (pipe(output) != 0) {
        std::fprintf(stderr, "probe %s: pipe: %s\n", name.c_str(), std::strerror(errno));
        return failed;
    }
    const std::string option = probeOption + name;
    const std::string self = QCoreApplication::applicationFilePath().toStdString();
    std::fflush(stdout);
    std::fflush(stderr);
    const pid_t child = fork();
    if (child < 0) {
        std::fprintf(stderr, "probe %s: fork: %s\n", name.c_str(), std::strerror(errno));
        close(output[0]);
        close(output[1]);
        return failed;
    }
    if (child == 0) {
        // A fresh program image: nothing of this process's memory is counted in the child.
        dup2(output[1], STDOUT_FILENO);
        close(output[0]);
        close(output[1]);
        execl(self.c_str(), self.c_str(), option.c_str(), argument.c_str(), static_cast<char *>(nullptr));
        std::fprintf(stderr, "probe %s: cannot start %s: %s\n", name.c_str(), self.c_str(), std::strerror(errno));
        // _exit skips exit handlers and the flushing of stdio buffers copied from the parent.
        _exit(127);
    }
    // The parent's write end must be closed, or read would never see end of file.
    close(output[1]);
    std::string text;
    char buffer[256];
    ssize_t got;
    // Retries when interrupted; stops at end of file or on any other error.
    while ((got = read(output[0], buffer, sizeof buffer)) > 0 || (got < 0 && errno == EINTR))
        if (got > 0)
            text.append(buffer, std::size_t(got));
    close(output[0]);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "probe %s failed (status %d): %s\n", name.c_str(), status, text.c_str());
        return failed;
    }
    char *end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    return end == text.c_str() ? failed : value;
}

// The VmHWM line is in kilobytes: "VmHWM:   123456 kB" gives 126418944 bytes. Returns 0 when the
// file or the line is missing.
double peakResidentBytes()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0) {
            std::istringstream fields(line.substr(6));
            double kilobytes = 0;
            fields >> kilobytes;
            return kilobytes * 1024.0;
        }
    }
    return 0;
}

int benchmarkMain(int argc, char **argv, const ApplicationFactory &makeApplication)
{
    // Used by both branches, so a probe runs with an application object alive as benchmarks do.
    auto application = [&] {
        return makeApplication ? makeApplication(argc, argv) : std::make_unique<QCoreApplication>(argc, argv);
    };
    // As the program itself starts: the measurements are of what users run.
    data::readLocalTimeZoneOnce();
    if (argc >= 2 && std::strncmp(argv[1], probeOption, std::strlen(probeOption)) == 0) {
        const std::string name = argv[1] + std::strlen(probeOption);
        const std::string argument = argc >= 3 ? argv[2] : "";
        const auto probeApplication = application();
        return runAsProbe(name, argument);
    }

    const auto benchApplication = application();
    // Repetitions of the measured code and its baseline alternate, so that a slow phase of the
    // machine does not fall on one of them only. A later option on the command line wins.
    static char interleave[] = "--benchmark_enable_random_interleaving=true";
    std::vector<char *> arguments{argv[0], interleave};
    for (int i = 1; i < argc; ++i)
        arguments.push_back(argv[i]);
    int count = int(arguments.size());
    // A null terminator after the counted entries, as argv has.
    arguments.push_back(nullptr);
    benchmark::Initialize(&count, arguments.data());
    if (benchmark::ReportUnrecognizedArguments(count, arguments.data()))
        return 2;
    const std::string filter = benchmark::GetBenchmarkFilter();
    // An empty filter, "." or "all" selects everything; any other filter means missing benchmarks
    // were left out on purpose.
    const bool filtered = !filter.empty() && filter != "." && filter != "all";

    CollectingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    // Cleanups run in registration order, after the library shuts down and before the figures
    // print.
    for (const auto &cleanup : cleanups())
        cleanup();
    return report(reporter.results, filtered) ? 0 : 1;
}

} // namespace quorv::bench
