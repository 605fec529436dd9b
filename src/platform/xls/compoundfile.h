#pragma once

#include <QByteArrayView>
#include <QString>

#include <memory>

namespace quorv::xls {

// Writes a new OLE2 compound file holding one stream, written in consecutive pieces. The file
// appears only when it is complete: it is written under a temporary name in the target's folder
// and renamed into place by commit(); without a commit, or on failure, nothing is left behind.
class CompoundFileWriter
{
public:
    explicit CompoundFileWriter(const QString &path);
    ~CompoundFileWriter();
    CompoundFileWriter(const CompoundFileWriter &) = delete;
    CompoundFileWriter &operator=(const CompoundFileWriter &) = delete;

    bool open(const QString &streamName);
    bool write(QByteArrayView piece);
    bool commit();

    // Why open(), write() or commit() failed.
    QString error() const { return m_error; }

private:
    struct Files;
    bool fail(const QString &why);

    QString m_path;
    std::unique_ptr<Files> m_files;
    QString m_error;
};

} // namespace quorv::xls
