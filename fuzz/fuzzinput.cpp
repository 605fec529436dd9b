/*
 * Writes each fuzz input under the given name in one temporary folder per process; each input
 * truncates and replaces the last one written under that name.
 */
#include "fuzzinput.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

namespace quorv::fuzz {

QString inputFile(const uint8_t *data, size_t size, const QString &name)
{
    // Static, so the folder is made once and lasts until the process exits.
    static QTemporaryDir folder;
    if (!folder.isValid()) {
        std::fprintf(stderr, "fuzz: no temporary folder: %s\n", qPrintable(folder.errorString()));
        std::abort();
    }
    const QString path = folder.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || file.write(reinterpret_cast<const char *>(data), qint64(size)) != qint64(size)) {
        std::fprintf(stderr, "fuzz: cannot write %s\n", qPrintable(path));
        std::abort();
    }
    return path;
}

} // namespace quorv::fuzz
