#pragma once

#include <QByteArrayView>
#include <QString>
#include <QTemporaryFile>

#include <functional>

namespace quorv::xls {

// The rows and cells of a workbook's sheets while it is built, one sheet after the other, kept in
// a temporary file: a workbook of a hundred thousand rows then takes little memory, and its
// records are read back once, in pieces, when it is saved.
class SheetBodies
{
public:
    // Appends records; false once writing failed (error() says why), and from then on.
    bool append(QByteArrayView records);
    qsizetype size() const { return m_size; }

    // Hands the bytes from..from+size to write in pieces; false when a piece cannot be read back
    // or write refuses it.
    bool copy(qsizetype from, qsizetype size, const std::function<bool(QByteArrayView piece)> &write);

    QString error() const { return m_error; }

private:
    bool fail(const QString &why);

    QTemporaryFile m_file;
    qsizetype m_size = 0;
    QString m_error;
};

} // namespace quorv::xls
