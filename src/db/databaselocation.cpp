/*
 * Picks the database file path: a command-line value, else an environment value, else a writable
 * DB folder beside the program, else the user's generic data folder.
 */
#include "databaselocation.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace quorv::db {

QString userDatabasePath()
{
    // Not AppDataLocation: that moves with the organisation name the settings use.
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return QDir(data).filePath(QStringLiteral("Quorv/Quorv.db"));
}

QString chooseDatabase(const QString &commandLineValue, const QString &environmentValue, const QString &programFolder)
{
    // Values are trimmed, so one made only of spaces counts as absent.
    if (!commandLineValue.trimmed().isEmpty())
        return commandLineValue.trimmed();
    if (!environmentValue.trimmed().isEmpty())
        return environmentValue.trimmed();
    const QFileInfo portable(QDir(programFolder).filePath(QStringLiteral("DB")));
    if (portable.isDir() && portable.isWritable())
        return QDir(portable.filePath()).filePath(QStringLiteral("Quorv.db"));
    return userDatabasePath();
}

} // namespace quorv::db
