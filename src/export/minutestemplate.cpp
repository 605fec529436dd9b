#include "minutestemplate.h"

#include "i18n/messagecatalogue.h"
#include "platform/shell/programdata.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace quorv::exporting {

namespace {

QString relativePath(const QString &language)
{
    // The code is used as a folder name only once it is known to be one of the four.
    if (!i18n::MessageCatalogue::isLanguage(language))
        return {};
    return QStringLiteral("Templates/") + language + QLatin1Char('/') + MinutesTemplate::fileName();
}

} // namespace

QString MinutesTemplate::userCopyPath(const QString &language)
{
    const QString relative = relativePath(language);
    if (relative.isEmpty())
        return {};
    // The same data folder as the user's database.
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    // The user's copy lives under a Quorv folder of the generic data location, not in the program
    // folder.
    return QDir(data).filePath(QStringLiteral("Quorv/") + relative);
}

QString MinutesTemplate::installedPath(const QString &language, const QString &programFolder)
{
    const QString relative = relativePath(language);
    if (relative.isEmpty())
        return {};
    const QString found = shell::programDataPath(relative, programFolder);
    // When no installed copy is found, the first of the program's candidate places is returned
    // instead.
    return found.isEmpty() ? shell::programDataCandidates(relative, programFolder).constFirst() : found;
}

QStringList MinutesTemplate::candidates(const QString &language, const QString &programFolder)
{
    const QString relative = relativePath(language);
    if (relative.isEmpty())
        return {};
    return QStringList{userCopyPath(language)} + shell::programDataCandidates(relative, programFolder);
}

QString MinutesTemplate::locate(const QString &language, const QString &programFolder)
{
    // Only regular files count; a folder at a candidate path is passed over.
    for (const QString &path : candidates(language, programFolder))
        if (QFileInfo(path).isFile())
            return path;
    return {};
}

} // namespace quorv::exporting
