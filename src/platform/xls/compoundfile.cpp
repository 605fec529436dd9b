// GLib's headers use "signals" as a name: they come before any Qt header.
#include <gsf/gsf-outfile-msole.h>
#include <gsf/gsf-outfile.h>
#include <gsf/gsf-output-memory.h>
#include <gsf/gsf-output.h>

#include "compoundfile.h"

#include <QDir>
#include <QSaveFile>

#include <memory>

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
    return error ? QString::fromUtf8(error->message) : QStringLiteral("the compound file could not be written");
}

} // namespace

bool writeCompoundFile(const QString &path, const QString &streamName, const QList<QByteArray> &pieces, QString *error)
{
    // The compound file is assembled in memory (its directory is written last, at the front); closing
    // the compound file closes it.
    OutputPtr sink(gsf_output_memory_new());
    {
        OutfilePtr outfile(gsf_outfile_msole_new(sink.get()));
        if (!outfile) {
            *error = QStringLiteral("Cannot start a compound file.");
            return false;
        }
        OutputPtr stream(gsf_outfile_new_child(outfile.get(), streamName.toUtf8().constData(), FALSE));
        if (!stream) {
            *error = gsfError(GSF_OUTPUT(outfile.get()));
            return false;
        }
        for (const QByteArray &piece : pieces) {
            if (!piece.isEmpty()
                && !gsf_output_write(stream.get(), gsize(piece.size()), reinterpret_cast<const guint8 *>(piece.constData()))) {
                *error = gsfError(stream.get());
                return false;
            }
        }
        if (!gsf_output_close(stream.get()) || !gsf_output_close(GSF_OUTPUT(outfile.get()))) {
            *error = gsfError(GSF_OUTPUT(outfile.get()));
            return false;
        }
    }
    const guint8 *bytes = gsf_output_memory_get_bytes(GSF_OUTPUT_MEMORY(sink.get()));
    const gsf_off_t size = gsf_output_size(sink.get());

    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        *error = QStringLiteral("Cannot write %1: %2").arg(QDir::toNativeSeparators(path), file.errorString());
        return false;
    }
    if (file.write(reinterpret_cast<const char *>(bytes), qint64(size)) != qint64(size) || !file.commit()) {
        *error = QStringLiteral("Cannot write %1: %2").arg(QDir::toNativeSeparators(path), file.errorString());
        return false;
    }
    return true;
}

} // namespace quorv::xls
