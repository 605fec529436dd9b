// The minutes document of a meeting with 50 participants and 200 assignments, as .docx and as PDF,
// against python-docx filling the same template from the same database (bench/docx/fill_minutes.py),
// and the peak memory of a fresh process that writes it.
#include "support/benchmain.h"

#include "db/schemaversion.h"
#include "export/exporttowordtemplate.h"
#include "export/minutestemplate.h"
#include "platform/data/connection.h"

#include <QDir>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>

using namespace quorv;

namespace {

constexpr int participantCount = 50;
constexpr int assignmentCount = 200;

// Builds the minutes text stored in the meeting row: 30 paragraphs, each with a bold run, so the
// export has formatted HTML to convert and not only plain fields.
QString minutesHtml()
{
    QString html = QStringLiteral("<html><body>");
    for (int i = 0; i < 30; ++i)
        html += QStringLiteral("<p>Item %1: the team discussed the <b>quarterly figures</b> and agreed on next steps.</p>").arg(i + 1);
    return html + QStringLiteral("</body></html>");
}

// A meeting database of its own in a temporary folder, made once per process.
struct BenchData
{
    // Holds the database and every output file of the run; as a function-local static it lives
    // until the process ends, and the QTemporaryDir then removes the folder with its files.
    QTemporaryDir folder;
    QString database;
    // Stays 0 until the database has been created or adopted; writeMinutes and the python script
    // both receive it.
    int meetingId = 0;
};

// The first call decides the data for the whole process: with a path it adopts that file,
// otherwise it creates and fills a new database. Later calls return the same data and ignore the
// argument, because the database path is no longer empty.
BenchData &benchData(const QString &existing = {})
{
    static BenchData data;
    if (!data.database.isEmpty())
        return data;
    if (!existing.isEmpty()) { // a probe uses the file its parent made
        data.database = existing;
        // The meeting id is taken as 1 rather than read back from the file, so the probe matches
        // its parent only while the parent's single meeting row has ID 1.
        data.meetingId = 1;
        return data;
    }
    data.database = data.folder.filePath(QStringLiteral("minutes.db"));
    data::Connection connection;
    QString error;
    const auto target = data::ConnectionTarget::parse(data.database, &error);
    // qFatal ends the process: no benchmark can run without this database.
    if (!target || !db::openMeetingDatabase(connection, *target, data::Connection::OpenMode::CreateIfMissing, &error))
        qFatal("cannot create the benchmark database: %s", qPrintable(error));
    connection.exec(QStringLiteral("INSERT INTO MEETING (MEET_SUBJECT, MEET_ADRESS, START, FINISH, MEET_DESCR, MEET_MOM) VALUES (?, ?, ?, ?, ?, ?)"),
                    {QStringLiteral("Quarterly planning"), QStringLiteral("Room 4"), QStringLiteral("2026-12-14 10:00:00"),
                     QStringLiteral("2026-12-14 12:00:00"), QStringLiteral("1. Figures\n2. Hiring\n3. Budget"), minutesHtml()});
    // The database is new and holds this one meeting, so max(ID) is the row just inserted.
    data.meetingId = connection.scalar(QStringLiteral("SELECT max(ID) FROM MEETING")).toInt();
    // One transaction around the 250 inserts, so they are committed together.
    connection.beginTransaction();
    for (int i = 0; i < participantCount; ++i)
        connection.exec(QStringLiteral("INSERT INTO PARTICIPANT (FIO, JOB_TITLE, COMPANY, MEETING_ID) VALUES (?, ?, ?, ?)"),
                        {QStringLiteral("Participant Nummer %1").arg(i + 1), QStringLiteral("Engineer"), QStringLiteral("ACME Ltd."),
                         data.meetingId});
    // The assignments assume the participant IDs run on without gaps from this one: assignment i
    // goes to firstParticipant + i % 50, so i = 123 goes to firstParticipant + 23 and each
    // participant gets 200 / 50 = 4 assignments; DONE alternates 0 and 1 with i % 2.
    const int firstParticipant = connection.scalar(QStringLiteral("SELECT min(ID) FROM PARTICIPANT")).toInt();
    for (int i = 0; i < assignmentCount; ++i)
        connection.exec(QStringLiteral("INSERT INTO ASSIGNMENT (ASSIGNMENT, DONE, MEETING_ID, PARTICIPANT_ID, TERM_DATE, NOTE) VALUES (?, ?, ?, ?, ?, ?)"),
                        {QStringLiteral("Prepare the figures for region %1 and send them round").arg(i + 1), i % 2, data.meetingId,
                         firstParticipant + i % participantCount, QStringLiteral("2027-01-15 00:00:00"), QStringLiteral("before the next meeting")});
    connection.commitTransaction();
    return data;
}

// Opens a connection of its own on every call, so opening the database is part of each timed
// write, as it would be in the python script. Returns false after printing the reason.
bool writeMinutes(const BenchData &data, const QString &target)
{
    data::Connection connection;
    QString error;
    const auto connectionTarget = data::ConnectionTarget::parse(data.database, &error);
    if (!connectionTarget || !connection.open(*connectionTarget)) {
        std::fprintf(stderr, "cannot open %s\n", qPrintable(data.database));
        return false;
    }
    exporting::MinutesExportOptions options;
    options.language = QStringLiteral("EN");
    // The same compile-time folder from which the python baseline below is given its template, so
    // both sides fill the same file.
    options.programFolder = QStringLiteral(QUORV_PROGRAM_DIR);
    if (!exporting::ExportToWordTemplate(connection, data.meetingId, target, options, &error)) {
        std::fprintf(stderr, "minutes: %s\n", qPrintable(error));
        return false;
    }
    return true;
}

double pythonSeconds(const BenchData &data)
{
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral(QUORV_FILL_SCRIPT), data.database, QString::number(data.meetingId),
                  exporting::MinutesTemplate::installedPath(QStringLiteral("EN"), QStringLiteral(QUORV_PROGRAM_DIR)),
                  data.folder.filePath(QStringLiteral("python.docx")), QStringLiteral("5")});
    // 600000 ms is ten minutes; a script still running then counts as failed.
    if (!python.waitForFinished(600000) || python.exitCode() != 0) {
        std::fprintf(stderr, "python-docx baseline failed: %s\n", python.readAllStandardError().constData());
        return 0;
    }
    return python.readAllStandardOutput().trimmed().toDouble();
}

// Writes the minutes to a file of the given suffix each iteration, against the python-docx baseline.
void measureMinutes(benchmark::State &state, const QString &suffix, const std::string &speedupCounter)
{
    const BenchData &data = benchData();
    // Runs once for each call of this function, so every repetition times the baseline afresh
    // before its own iterations begin.
    const double python = pythonSeconds(data);
    if (python <= 0) {
        state.SkipWithError("the python-docx baseline did not run");
        return;
    }
    // The same target file is overwritten on every iteration.
    const QString target = data.folder.filePath(QStringLiteral("quorv.") + suffix);
    double total = 0;
    for (auto _ : state) {
        const auto began = std::chrono::steady_clock::now();
        if (!writeMinutes(data, target)) {
            state.SkipWithError("the minutes were not written");
            return;
        }
        // Only writeMinutes is timed here, with steady_clock; `total` adds up the seconds of all
        // iterations.
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    }
    const double ours = total / double(state.iterations());
    state.counters["quorv_ms"] = ours * 1000;
    state.counters["python_ms"] = python * 1000;
    // The speedup is the baseline's time over ours: python 2.0 s against 0.1 s per write gives 20.
    state.counters[speedupCounter] = python / ours;
}

void BM_minutes_docx(benchmark::State &state)
{
    measureMinutes(state, QStringLiteral("docx"), "speedup");
}
// 20 writes in each of 5 repetitions, and one python run per repetition.
BENCHMARK(BM_minutes_docx)->Iterations(20)->Repetitions(5)->Unit(benchmark::kMillisecond);

// The same minutes as a PDF (the template filled, laid out and printed), against the same baseline.
void BM_minutes_pdf(benchmark::State &state)
{
    measureMinutes(state, QStringLiteral("pdf"), "pdf_speedup");
}
BENCHMARK(BM_minutes_pdf)->Iterations(10)->Repetitions(3)->Unit(benchmark::kMillisecond);

// Peak memory is measured in a separate process through the "minutes_docx_memory" probe, which
// receives the database path, so the figure does not include this process's own allocations.
void BM_minutes_docx_memory(benchmark::State &state)
{
    const BenchData &data = benchData();
    double megabytes = 0;
    for (auto _ : state)
        megabytes = bench::runProbe("minutes_docx_memory", data.database.toStdString());
    state.counters["mb"] = megabytes;
}
BENCHMARK(BM_minutes_docx_memory)->Iterations(1)->Repetitions(1);

} // namespace

int main(int argc, char **argv)
{
    // The installed templates only, never a copy in the data folder of whoever runs this.
    QStandardPaths::setTestModeEnabled(true);
    // Each call names a result, the benchmark and counter it is taken from, a limit (10, 10 or
    // 200) and the direction in which a value is better.
    bench::addCounter("minutes_docx_speedup", "BM_minutes_docx", "speedup", 10, bench::Better::Higher);
    bench::addCounter("minutes_pdf_speedup", "BM_minutes_pdf", "pdf_speedup", 10, bench::Better::Higher);
    bench::addCounter("minutes_docx_memory_mb", "BM_minutes_docx_memory", "mb", 200, bench::Better::Lower);
    // Runs in the child process: it adopts the parent's database, writes into a temporary folder
    // of its own and returns the peak resident size in MiB, or NaN if the write fails.
    bench::addProbe("minutes_docx_memory", [](const std::string &database) {
        const BenchData &data = benchData(QString::fromStdString(database));
        QTemporaryDir out;
        if (!writeMinutes(data, QDir(out.path()).filePath(QStringLiteral("minutes.docx"))))
            return std::numeric_limits<double>::quiet_NaN();
        return bench::peakResidentBytes() / (1024.0 * 1024.0);
    });
    // The PDF is laid out with the fonts of a GUI application; no screen is needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The factory receives argc by reference because QGuiApplication keeps a reference to it, so
    // the count has to outlive the application.
    return bench::benchmarkMain(argc, argv, [](int &count, char **arguments) -> std::unique_ptr<QCoreApplication> {
        return std::make_unique<QGuiApplication>(count, arguments);
    });
}
