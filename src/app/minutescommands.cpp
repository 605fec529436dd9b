/*
 * Registers the minutes subcommand. It checks that the first argument is a whole number and that
 * the second is not a folder, then opens the database for reading. It hands the meeting id and
 * target path to the Word template export, along with the chosen language. Exit codes are 0 on
 * success, 2 for a meeting id that is not a number, and 1 for every other failure.
 */
#include "minutescommands.h"

#include "commanddatabase.h"
#include "commandline.h"
#include "export/exporttowordtemplate.h"
#include "i18n/programtexts.h"
#include "platform/data/connection.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTextStream>

namespace quorv::app {

namespace {

int writeMinutes(const SubcommandCall &call)
{
    bool isNumber = false;
    // A text such as "12a" leaves isNumber false and ends the command with exit code 2, the only
    // path that returns 2.
    const qlonglong meetingId = call.arguments.value(0).toLongLong(&isNumber);
    if (!isNumber) {
        call.err << i18n::text(QStringLiteral("minutesIdNotNumber")).arg(call.arguments.value(0)) << Qt::endl;
        return 2;
    }
    // The path is made absolute so the messages name the full path, and an existing folder is
    // rejected before the database is opened.
    const QString target = QFileInfo(call.arguments.value(1)).absoluteFilePath();
    if (QFileInfo(target).isDir()) {
        call.err << i18n::text(QStringLiteral("minutesTargetIsFolder")).arg(QDir::toNativeSeparators(target))
                 << Qt::endl;
        return 1;
    }

    data::Connection connection;
    if (!openCommandDatabase(call, connection, DatabaseAccess::Reads))
        return 1;
    QString error;

    exporting::MinutesExportOptions options;
    // Without --lang the minutes use the language code EN.
    options.language = call.options.value(QStringLiteral("--lang"), QStringLiteral("EN"));
    options.programFolder = QCoreApplication::applicationDirPath();
    // Each progress message is trimmed and printed on its own line on stderr, leaving stdout for
    // the final result line.
    options.progress = [&](const QString &message) { call.err << message.trimmed() << Qt::endl; };
    if (!exporting::ExportToWordTemplate(connection, meetingId, target, options, &error)) {
        call.err << error << Qt::endl;
        return 1;
    }
    call.out << i18n::text(QStringLiteral("minutesWrote")).arg(meetingId).arg(QDir::toNativeSeparators(target))
             << Qt::endl;
    return 0;
}

} // namespace

void addMinutesCommands(SubcommandRegistry &registry)
{
    // The two 2s match the usage's two positional arguments, ID and FILE, and --lang is the only
    // option listed.
    Subcommand minutes{{QStringLiteral("minutes")},
                       QStringLiteral("minutes ID FILE [--lang CODE]"),
                       i18n::text(QStringLiteral("minutesSummary")),
                       {QStringLiteral("--lang")},
                       2,
                       2,
                       writeMinutes};
    minutes.needsTextLayout = true;
    registry.add(std::move(minutes));
}

} // namespace quorv::app
