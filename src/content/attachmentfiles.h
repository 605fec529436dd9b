#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace quorv::content {

// The stored copies of one meeting's attachments: the meeting's folder in the document area,
// named from its subject and ID. A meeting whose subject changed keeps its copies in the folder of
// the old name; they are looked for there (any folder of the area whose name ends in "-[ID]"), and
// nothing is renamed.
class MeetingFiles
{
public:
    MeetingFiles(const QString &documentsFolder, const QString &subject, qint64 id);

    // The folder the meeting's name gives today, whether or not it exists.
    QString folder() const { return m_folder; }
    // The meeting's folders that exist: today's first, then those of earlier subjects.
    QStringList existingFolders() const;

    // A stored name names a copy only when it is a plain file name: no folder separator, not "."
    // or "..", not empty. A database shared by a team may hold any text there.
    static bool isPlainFileName(const QString &name);
    // The stored copy of a file name; empty when the name is not plain or no folder holds it.
    QString copyOf(const QString &name) const;

    enum class Outcome
    {
        Copied,
        AlreadyStored, // a file of that name is in the meeting's folder: nothing copied
        Refused,       // a folder, a missing file, or a copy that failed: see the error
        Cancelled,     // the progress said stop: nothing copied
    };
    // Told how far a copy has come (bytes); false stops it.
    using Progress = std::function<bool(qint64 copied, qint64 total)>;
    // Copies a file into today's folder, creating the folders it needs. The copy is written under a
    // passing name and renamed when complete, so a failed or cancelled copy leaves nothing that
    // looks stored.
    Outcome store(const QString &source, QString *error, const Progress &progress = {}) const;
    // Deletes the stored copy of a name; true when there is none left.
    bool removeCopy(const QString &name, QString *error) const;

private:
    QString m_area;
    QString m_folder;
    qint64 m_id;
};

} // namespace quorv::content
