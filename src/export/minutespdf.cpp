#include "minutespdf.h"

#include "i18n/programtexts.h"

#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QPageLayout>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTextDocument>

namespace quorv::exporting {

bool isPdfTarget(const QString &path)
{
    return QFileInfo(path).suffix().compare(QLatin1String("pdf"), Qt::CaseInsensitive) == 0;
}

bool writeMinutesPdf(const QString &html, const QString &title, const QString &path, QString *error)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        *error = i18n::text(QStringLiteral("minutesPdfNotWritten")).arg(QDir::toNativeSeparators(path), file.errorString());
        return false;
    }
    {
        QPdfWriter writer(&file);
        writer.setTitle(title);
        writer.setCreator(QStringLiteral("Quorv"));
        // The text document keeps 2 cm of margin on every side of the page when it prints.
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0),
                                         QPageLayout::Millimeter));
        writer.setResolution(300);
        QTextDocument document;
        // DejaVu Sans holds Cyrillic as well as Latin; Qt falls back to another font for the rest.
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPointSizeF(10);
        document.setDefaultFont(font);
        document.setDefaultStyleSheet(QStringLiteral("h1 { font-size: 18pt; } h2 { font-size: 13pt; margin-top: 12px; } "
                                                     "th { font-weight: bold; } td, th { padding: 3px; }"));
        document.setHtml(html);
        document.print(&writer);
    }
    if (!file.commit()) {
        *error = i18n::text(QStringLiteral("minutesPdfNotWritten")).arg(QDir::toNativeSeparators(path), file.errorString());
        return false;
    }
    return true;
}

} // namespace quorv::exporting
