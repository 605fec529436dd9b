/*
 * Appends a sheet's records to a temporary file, opened on the first append, and counts the bytes
 * written. At save it reads byte ranges back in pieces of at most 1 MiB and hands each piece to a
 * callback. The first failure's message is kept, and every later append or copy returns false.
 * copy moves the file position back to the end when it finishes, so appending can go on
 * afterwards.
 */
#include "sheetbodies.h"

#include "platform/strings/stringsstore.h"

#include <QDir>

namespace quorv::xls {

namespace {

constexpr qsizetype pieceSize = 1 << 20;

} // namespace

bool SheetBodies::fail(const QString &why)
{
    // Only the first failure's reason is kept; later failures return false without replacing it.
    if (m_error.isEmpty())
        m_error = strings::text(QStringLiteral("xlsCannotWrite")).arg(QDir::toNativeSeparators(m_file.fileName()), why);
    return false;
}

bool SheetBodies::append(QByteArrayView records)
{
    if (!m_error.isEmpty())
        return false;
    if (!m_file.isOpen() && !m_file.open())
        return fail(m_file.errorString());
    if (m_file.write(records.data(), records.size()) != records.size())
        return fail(m_file.errorString());
    m_size += records.size();
    return true;
}

bool SheetBodies::copy(qsizetype from, qsizetype size, const std::function<bool(QByteArrayView piece)> &write)
{
    if (!m_error.isEmpty())
        return false;
    if (size == 0)
        return true;
    // Flushing first puts bytes still buffered by append into the file before they are read back.
    if (!m_file.flush() || !m_file.seek(from))
        return fail(m_file.errorString());
    // One buffer serves every piece: a size of 2.5 MiB is read as 1, 1 and 0.5 MiB.
    QByteArray piece(std::min(size, pieceSize), Qt::Uninitialized);
    for (qsizetype done = 0; done < size;) {
        const qsizetype wanted = std::min(size - done, pieceSize);
        if (m_file.read(piece.data(), wanted) != wanted)
            return fail(m_file.errorString());
        // A refused piece records no error here; the callback's owner has its own reason to
        // report.
        if (!write(QByteArrayView(piece.constData(), wanted)))
            return false;
        done += wanted;
    }
    // Appending goes on at the end.
    return m_file.seek(m_size) || fail(m_file.errorString());
}

} // namespace quorv::xls
