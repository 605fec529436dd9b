#pragma once

#include <QCoreApplication>

#include <functional>
#include <memory>
#include <string>

namespace quorv::bench {

// What a benchmark executable is judged by. After its benchmarks ran it prints one line per figure,
//     BENCH <name> <measured> <= <limit> ok
// with ">=" where a bigger number is better and FAIL in place of ok when the limit is missed.
// A figure takes the median over the repetitions of its benchmarks and is judged as printed, to
// two decimals.

enum class Better { Lower, Higher };

// The real time per iteration of measured divided by that of baseline, both run in this process.
void addTimeRatio(const std::string &name, const std::string &measured, const std::string &baseline, double limit);
// A counter that a benchmark sets (state.counters[counter]).
void addCounter(const std::string &name, const std::string &benchmark, const std::string &counter, double limit,
                Better better = Better::Lower);

// Work that needs a process of its own, such as measuring peak memory: the executable started as
// "<executable> --quorv-probe=<name> <argument>" runs it and prints the number it returns.
void addProbe(const std::string &name, std::function<double(const std::string &argument)> probe);
// Starts this executable again as the probe and returns its number; NaN if it failed (told on stderr).
double runProbe(const std::string &name, const std::string &argument);

// Runs after the benchmarks, while the QCoreApplication still exists: closes what they kept open.
void atFinish(std::function<void()> cleanup);

// Makes the application object a benchmark runs in; a QCoreApplication when none is given.
using ApplicationFactory = std::function<std::unique_ptr<QCoreApplication>(int &argc, char **argv)>;

// main() of a benchmark executable: creates the application object, runs a probe when asked to and
// otherwise the benchmarks (repetitions interleaved at random unless the command line says
// otherwise), then prints the BENCH lines. Returns 0 when every figure met its limit.
int benchmarkMain(int argc, char **argv, const ApplicationFactory &makeApplication = {});

// The peak resident memory of this process so far (VmHWM), in bytes; 0 where it cannot be read.
double peakResidentBytes();

} // namespace quorv::bench
