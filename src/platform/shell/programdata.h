#pragma once

#include <QString>
#include <QStringList>

namespace quorv::shell {

// The places a file shipped with the program may be, in the order they are tried: beside the
// program (a build tree, or a folder unpacked anywhere), then <program folder>/../share/quorv (an
// installed prefix such as /usr or /usr/local). relativePath is "Templates/EN/..." or similar.
QStringList programDataCandidates(const QString &relativePath, const QString &programFolder);
QStringList programDataCandidates(const QString &relativePath);

// The first candidate that exists (file or folder); empty when none does. Without a program
// folder, the running program's own folder is used.
QString programDataPath(const QString &relativePath, const QString &programFolder);
QString programDataPath(const QString &relativePath);

} // namespace quorv::shell
