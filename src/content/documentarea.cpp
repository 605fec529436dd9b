/*
 * Derives the document area and the meeting folder paths from the user's documents folder,
 * removing or replacing the characters in CharList when names are made from text.
 * trashMeetingFolder uses MeetingFiles to find every folder of a meeting, today's and those of
 * earlier subjects, and tries to move each one to the trash.
 */
#include "documentarea.h"

#include "attachmentfiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>

namespace quorv::content {

namespace {

Q_LOGGING_CATEGORY(lcDocuments, "quorv.content.documents")

const QString CharList = QStringLiteral("/\\:,;*?>\u2116\"<|");

} // namespace

QString ClearStringForDir(const QString &text)
{
    QString cleared;
    cleared.reserve(text.size());
    for (const QChar character : text) {
        if (!CharList.contains(character))
            cleared += character;
    }
    return cleared;
}

QString replaceRefusedCharacters(const QString &text, QChar replacement)
{
    QString replaced = text;
    // Unlike ClearStringForDir, the length is kept: "a/b" with '_' gives "a_b".
    for (QChar &character : replaced)
        if (CharList.contains(character))
            character = replacement;
    return replaced;
}

QString meetingFolderName(const QString &subject, qint64 id)
{
    // The whole name is cleaned, but the hyphen and the brackets are not in the list, so the
    // "-[ID]" suffix survives.
    return ClearStringForDir(subject + QStringLiteral("-[") + QString::number(id) + QLatin1Char(']'));
}

QString documentArea(const QString &documentsFolder)
{
    return QDir(documentsFolder).filePath(QStringLiteral("QuorvDocuments"));
}

QString meetingFolderPath(const QString &documentsFolder, const QString &subject, qint64 id)
{
    return QDir(documentArea(documentsFolder)).filePath(meetingFolderName(subject, id));
}

bool trashMeetingFolder(const QString &documentsFolder, const QString &subject, qint64 id)
{
    // An empty documents folder or an ID of zero or below has no folder to trash, and counts as
    // success.
    if (documentsFolder.isEmpty() || id <= 0)
        return true;
    bool trashed = true;
    // Today's folder and those of the meeting's earlier subjects.
    for (const QString &folder : MeetingFiles(documentsFolder, subject, id).existingFolders()) {
        if (QFile::moveToTrash(folder))
            continue;
        qCWarning(lcDocuments).noquote() << "the folder of the deleted meeting stays, there is no trash to move it to:"
                                         << folder;
        trashed = false;
    }
    return trashed;
}

} // namespace quorv::content
