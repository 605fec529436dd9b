#pragma once

#include <QFile>
#include <QString>

#include <cerrno>
#include <cstring>

namespace quorv::strings {

// Why writing a file failed, in the system's words. Qt loses the reason when a write gets only
// part of its bytes onto a full disk ("Unknown error"); the system's error number, cleared just
// before the write (errno = 0), still holds it then.
inline QString writeFailure(const QFileDevice &file, int errorNumber)
{
    const QString reason = file.errorString();
    const bool saysNothing = reason == QFile().errorString(); // a new file's "Unknown error"
    return saysNothing && errorNumber != 0 ? QString::fromLocal8Bit(std::strerror(errorNumber)) : reason;
}

} // namespace quorv::strings
