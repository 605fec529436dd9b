/*
 * Adds the export-ics and import-ics subcommands. Each opens the chosen database through
 * openCommandDatabase, hands the file named by its one argument to the calendar exporter or
 * importer, and prints counts to out and warnings and errors to err. Both return 1 when the
 * database cannot be opened or the exchange reports an error, and 0 otherwise. Progress reaches
 * the terminal through a callback built by progressLine.
 */
#include "exchangecommands.h"

#include "commanddatabase.h"
#include "commandline.h"
#include "i18n/programtexts.h"
#include "meetings/calendarexport.h"
#include "meetings/calendarimport.h"
#include "platform/data/connection.h"
#include "progressline.h"

#include <QFileInfo>
#include <QTextStream>

#include <memory>

namespace quorv::app {

namespace {

using data::Connection;

// On a terminal the progress line is rewritten in place; a log gets none of it.
meetings::ExchangeProgress progressLine(const SubcommandCall &call, const QString &what, bool percent)
{
    // The line is shared because the returned callback may be copied, and every copy must draw on
    // the one line.
    auto line = std::make_shared<ProgressLine>(call.err);
    // Away from a terminal an empty callback is returned, so no progress text is built.
    if (!line->onTerminal())
        return {};
    return [line, what, percent](qint64 done, qint64 total) {
        // Example: 250 of 1000 gives 25 percent; a total of zero shows 100 instead of dividing by
        // zero.
        const QString amount =
            percent ? i18n::text(QStringLiteral("exchangePercent")).arg(total > 0 ? done * 100 / total : 100)
                    : i18n::text(QStringLiteral("exchangeOfTotal")).arg(done).arg(total);
        const QString text = what + QLatin1Char(' ') + amount;
        // The call where done reaches total keeps its text on the line; each earlier text is
        // overwritten by the next one.
        if (done >= total)
            line->keep(text);
        else
            line->show(text);
    };
}

int exportIcs(const SubcommandCall &call)
{
    Connection connection;
    if (!openCommandDatabase(call, connection, DatabaseAccess::Reads))
        return 1;
    // The registration below asks for exactly one argument, FILE.
    const QString file = call.arguments.first();
    QString error;
    const auto result = meetings::exportCalendar(
        connection, file, progressLine(call, i18n::text(QStringLiteral("exchangeExporting")), false), &error);
    if (!result) {
        call.err << error << Qt::endl;
        return 1;
    }
    // Skipped events are reported on err but do not change the exit code.
    if (result->withoutStart > 0)
        call.err << i18n::text(QStringLiteral("exchangeWithoutStart")).arg(result->withoutStart) << Qt::endl;
    if (result->beyondLastYear > 0)
        call.err << i18n::text(QStringLiteral("exchangeBeyondLastYear")).arg(result->beyondLastYear) << Qt::endl;
    call.out
        << i18n::text(QStringLiteral("exchangeExported")).arg(result->events).arg(QFileInfo(file).absoluteFilePath())
        << Qt::endl;
    return 0;
}

int importIcs(const SubcommandCall &call)
{
    Connection connection;
    // Import writes, and may create the default database when none exists yet.
    if (!openCommandDatabase(call, connection, DatabaseAccess::Writes, MissingDatabase::CreateDefault))
        return 1;
    const QString file = call.arguments.first();
    // --update is registered as a flag, so it maps to an empty value and only its presence counts.
    const bool update = call.options.contains(QStringLiteral("--update"));
    QString error;
    const auto result = meetings::importCalendar(
        connection, file, update ? meetings::ImportMode::Update : meetings::ImportMode::Add,
        progressLine(call, i18n::text(QStringLiteral("exchangeReadingEvents")), true), &error);
    if (!result) {
        call.err << error << Qt::endl;
        return 1;
    }
    QString rooms;
    // Without new rooms this stays empty, and the summary's placeholder gets an empty string.
    if (result->roomsAdded > 0)
        rooms = i18n::text(QStringLiteral("exchangeNewRooms")).arg(result->roomsAdded);
    const QString shown = QFileInfo(file).absoluteFilePath();
    if (update)
        call.out << i18n::text(QStringLiteral("exchangeAddedUpdated"))
                        .arg(result->meetings)
                        .arg(result->updated)
                        .arg(rooms, shown)
                 << Qt::endl;
    else
        call.out << i18n::text(QStringLiteral("exchangeAdded")).arg(result->meetings).arg(rooms, shown) << Qt::endl;
    for (const QString &notice : result->notices)
        call.err << notice << Qt::endl;
    return 0;
}

} // namespace

void addExchangeCommands(SubcommandRegistry &registry)
{
    registry.add({{QStringLiteral("export-ics")},
                  QStringLiteral("export-ics FILE"),
                  i18n::text(QStringLiteral("exchangeExportSummary")),
                  {},
                  1,
                  1,
                  exportIcs});
    // --update goes in flagOptions, after run, so it takes no value.
    registry.add({{QStringLiteral("import-ics")},
                  QStringLiteral("import-ics FILE [--update]"),
                  i18n::text(QStringLiteral("exchangeImportSummary")),
                  {},
                  1,
                  1,
                  importIcs,
                  {QStringLiteral("--update")}});
}

} // namespace quorv::app
