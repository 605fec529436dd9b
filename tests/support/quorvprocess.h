#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace quorv::test {

// What a run of the quorv program left: its exit code (-1 when it crashed or hung) and its output.
struct QuorvRun
{
    int exitCode = -1;
    QString out;
    QString err;
};

// Runs the built quorv program with the arguments, as an administrator or a script would.
QuorvRun runQuorv(const QStringList &arguments,
                  const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment());

// The same on a disk that is full after fileSizeLimit bytes of any one file: the program's
// writes past it fail (the kernel's file size limit), as on a full disk.
QuorvRun runQuorvOnFullDisk(const QStringList &arguments, qint64 fileSizeLimit);

} // namespace quorv::test
