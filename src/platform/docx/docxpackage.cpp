/*
 * Reads a zip package entirely into memory with libzip, keeping each part's name and bytes in
 * archive order and refusing entries whose sizes pass a fixed limit. Parts are found by a linear
 * search on the exact name, and setPart replaces a part in place or appends it. toZip builds a new
 * archive in a libzip memory buffer, deflating every part, and reads the bytes back out. save
 * writes those bytes through a QSaveFile. Every failure returns false through fail, with a message
 * looked up through strings::text.
 */
#include "docxpackage.h"

#include "docxfailure.h"

#include "platform/strings/stringsstore.h"
#include "platform/strings/writefailure.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <zip.h>

#include <memory>

namespace quorv::docx {

namespace {

// A template is a few hundred kilobytes; anything near this is not a document but a zip bomb.
constexpr zip_uint64_t largestPackageBytes = 512ull * 1024 * 1024;

// zip_discard closes the archive without writing anything back, which suits an archive opened
// read-only.
struct ArchiveCloser
{
    void operator()(zip_t *archive) const { zip_discard(archive); }
};
struct FileCloser
{
    void operator()(zip_file_t *file) const { zip_fclose(file); }
};

// Turns the code that zip_open leaves behind into text. The init and fini pair frees the libzip
// error again.
QString zipMessage(int code)
{
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    const QString text = QString::fromUtf8(zip_error_strerror(&error));
    zip_error_fini(&error);
    return text;
}

} // namespace

bool DocxPackage::open(const QString &path, QString *error)
{
    // Parts from an earlier open are dropped first so they never mix with the new package.
    m_parts.clear();
    // Most messages name only the file. The not-a-file message shows the full path instead.
    const QString shown = QFileInfo(path).fileName();
    if (!QFileInfo(path).isFile())
        return fail(error, strings::text(QStringLiteral("docxNotAFile")).arg(path));

    int code = 0;
    // QFile::encodeName gives the path in the file system's local encoding, which is what libzip
    // expects.
    std::unique_ptr<zip_t, ArchiveCloser> archive(zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &code));
    if (!archive)
        return fail(error, strings::text(QStringLiteral("docxNotReadablePackage")).arg(shown, zipMessage(code)));

    // A negative count skips the loop, and the package is then refused below as empty.
    const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
    zip_uint64_t total = 0;
    for (zip_int64_t index = 0; index < count; ++index) {
        zip_stat_t stat;
        if (zip_stat_index(archive.get(), zip_uint64_t(index), 0, &stat) != 0)
            return fail(error, strings::text(QStringLiteral("docxDamaged"))
                                   .arg(shown, QString::fromUtf8(zip_strerror(archive.get()))));
        const QString name = QString::fromUtf8(stat.name);
        if (name.endsWith(QLatin1Char('/')))
            continue; // a folder entry carries no part
        // The limit applies both to each entry's declared uncompressed size and to their running
        // total. For example, two 300 MiB entries pass one by one, but the second brings the total
        // to 600 MiB and fails.
        total += stat.size;
        if (stat.size > largestPackageBytes || total > largestPackageBytes)
            return fail(error, strings::text(QStringLiteral("docxTooLarge")).arg(shown));

        std::unique_ptr<zip_file_t, FileCloser> file(zip_fopen_index(archive.get(), zip_uint64_t(index), 0));
        if (!file)
            return fail(error, strings::text(QStringLiteral("docxDamaged"))
                                   .arg(shown, QString::fromUtf8(zip_strerror(archive.get()))));
        // The buffer is sized from the declared size, and the loop keeps reading until it is full.
        QByteArray content(qsizetype(stat.size), Qt::Uninitialized);
        zip_int64_t done = 0;
        while (done < zip_int64_t(stat.size)) {
            const zip_int64_t read = zip_fread(file.get(), content.data() + done, stat.size - zip_uint64_t(done));
            if (read <= 0) // a short or failed read: a truncated entry or a bad checksum
                return fail(error, strings::text(QStringLiteral("docxPartUnreadable"))
                                       .arg(shown, name, QString::fromUtf8(zip_file_strerror(file.get()))));
            done += read;
        }
        // One more byte must read as nothing. An entry that holds more than its declared size is
        // refused rather than silently cut short.
        char extra;
        if (zip_fread(file.get(), &extra, 1) != 0)
            return fail(error, strings::text(QStringLiteral("docxPartTooLong")).arg(shown, name));
        m_parts.append({name, content});
    }
    // An archive with no entries, or with only folder entries, is not a package.
    if (m_parts.isEmpty())
        return fail(error, strings::text(QStringLiteral("docxEmptyArchive")).arg(shown));
    return true;
}

QStringList DocxPackage::partNames() const
{
    QStringList names;
    for (const Part &p : m_parts)
        names << p.name;
    return names;
}

// Names are compared exactly and case-sensitively, and the first match wins.
int DocxPackage::indexOf(const QString &name) const
{
    for (int i = 0; i < m_parts.size(); ++i)
        if (m_parts.at(i).name == name)
            return i;
    return -1;
}

QByteArray DocxPackage::part(const QString &name) const
{
    const int index = indexOf(name);
    // A missing part and an empty part both come back as empty bytes.
    return index >= 0 ? m_parts.at(index).content : QByteArray();
}

void DocxPackage::setPart(const QString &name, const QByteArray &content)
{
    const int index = indexOf(name);
    if (index >= 0)
        m_parts[index].content = content;
    else
        m_parts.append({name, content});
}

bool DocxPackage::toZip(QByteArray *zip, QString *error) const
{
    zip_error_t zipError;
    zip_error_init(&zipError);
    // An empty, growable memory buffer that the new archive is written into.
    zip_source_t *buffer = zip_source_buffer_create(nullptr, 0, 0, &zipError);
    if (!buffer)
        return fail(
            error,
            strings::text(QStringLiteral("docxCannotBuild")).arg(QString::fromUtf8(zip_error_strerror(&zipError))));
    zip_t *archive = zip_open_from_source(buffer, ZIP_TRUNCATE, &zipError);
    if (!archive) {
        // The archive never took the buffer, so it is still this function's to free.
        zip_source_free(buffer);
        return fail(
            error,
            strings::text(QStringLiteral("docxCannotBuild")).arg(QString::fromUtf8(zip_error_strerror(&zipError))));
    }
    zip_source_keep(buffer); // the bytes are read back after the archive is closed

    // The extra reference from zip_source_keep means the buffer survives zip_discard and has to be
    // freed here as well.
    auto abandon = [&](const QString &why) {
        zip_discard(archive);
        zip_source_free(buffer);
        return fail(error, strings::text(QStringLiteral("docxCannotBuild")).arg(why));
    };
    for (const Part &p : m_parts) {
        // Freep 0 makes libzip read the part's bytes in place, so m_parts must stay unchanged
        // until zip_close. This const method keeps it unchanged.
        zip_source_t *source = zip_source_buffer(archive, p.content.constData(), zip_uint64_t(p.content.size()), 0);
        if (!source)
            return abandon(QString::fromUtf8(zip_strerror(archive)));
        const zip_int64_t index = zip_file_add(archive, p.name.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8);
        if (index < 0) {
            // A source that zip_file_add rejected still belongs to the caller.
            zip_source_free(source);
            return abandon(QString::fromUtf8(zip_strerror(archive)));
        }
        zip_set_file_compression(archive, zip_uint64_t(index), ZIP_CM_DEFLATE, 6);
    }
    // The compressed data is only produced here, when all the entries are written into the buffer.
    if (zip_close(archive) != 0)
        return abandon(QString::fromUtf8(zip_strerror(archive)));

    // The finished buffer is measured by seeking to its end, and then read back whole from the
    // start.
    bool ok = zip_source_open(buffer) == 0;
    if (ok) {
        zip_source_seek(buffer, 0, SEEK_END);
        const zip_int64_t size = zip_source_tell(buffer);
        zip_source_seek(buffer, 0, SEEK_SET);
        zip->resize(qsizetype(size));
        ok = size >= 0 && zip_source_read(buffer, zip->data(), zip_uint64_t(size)) == size;
        zip_source_close(buffer);
    }
    zip_source_free(buffer);
    // Returns true on success, and otherwise returns false with a message through fail.
    return ok || fail(error, strings::text(QStringLiteral("docxCannotReadBack")));
}

bool DocxPackage::save(const QString &path, QString *error) const
{
    QByteArray zip;
    // A build failure keeps toZip's message. Nothing has been written at that point.
    if (!toZip(&zip, error))
        return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return fail(error, strings::text(QStringLiteral("docxCannotWrite")).arg(path, file.errorString()));
    // Flushed before commit(), which closes the file first and so forgets why a write failed.
    errno = 0;
    // Short-circuiting means commit, which renames the temporary file into place, runs only after
    // a complete write and a successful flush. errno is reset above so that writeFailure sees only
    // the error from this write.
    if (file.write(zip) != zip.size() || !file.flush() || !file.commit())
        return fail(error, strings::text(QStringLiteral("docxCannotWrite")).arg(path, strings::writeFailure(file, errno)));
    return true;
}

} // namespace quorv::docx
