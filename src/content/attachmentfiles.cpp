/*
 * Keeps each meeting's attachment copies in a folder of the document area and finds them again,
 * also in the folders of the meeting's earlier subjects. The constructor fixes the area and
 * today's folder from the documents folder, the subject and the ID. existingFolders lists today's
 * folder, then any folder of the area whose name ends in "-[ID]". copyOf and removeCopy search
 * those folders in that order. store writes only into today's folder, under a temporary name that
 * is renamed on success, and returns an Outcome, with a translated error text when it refuses.
 */
#include "attachmentfiles.h"

#include "documentarea.h"
#include "i18n/programtexts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

namespace quorv::content {

namespace {

// Looks up a catalogue text by its entry name, given as a Latin-1 literal.
QString message(const char *identity)
{
    return i18n::text(QString::fromLatin1(identity));
}

} // namespace

MeetingFiles::MeetingFiles(const QString &documentsFolder, const QString &subject, qint64 id)
    : m_area(documentArea(documentsFolder)), m_folder(meetingFolderPath(documentsFolder, subject, id)), m_id(id)
{
}

QStringList MeetingFiles::existingFolders() const
{
    QStringList folders;
    if (QFileInfo(m_folder).isDir())
        folders << m_folder;
    // With ID 42 the suffix is "-[42]": a folder "Budget-[42]" matches, while "Budget-[142]" does
    // not, because the text before "42]" there is "[1", not "-[".
    const QString suffix = QStringLiteral("-[%1]").arg(m_id);
    // Hidden folders are listed too, sorted by name; today's folder, already first in the list, is
    // skipped when it is met again, so no folder appears twice.
    const QDir area(m_area);
    // Compared as text: in a name filter the brackets would be a wildcard.
    for (const QString &name : area.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name))
        if (const QString path = area.filePath(name); name.endsWith(suffix) && path != m_folder)
            folders << path;
    return folders;
}

bool MeetingFiles::isPlainFileName(const QString &name)
{
    // The null character is refused as well, so a name that passes is joined to a folder as one
    // entry directly inside it.
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
           && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) && !name.contains(QChar());
}

QString MeetingFiles::copyOf(const QString &name) const
{
    if (!isPlainFileName(name))
        return {};
    // The first folder holding a regular file of that name wins, so today's folder comes before
    // older ones; a folder of that name does not count.
    for (const QString &folder : existingFolders()) {
        const QString path = QDir(folder).filePath(name);
        if (QFileInfo(path).isFile())
            return path;
    }
    return {};
}

MeetingFiles::Outcome MeetingFiles::store(const QString &source, QString *error, const Progress &progress) const
{
    const QFileInfo file(source);
    const QString name = file.fileName();
    if (file.isDir()) {
        *error = message("attachIsFolder").arg(name);
        return Outcome::Refused;
    }
    if (!file.isFile()) {
        *error = message("attachMissing").arg(source);
        return Outcome::Refused;
    }
    if (!QDir().mkpath(m_folder)) {
        *error = message("attachNoFolder").arg(QDir::toNativeSeparators(m_folder));
        return Outcome::Refused;
    }
    const QString target = QDir(m_folder).filePath(name);
    // Any existing entry of that name, file or folder, counts as stored and is never overwritten.
    if (QFileInfo::exists(target))
        return Outcome::AlreadyStored;

    // Written under a passing name and renamed once complete: a copy cut short by a full disk, a
    // vanished or locked source or a cancel leaves nothing that looks like a stored attachment.
    QFile input(source);
    // The temporary name starts with a dot and carries a fresh UUID of 32 hex digits, so copies
    // made at the same time into one folder do not collide.
    QFile output(QDir(m_folder).filePath(QStringLiteral(".quorv-copy-") + QUuid::createUuid().toString(QUuid::Id128)));
    // Every failure after this point deletes the temporary file and reports the reason together
    // with the file's name.
    const auto fail = [&](const QString &reason) {
        *error = message("attachCopyFailed").arg(name, reason);
        output.remove();
        return Outcome::Refused;
    };
    if (!input.open(QIODevice::ReadOnly))
        return fail(input.errorString());
    if (!output.open(QIODevice::WriteOnly))
        return fail(output.errorString());
    const qint64 total = input.size();
    // The file is read 1 MiB at a time: a 3.5 MiB file takes four reads that return data and a
    // fifth that returns 0 and ends the loop.
    constexpr qint64 chunk = 1 << 20;
    QByteArray buffer(chunk, Qt::Uninitialized);
    qint64 copied = 0;
    for (;;) {
        const qint64 read = input.read(buffer.data(), chunk);
        if (read < 0)
            return fail(input.errorString());
        if (read == 0)
            break;
        if (output.write(buffer.constData(), read) != read)
            return fail(output.errorString());
        copied += read;
        // The hook gets the bytes copied so far and the size measured before copying; a false
        // return deletes the partial file.
        if (progress && !progress(copied, total)) {
            output.remove();
            return Outcome::Cancelled;
        }
    }
    if (!output.flush())
        return fail(output.errorString());
    output.close();
    // QFile::rename fails when the target exists, so a file that appeared at the target during the
    // copy is refused rather than overwritten.
    if (!output.rename(target))
        return fail(output.errorString());
    return Outcome::Copied;
}

bool MeetingFiles::removeCopy(const QString &name, QString *error) const
{
    const QString path = copyOf(name);
    // When there is no copy to delete, including for a name that is not plain, the call counts as
    // a success.
    if (path.isEmpty())
        return true;
    QFile copy(path);
    if (copy.remove())
        return true;
    *error = message("attachDeleteFailed").arg(name, copy.errorString());
    return false;
}

} // namespace quorv::content
