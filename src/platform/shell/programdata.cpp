/*
 * Finds a shipped file by building two paths from the program folder and returning the first that
 * exists; the overloads without a folder use the running application's folder.
 */
#include "programdata.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace quorv::shell {

QStringList programDataCandidates(const QString &relativePath, const QString &programFolder)
{
    const QDir folder(programFolder);
    // With folder /usr/bin and "Templates/EN/x", cleanPath gives /usr/bin/Templates/EN/x, then
    // /usr/share/quorv/Templates/EN/x.
    return {QDir::cleanPath(folder.filePath(relativePath)),
            QDir::cleanPath(folder.filePath(QStringLiteral("../share/quorv/") + relativePath))};
}

QStringList programDataCandidates(const QString &relativePath)
{
    return programDataCandidates(relativePath, QCoreApplication::applicationDirPath());
}

QString programDataPath(const QString &relativePath, const QString &programFolder)
{
    for (const QString &path : programDataCandidates(relativePath, programFolder))
        if (QFileInfo::exists(path))
            return path;
    return {};
}

QString programDataPath(const QString &relativePath)
{
    return programDataPath(relativePath, QCoreApplication::applicationDirPath());
}

} // namespace quorv::shell
