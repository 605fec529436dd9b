// Start-up as a user sees it: the real quorv program started on a copy of the 50,000-meeting
// database (--database), offscreen, with a HOME and XDG folders of its own so that it starts with
// nothing stored, timed from the start of the process until its calendar has painted for the first
// time with the meetings loaded, which it logs when asked to (the category quorv.startup).

#include "support/benchmain.h"
#include "support/meetingdata.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <optional>
#include <string>

namespace {

using namespace quorv;

const QByteArray firstPaintLine = "quorv.startup: calendar painted\n";
// A start that takes this long has hung (a message box waiting on a database it cannot open).
constexpr int giveUpMilliseconds = 60000;

QProcessEnvironment cleanEnvironment(const QTemporaryDir &home)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("QUORV_DATABASE"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("HOME"), home.path());
    for (const char *name : {"CONFIG", "DATA", "CACHE", "STATE"}) {
        const QString folder = home.filePath(QString::fromLatin1(name).toLower());
        QDir().mkpath(folder);
        environment.insert(QStringLiteral("XDG_%1_HOME").arg(QLatin1String(name)), folder);
    }
    // The single-instance socket lives here: another quorv of this user must not answer it.
    const QString runtime = home.filePath(QStringLiteral("run"));
    QDir().mkpath(runtime);
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    environment.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("quorv.startup.info=true"));
    environment.insert(QStringLiteral("QT_MESSAGE_PATTERN"), QStringLiteral("%{category}: %{message}"));
    return environment;
}

// Starts the program and returns the seconds until its first painted calendar; ends it afterwards.
std::optional<double> startToFirstPaint(const QString &database, std::string *why)
{
    QTemporaryDir home;
    if (!home.isValid()) {
        *why = "no temporary folder: " + home.errorString().toStdString();
        return std::nullopt;
    }
    QProcess program;
    program.setProcessEnvironment(cleanEnvironment(home));
    program.setReadChannel(QProcess::StandardError);
    QByteArray told;
    std::optional<double> seconds;
    QElapsedTimer timer;
    timer.start();
    program.start(QStringLiteral(QUORV_PROGRAM), {QStringLiteral("--database"), database});
    while (!seconds && timer.elapsed() < giveUpMilliseconds) {
        if (!program.waitForReadyRead(int(giveUpMilliseconds - timer.elapsed())))
            break;
        told += program.readAllStandardError();
        if (told.startsWith(firstPaintLine) || told.contains(QByteArray('\n' + firstPaintLine)))
            seconds = double(timer.nsecsElapsed()) / 1e9;
    }
    if (!seconds) {
        told += program.readAllStandardError();
        const QByteArray said = told.isEmpty() ? program.errorString().toUtf8() : told.right(400);
        *why = (program.state() == QProcess::NotRunning ? "quorv ended before it painted its calendar: "
                                                        : "quorv painted no calendar within 60 s: ")
               + said.toStdString();
    }
    // Ended as a logout would end it, and killed if it does not end.
    program.terminate();
    if (!program.waitForFinished(10000)) {
        program.kill();
        program.waitForFinished();
    }
    return seconds;
}

void startup_to_first_paint(benchmark::State &state)
{
    static const QString database = bench::writableMeetingDatabase(QStringLiteral("startup"));
    double milliseconds = 0;
    for (auto _ : state) {
        std::string why;
        const std::optional<double> seconds = startToFirstPaint(database, &why);
        if (!seconds) {
            state.SkipWithError(why.c_str());
            break;
        }
        state.SetIterationTime(*seconds);
        milliseconds = *seconds * 1000.0;
    }
    state.counters["ms"] = milliseconds;
}

} // namespace

BENCHMARK(startup_to_first_paint)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(7)
    ->DisplayAggregatesOnly();

int main(int argc, char **argv)
{
    bench::addCounter("startup_to_first_paint_ms", "startup_to_first_paint", "ms", 1500);
    return bench::benchmarkMain(argc, argv);
}
