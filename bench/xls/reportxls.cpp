// The assignments report of the generated database (100,000 assignments) written as .xls: the
// time against python3-xlwt writing the same rows in the same layout, and the peak memory of a
// fresh process doing what quorv report-xls does.
//
// What is timed: on our side the export from the open report rows (sorting them newest first,
// reading their values, the workbook and the saved file); on xlwt's side the same rows, already
// read from a JSON file and turned into dates, written to a workbook and saved. Starting Python
// and reading its input are not counted; reading the database is counted on neither side.

#include "support/benchmain.h"
#include "support/meetingdata.h"

#include "content/reportexport.h"
#include "content/reportquery.h"
#include "db/schemaversion.h"
#include "platform/data/connection.h"
#include "platform/data/dataset.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>

namespace {

using namespace quorv;
using Clock = std::chrono::steady_clock;

QList<content::ReportColumn> reportColumns()
{
    return content::visibleColumns(content::defaultReportColumns());
}

struct ExportSetup
{
    data::Connection connection;
    std::unique_ptr<data::Dataset> report;
    QTemporaryDir folder;
    QString json;
    std::string error;
};

QString isoText(const QVariant &value)
{
    return value.isNull() ? QString() : value.toDateTime().toString(Qt::ISODate);
}

// The report's rows in the order the export writes them, for the Python side.
bool writeJson(const data::Dataset &report, const QString &path, std::string *error)
{
    const QList<content::ReportColumn> columns = reportColumns();
    QJsonArray captions;
    QJsonArray widths;
    QList<int> fields;
    for (const content::ReportColumn &column : columns) {
        captions << column.caption;
        widths << column.width / 7.0;
        fields << report.fieldIndex(column.field);
    }
    QJsonArray rows;
    for (int row : content::ReportExport::newestMeetingFirst(report)) {
        rows << QJsonArray{isoText(report.value(row, fields[0])), report.value(row, fields[1]).toString(),
                           report.value(row, fields[2]).toString(), report.value(row, fields[3]).toString(),
                           isoText(report.value(row, fields[4])), report.value(row, fields[5]).toString() == QLatin1String("Y")};
    }
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        *error = "cannot write " + path.toStdString();
        return false;
    }
    const QJsonObject layout{{QStringLiteral("sheet"), content::ReportExport::sheetName()},
                             {QStringLiteral("captions"), captions},
                             {QStringLiteral("widths"), widths},
                             {QStringLiteral("rows"), rows}};
    file.write(QJsonDocument(layout).toJson(QJsonDocument::Compact));
    return true;
}

ExportSetup &exportSetup()
{
    static ExportSetup *setup = [] {
        auto *s = new ExportSetup;
        QString error;
        const QString path = bench::meetingDatabase();
        if (!db::openMeetingDatabase(s->connection, data::ConnectionTarget::sqliteFile(path),
                                     data::Connection::OpenMode::ExistingOnly, &error)) {
            s->error = error.toStdString();
            return s;
        }
        s->report = content::openReportColumns(s->connection, reportColumns(), &error);
        if (!s->report) {
            s->error = error.toStdString();
            return s;
        }
        s->json = s->folder.filePath(QStringLiteral("report.json"));
        writeJson(*s->report, s->json, &s->error);
        bench::atFinish([s] {
            s->report.reset();
            s->connection.close();
        });
        return s;
    }();
    return *setup;
}

double exportSeconds(ExportSetup &setup, const QString &path, std::string *error)
{
    const auto start = Clock::now();
    QString message;
    const QList<int> order = content::ReportExport::newestMeetingFirst(*setup.report);
    if (!content::ReportExport::write(*setup.report, reportColumns(), order, path, &message)) {
        *error = message.toStdString();
        return std::nan("");
    }
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The seconds xlwt took, as the script reports them.
double xlwtSeconds(const QString &json, const QString &path, std::string *error)
{
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral(QUORV_XLWT_SCRIPT), json, path});
    if (!python.waitForFinished(600000) || python.exitStatus() != QProcess::NormalExit || python.exitCode() != 0) {
        *error = "python3-xlwt failed: " + python.readAllStandardError().toStdString();
        return std::nan("");
    }
    bool ok = false;
    const double seconds = QString::fromUtf8(python.readAllStandardOutput()).trimmed().toDouble(&ok);
    if (!ok)
        *error = "python3-xlwt printed no time";
    return ok ? seconds : std::nan("");
}

// Each repetition times both writers on the same rows, one after the other.
void report_xls_speedup(benchmark::State &state)
{
    ExportSetup &setup = exportSetup();
    if (!setup.error.empty()) {
        state.SkipWithError(setup.error.c_str());
        return;
    }
    for (auto _ : state) {
        std::string error;
        const double ours = exportSeconds(setup, setup.folder.filePath(QStringLiteral("quorv.xls")), &error);
        const double theirs = error.empty() ? xlwtSeconds(setup.json, setup.folder.filePath(QStringLiteral("xlwt.xls")), &error)
                                            : std::nan("");
        if (!error.empty()) {
            state.SkipWithError(error.c_str());
            break;
        }
        state.SetIterationTime(ours);
        state.counters["quorv_s"] = ours;
        state.counters["xlwt_s"] = theirs;
        state.counters["speedup"] = theirs / ours;
        state.counters["rows"] = setup.report->recordCount();
    }
}

// Runs in a process of its own: quorv report-xls's work, from opening the database to the saved file
// (the rows read and written one by one, none kept).
double probeReportExport(const std::string &argument)
{
    const QString database = QString::fromStdString(argument);
    data::Connection connection;
    QString error;
    if (!db::openMeetingDatabase(connection, data::ConnectionTarget::sqliteFile(database),
                                 data::Connection::OpenMode::ExistingOnly, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return std::nan("");
    }
    QTemporaryDir folder;
    if (!content::ReportExport::writeFromDatabase(connection, reportColumns(), folder.filePath(QStringLiteral("report.xls")),
                                                  &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return std::nan("");
    }
    return bench::peakResidentBytes();
}

void report_xls_memory(benchmark::State &state)
{
    const QString path = bench::meetingDatabase();
    for (auto _ : state) {
        const double peakBytes = bench::runProbe("report_xls", path.toStdString());
        if (!std::isfinite(peakBytes) || peakBytes <= 0) {
            state.SkipWithError("the process that writes the report failed");
            break;
        }
        state.counters["peak_MB"] = peakBytes / (1024.0 * 1024.0);
    }
}

} // namespace

BENCHMARK(report_xls_speedup)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5)->DisplayAggregatesOnly();
BENCHMARK(report_xls_memory)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->DisplayAggregatesOnly();

int main(int argc, char **argv)
{
    bench::addProbe("report_xls", probeReportExport);
    bench::addCounter("report_xls_speedup", "report_xls_speedup", "speedup", 20, bench::Better::Higher);
    bench::addCounter("report_xls_memory_mb", "report_xls_memory", "peak_MB", 40);
    return bench::benchmarkMain(argc, argv);
}
