#pragma once

#include <QString>

namespace quorv::content {

// The document area: QuorvDocuments below the user's documents folder, with one folder per
// meeting named subject + "-[" + ID + "]" without the characters a folder name must not hold.

// The text without any of / \ : , ; * ? > № " < | ; everything else stays as it is.
QString ClearStringForDir(const QString &text);
// The text with each of those characters made `replacement`, for a file name that keeps its shape.
QString replaceRefusedCharacters(const QString &text, QChar replacement);
// "Q3: plan/budget?" and 42 give "Q3 planbudget-[42]".
QString meetingFolderName(const QString &subject, qint64 id);
QString documentArea(const QString &documentsFolder);
QString meetingFolderPath(const QString &documentsFolder, const QString &subject, qint64 id);

// Moves the folders of a deleted meeting (today's and those of its earlier subjects) to the
// desktop's trash. A missing folder is fine; without a trash a folder stays where it is. False only
// when a folder exists and stays.
bool trashMeetingFolder(const QString &documentsFolder, const QString &subject, qint64 id);

} // namespace quorv::content
