#pragma once

#include "minutescolumns.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>

namespace quorv::data {
class Connection;
}

namespace quorv::exporting {

struct MinutesExportOptions
{
    QString language = QStringLiteral("EN"); // the language of the template, texts and formats
    QString programFolder;                   // where Templates/<LANG>/ is installed
    std::optional<QString> minutesHtml;      // the minutes editor's text, when it differs from the stored one
    std::function<void(const QString &)> progress; // each step's message, in the language
    // The tables' columns as the window's grids show them (visible, in display order; for the
    // assignments without "Done"); the designed ones when not given.
    std::optional<QList<MinutesColumn>> participantColumns;
    std::optional<QList<MinutesColumn>> assignmentColumns;
};

// Builds the minutes document of one meeting from the language's template and saves it as
// targetFile. The file appears only when complete; any failure (no such meeting, no template for
// the language, a damaged template or one that lacks a bookmark, a folder that cannot be written)
// leaves no file and gives a message.
bool ExportToWordTemplate(data::Connection &connection, const QVariant &meetingId, const QString &targetFile,
                          const MinutesExportOptions &options, QString *error);

} // namespace quorv::exporting
