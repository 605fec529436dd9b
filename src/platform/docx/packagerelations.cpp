/*
 * Locates the main document part and its styles part by reading the package's relationship parts.
 * The root "_rels/.rels" names the officeDocument, and that document's own relations part,
 * "folder/_rels/file.rels", names its styles. A relative target is resolved against the source
 * part's folder. When a target is missing, or resolves to a path starting with "..", the usual
 * Word part name is used instead.
 */
#include "packagerelations.h"

#include "docxpackage.h"

#include <QDir>

#include <pugixml.hpp>

namespace quorv::docx {

namespace {

// The target of the first relationship whose type ends with typeSuffix, resolved against the
// folder of the part the relationships belong to.
QString relationTarget(const DocxPackage &package, const QString &relationsPart, const QString &sourceFolder,
                       const char *typeSuffix)
{
    const QByteArray content = package.part(relationsPart);
    pugi::xml_document relations;
    // A missing or unparsable relations part gives an empty target, and the caller then falls
    // back.
    if (content.isEmpty() || !relations.load_buffer(content.constData(), size_t(content.size())))
        return {};
    for (pugi::xml_node relation : relations.document_element().children()) {
        const QString type = QString::fromUtf8(relation.attribute("Type").value());
        // The type is matched by its ending, so any namespace prefix matches. External targets are
        // skipped.
        if (!type.endsWith(QLatin1String(typeSuffix)) || QString::fromUtf8(relation.attribute("TargetMode").value()) == QLatin1String("External"))
            continue;
        const QString target = QString::fromUtf8(relation.attribute("Target").value());
        // A leading slash means the target starts at the package root. The slash is dropped
        // because stored part names have none.
        if (target.startsWith(QLatin1Char('/')))
            return QDir::cleanPath(target.mid(1));
        // For example, folder "word" and target "styles.xml" give "word/styles.xml". A target like
        // "../x" from the root stays "../x", which findMainParts rejects.
        return QDir::cleanPath(sourceFolder.isEmpty() ? target : sourceFolder + QLatin1Char('/') + target);
    }
    return {};
}

} // namespace

PackageParts findMainParts(const DocxPackage &package)
{
    PackageParts parts;
    parts.document = relationTarget(package, QStringLiteral("_rels/.rels"), QString(), "/officeDocument");
    if (parts.document.isEmpty() || parts.document.startsWith(QLatin1String("..")))
        parts.document = QStringLiteral("word/document.xml");
    // For example, "word/document.xml" gives the relations part "word/_rels/document.xml.rels". A
    // name with no slash gives "_rels/document.xml.rels".
    const qsizetype slash = parts.document.lastIndexOf(QLatin1Char('/'));
    const QString folder = slash >= 0 ? parts.document.left(slash) : QString();
    const QString file = parts.document.mid(slash + 1);
    const QString relations = (folder.isEmpty() ? QString() : folder + QLatin1Char('/')) + QStringLiteral("_rels/") + file
                              + QStringLiteral(".rels");
    parts.styles = relationTarget(package, relations, folder, "/styles");
    if (parts.styles.isEmpty() || parts.styles.startsWith(QLatin1String("..")))
        parts.styles = (folder.isEmpty() ? QString() : folder + QLatin1Char('/')) + QStringLiteral("styles.xml");
    return parts;
}

} // namespace quorv::docx
