// GLib's headers use "signals" as a name: they come before any Qt header.
#include <gsf/gsf-outfile-msole.h>
#include <gsf/gsf-outfile.h>
#include <gsf/gsf-output-stdio.h>
#include <gsf/gsf-output.h>

#include "compoundfile.h"

#include "platform/strings/stringsstore.h"

#include <QDir>
#include <QSaveFile>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace quorv::xls {

namespace {

struct GObjectUnref
{
    void operator()(gpointer object) const { g_object_unref(object); }
};
using OutputPtr = std::unique_ptr<GsfOutput, GObjectUnref>;
using OutfilePtr = std::unique_ptr<GsfOutfile, GObjectUnref>;

QString gsfError(GsfOutput *output)
{
    const GError *error = output ? gsf_output_error(output) : nullptr;
    return error ? QString::fromUtf8(error->message) : QString();
}

QString systemError()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

} // namespace

// The temporary file and libgsf's objects writing into it, released in reverse order.
struct CompoundFileWriter::Files
{
    explicit Files(const QString &path) : file(path) {}
    ~Files()
    {
        // An abandoned file is closed before it is dropped, as libgsf expects of its streams.
        if (child && !gsf_output_is_closed(child.get()))
            gsf_output_close(child.get());
        if (outfile && !gsf_output_is_closed(GSF_OUTPUT(outfile.get())))
            gsf_output_close(GSF_OUTPUT(outfile.get()));
        child.reset();
        outfile.reset();
        sink.reset();
        if (stream)
            fclose(stream);
    }

    QSaveFile file;
    FILE *stream = nullptr;
    OutputPtr sink;
    OutfilePtr outfile;
    OutputPtr child;
};

CompoundFileWriter::CompoundFileWriter(const QString &path) : m_path(path) {}

CompoundFileWriter::~CompoundFileWriter() = default;

bool CompoundFileWriter::fail(const QString &why)
{
    if (m_error.isEmpty())
        m_error = strings::text(QStringLiteral("xlsCannotWrite"))
                      .arg(QDir::toNativeSeparators(m_path),
                           why.isEmpty() ? strings::text(QStringLiteral("xlsCompoundFileNotWritten")) : why);
    m_files.reset(); // the temporary file goes
    return false;
}

bool CompoundFileWriter::open(const QString &streamName)
{
    m_files = std::make_unique<Files>(m_path);
    Files &files = *m_files;
    if (!files.file.open(QIODevice::WriteOnly))
        return fail(files.file.errorString());
    // libgsf writes straight into the temporary file through a stream of its own on the same file.
    const int descriptor = dup(files.file.handle());
    files.stream = descriptor >= 0 ? fdopen(descriptor, "wb") : nullptr;
    if (!files.stream) {
        const QString why = systemError();
        if (descriptor >= 0)
            close(descriptor);
        return fail(why);
    }
    // The sink does not own the stream: Files closes it, and checks the flush first on commit.
    files.sink.reset(gsf_output_stdio_new_FILE(m_path.toUtf8().constData(), files.stream, TRUE));
    files.outfile.reset(files.sink ? gsf_outfile_msole_new(files.sink.get()) : nullptr);
    files.child.reset(files.outfile ? gsf_outfile_new_child(files.outfile.get(), streamName.toUtf8().constData(), FALSE)
                                    : nullptr);
    if (!files.child)
        return fail(gsfError(files.outfile ? GSF_OUTPUT(files.outfile.get()) : files.sink.get()));
    return true;
}

bool CompoundFileWriter::write(QByteArrayView piece)
{
    if (!m_files)
        return false;
    if (piece.isEmpty())
        return true;
    if (!gsf_output_write(m_files->child.get(), gsize(piece.size()), reinterpret_cast<const guint8 *>(piece.data())))
        return fail(gsfError(m_files->child.get()));
    return true;
}

bool CompoundFileWriter::commit()
{
    if (!m_files)
        return false;
    Files &files = *m_files;
    if (!gsf_output_close(files.child.get()))
        return fail(gsfError(files.child.get()));
    if (!gsf_output_close(GSF_OUTPUT(files.outfile.get())))
        return fail(gsfError(GSF_OUTPUT(files.outfile.get())));
    files.child.reset();
    files.outfile.reset();
    files.sink.reset();
    if (fflush(files.stream) != 0)
        return fail(systemError());
    fclose(files.stream);
    files.stream = nullptr;
    if (!files.file.commit())
        return fail(files.file.errorString());
    m_files.reset();
    return true;
}

} // namespace quorv::xls
