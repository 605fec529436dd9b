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
#include <memory>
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
    const GError *error = gsf_output_error(output);
    return error ? QString::fromUtf8(error->message) : strings::text(QStringLiteral("xlsCompoundFileNotWritten"));
}

} // namespace

bool writeCompoundFile(const QString &path, const QString &streamName, const QList<QByteArray> &pieces, QString *error)
{
    auto cannotWrite = [&](const QString &why) {
        *error = strings::text(QStringLiteral("xlsCannotWrite")).arg(QDir::toNativeSeparators(path), why);
        return false;
    };
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return cannotWrite(file.errorString());
    // libgsf writes straight into the temporary file through a stream of its own on the same file.
    const int descriptor = dup(file.handle());
    FILE *stream = descriptor >= 0 ? fdopen(descriptor, "wb") : nullptr;
    if (!stream) {
        if (descriptor >= 0)
            close(descriptor);
        return cannotWrite(QString::fromLocal8Bit(std::strerror(errno)));
    }
    bool written = false;
    {
        OutputPtr sink(gsf_output_stdio_new_FILE(path.toUtf8().constData(), stream, TRUE));
        OutfilePtr outfile(sink ? gsf_outfile_msole_new(sink.get()) : nullptr);
        OutputPtr child(outfile ? gsf_outfile_new_child(outfile.get(), streamName.toUtf8().constData(), FALSE) : nullptr);
        written = child != nullptr;
        for (const QByteArray &piece : pieces)
            written = written
                && (piece.isEmpty()
                    || gsf_output_write(child.get(), gsize(piece.size()), reinterpret_cast<const guint8 *>(piece.constData())));
        if (child)
            written = gsf_output_close(child.get()) && written;
        if (outfile)
            written = gsf_output_close(GSF_OUTPUT(outfile.get())) && written;
        if (!written) {
            const QString why = child ? gsfError(child.get()) : outfile ? gsfError(GSF_OUTPUT(outfile.get())) : QString();
            fclose(stream);
            return cannotWrite(why.isEmpty() ? strings::text(QStringLiteral("xlsCompoundFileNotWritten")) : why);
        }
    }
    if (fflush(stream) != 0) {
        const QString why = QString::fromLocal8Bit(std::strerror(errno));
        fclose(stream);
        return cannotWrite(why);
    }
    fclose(stream);
    if (!file.commit())
        return cannotWrite(file.errorString());
    return true;
}

} // namespace quorv::xls
