#include "instancename.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace quorv::shell {

namespace {

// A Unix socket path is limited to about 100 bytes; a longer runtime folder is not used.
constexpr qsizetype maxUnixFolderLength = 64;
constexpr qsizetype maxKeyPartLength = 24;

QByteArray userIdentity()
{
#ifdef Q_OS_UNIX
    return "uid:" + QByteArray::number(static_cast<qulonglong>(::getuid()));
#else
    // Windows: the user name qualified by its domain identifies the login.
    return "user:" + qEnvironmentVariable("USERDOMAIN").toUtf8() + '\\' + qEnvironmentVariable("USERNAME").toUtf8();
#endif
}

// The readable part of the name: the key's letters and digits, so a person listing the sockets
// can tell whose they are.
QString readablePart(const QString &key)
{
    QString part;
    for (const QChar c : key) {
        if (part.size() == maxKeyPartLength)
            break;
        if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_')
            part += c;
    }
    return part.isEmpty() ? QStringLiteral("instance") : part;
}

QString privateFolder()
{
#if defined(Q_OS_LINUX)
    // Without XDG_RUNTIME_DIR Qt would make up a folder and warn on every start; the temporary
    // folder serves then, as it does for any local server.
    if (!qEnvironmentVariableIsSet("XDG_RUNTIME_DIR"))
        return {};
#endif
#ifdef Q_OS_UNIX
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (!runtime.isEmpty() && runtime.size() <= maxUnixFolderLength && QFileInfo(runtime).isWritable())
        return runtime;
#endif
    return {};
}

} // namespace

QString instanceServerName(const QString &key)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(key.toUtf8());
    hash.addData(QByteArrayView("\n"));
    hash.addData(userIdentity());
    const QString name = readablePart(key) + u'-' + QString::fromLatin1(hash.result().toHex().left(24));
    const QString folder = privateFolder();
    return folder.isEmpty() ? name : QDir(folder).filePath(name);
}

QString instanceLockFilePath(const QString &serverName)
{
    const QFileInfo info(serverName);
    if (info.isAbsolute())
        return serverName + QStringLiteral(".lock");
    return QDir(QDir::tempPath()).filePath(serverName + QStringLiteral(".lock"));
}

} // namespace quorv::shell
