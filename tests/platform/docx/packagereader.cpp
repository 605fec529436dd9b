/*
 * Reads a docx package back for checks. open() loads every zip entry into m_parts by name and
 * parses word/document.xml into m_document; the queries then work on those. Elements and
 * attributes are matched by their local name, so "w:p" matches "p". packageProblem checks content
 * types, relationships and well-formedness, and the bookmark queries find a bookmarkStart by name
 * and walk in document order to the bookmarkEnd with the same id. writePackage and minimalPackage
 * build packages to read.
 */
#include "packagereader.h"

#include <QFile>

#include <cstring>
#include <functional>
#include <zip.h>

namespace quorv::test {

namespace {

// "w:t" gives "t"; a name without a colon is returned whole.
const char *localName(const pugi::xml_node &node)
{
    const char *name = node.name();
    const char *colon = std::strchr(name, ':');
    return colon ? colon + 1 : name;
}

// Depth-first over the descendants in document order, not the node itself. A visit returning false
// skips that child's subtree, but its later siblings are still visited, so callers that want to
// stop must keep returning false.
void walk(const pugi::xml_node &node, const std::function<bool(const pugi::xml_node &)> &visit)
{
    for (pugi::xml_node child : node.children()) {
        if (!visit(child))
            continue;
        walk(child, visit);
    }
}

// With folder "word", "styles.xml" becomes "word/styles.xml"; a leading slash means
// package-absolute, so "/word/x.xml" becomes "word/x.xml"; with an empty folder the target is
// taken as it is.
QString resolve(const QString &folder, const QString &target)
{
    if (target.startsWith(QLatin1Char('/')))
        return target.mid(1);
    return folder.isEmpty() ? target : folder + QLatin1Char('/') + target;
}

} // namespace

// Only element nodes count, so text and comment nodes never match.
bool PackageReader::isNamed(const pugi::xml_node &node, const char *name)
{
    return node.type() == pugi::node_element && std::strcmp(localName(node), name) == 0;
}

// Looks only at direct children and returns a null node when none matches.
pugi::xml_node PackageReader::child(const pugi::xml_node &node, const char *name)
{
    for (pugi::xml_node c : node.children())
        if (isNamed(c, name))
            return c;
    return {};
}

// The first attribute with that local name wins; an empty string comes back when there is none.
QString PackageReader::attribute(const pugi::xml_node &node, const char *name)
{
    for (pugi::xml_attribute a : node.attributes()) {
        const char *full = a.name();
        const char *colon = std::strchr(full, ':');
        if (std::strcmp(colon ? colon + 1 : full, name) == 0)
            return QString::fromUtf8(a.value());
    }
    return {};
}

// A t node gives its text directly. Otherwise the text of t and tab descendants is gathered per
// paragraph and the paragraphs are joined with '\n': a cell holding paragraphs "a" and "b" gives
// "a\nb".
QString PackageReader::textOf(const pugi::xml_node &node)
{
    QStringList paragraphs;
    QString current;
    bool inParagraph = isNamed(node, "p");
    if (isNamed(node, "t"))
        return QString::fromUtf8(node.text().get());
    walk(node, [&](const pugi::xml_node &n) {
        if (isNamed(n, "p")) {
            // A p closes the paragraph being gathered, if one was open.
            if (inParagraph)
                paragraphs << current;
            current.clear();
            inParagraph = true;
        } else if (isNamed(n, "t")) {
            current += QString::fromUtf8(n.text().get());
        } else if (isNamed(n, "tab")) {
            current += QLatin1Char('\t');
        }
        return true;
    });
    // Keeps the last paragraph, or the plain text when no paragraph was found.
    if (inParagraph || paragraphs.isEmpty())
        paragraphs << current;
    return paragraphs.join(QLatin1Char('\n'));
}

bool PackageReader::open(const QString &path)
{
    // Parts of a previously opened package are dropped first.
    m_parts.clear();
    int code = 0;
    // ZIP_CHECKCONS makes libzip check the archive's consistency; on failure code holds the libzip
    // error number.
    zip_t *archive = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
    if (!archive) {
        m_error = QStringLiteral("not a zip archive (libzip error %1)").arg(code);
        return false;
    }
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t stat;
        zip_stat_index(archive, zip_uint64_t(i), 0, &stat);
        zip_file_t *file = zip_fopen_index(archive, zip_uint64_t(i), 0);
        QByteArray content(qsizetype(stat.size), '\0');
        // -1 when the entry cannot be opened, so the size check below reports it.
        const zip_int64_t read = file ? zip_fread(file, content.data(), stat.size) : -1;
        if (file)
            zip_fclose(file);
        if (read != zip_int64_t(stat.size)) {
            m_error = QStringLiteral("entry %1 cannot be read").arg(QString::fromUtf8(stat.name));
            // The archive was opened read-only; zip_discard closes it without writing.
            zip_discard(archive);
            return false;
        }
        m_parts.insert(QString::fromUtf8(stat.name), content);
    }
    zip_discard(archive);
    if (!parse(QStringLiteral("word/document.xml"), m_document)) {
        m_error = QStringLiteral("word/document.xml missing or not well-formed");
        return false;
    }
    return true;
}

bool PackageReader::parse(const QString &name, pugi::xml_document &document) const
{
    if (!m_parts.contains(name))
        return false;
    const QByteArray content = m_parts.value(name);
    // parse_ws_pcdata keeps whitespace-only text, so a w:t holding only spaces keeps its text.
    return bool(document.load_buffer(content.constData(), size_t(content.size()), pugi::parse_default | pugi::parse_ws_pcdata));
}

// Returns an empty string when the package is consistent, otherwise the first problem found.
QString PackageReader::packageProblem() const
{
    pugi::xml_document types;
    if (!parse(QStringLiteral("[Content_Types].xml"), types))
        return QStringLiteral("[Content_Types].xml missing or not well-formed");
    bool documentTyped = false;
    for (pugi::xml_node entry : types.document_element().children()) {
        if (!isNamed(entry, "Override"))
            continue;
        // PartName "/word/document.xml" becomes "word/document.xml".
        const QString part = attribute(entry, "PartName").mid(1);
        if (!m_parts.contains(part))
            return QStringLiteral("content type given for the missing part %1").arg(part);
        documentTyped = documentTyped || (part == QLatin1String("word/document.xml")
                                          && attribute(entry, "ContentType").contains(QLatin1String("document.main+xml")));
    }
    if (!documentTyped)
        return QStringLiteral("word/document.xml has no main-document content type");
    // Every .xml and .rels part must parse; only .rels parts are then followed further.
    for (const QString &name : m_parts.keys()) {
        if (!name.endsWith(QLatin1String(".xml")) && !name.endsWith(QLatin1String(".rels")))
            continue;
        pugi::xml_document xml;
        if (!parse(name, xml))
            return QStringLiteral("%1 is not well-formed").arg(name);
        if (!name.endsWith(QLatin1String(".rels")))
            continue;
        // _rels/.rels belongs to the root, word/_rels/document.xml.rels to word/document.xml.
        const QString folder = name.section(QLatin1Char('/'), 0, -3);
        // For "word/_rels/document.xml.rels" the folder is "word", so Target "styles.xml" must
        // exist as "word/styles.xml"; External targets are not parts and are skipped.
        for (pugi::xml_node relation : xml.document_element().children())
            if (isNamed(relation, "Relationship") && attribute(relation, "TargetMode") != QLatin1String("External")
                && !m_parts.contains(resolve(folder, attribute(relation, "Target"))))
                return QStringLiteral("%1 points at the missing part %2").arg(name, attribute(relation, "Target"));
    }
    pugi::xml_document rels;
    // If _rels/.rels is missing the document stays empty, the loop runs no times and the missing
    // relationship is reported.
    parse(QStringLiteral("_rels/.rels"), rels);
    bool hasMain = false;
    for (pugi::xml_node relation : rels.document_element().children())
        hasMain = hasMain || (isNamed(relation, "Relationship") && attribute(relation, "Type").endsWith(QLatin1String("/officeDocument"))
                              && attribute(relation, "Target").endsWith(QLatin1String("word/document.xml")));
    return hasMain ? QString() : QStringLiteral("_rels/.rels has no main document relationship");
}

pugi::xml_node PackageReader::findStart(const QString &name) const
{
    pugi::xml_node found;
    // Once found, every visit returns false, so no subtree is entered again and the first match in
    // document order is kept.
    walk(m_document, [&](const pugi::xml_node &n) {
        if (!found && isNamed(n, "bookmarkStart") && attribute(n, "name") == name)
            found = n;
        return !found;
    });
    return found;
}

QString PackageReader::bookmarkText(const QString &name) const
{
    const pugi::xml_node start = findStart(name);
    if (!start)
        return QString();
    const QString id = attribute(start, "id");
    bool inside = false, done = false;
    bool begun = false;
    // When the start sits inside a paragraph, the first paragraph met after it gets a '\n'
    // separating it from the text already gathered.
    for (pugi::xml_node n = start.parent(); n; n = n.parent())
        begun = begun || isNamed(n, "p");
    QString text(QLatin1String(""));
    walk(m_document, [&](const pugi::xml_node &n) {
        // The walk still offers later siblings after done, so this check keeps anything past the
        // end out of the text.
        if (done)
            return false;
        if (n == start) {
            inside = true;
        } else if (inside && isNamed(n, "bookmarkEnd") && attribute(n, "id") == id) {
            done = true;
        } else if (inside && isNamed(n, "p")) {
            if (begun)
                text += QLatin1Char('\n');
            begun = true;
        } else if (inside && isNamed(n, "t")) {
            text += QString::fromUtf8(n.text().get());
        } else if (inside && isNamed(n, "tab")) {
            text += QLatin1Char('\t');
        }
        return true;
    });
    return text;
}

pugi::xml_node PackageReader::bookmarkTableNode(const QString &name) const
{
    const pugi::xml_node start = findStart(name);
    if (!start)
        return {};
    const QString id = attribute(start, "id");
    bool inside = false, done = false;
    pugi::xml_node table;
    // Only the first table opening between start and end is returned; a table that encloses the
    // start was entered before the start and is not found.
    walk(m_document, [&](const pugi::xml_node &n) {
        if (done || table)
            return false;
        if (n == start)
            inside = true;
        else if (inside && isNamed(n, "bookmarkEnd") && attribute(n, "id") == id)
            done = true;
        else if (inside && isNamed(n, "tbl"))
            table = n;
        return true;
    });
    return table;
}

QList<QStringList> PackageReader::bookmarkTable(const QString &name) const
{
    QList<QStringList> rows;
    const pugi::xml_node table = bookmarkTableNode(name);
    // A missing bookmark or table gives a null node with no children, so the result is empty.
    for (pugi::xml_node row : table.children()) {
        if (!isNamed(row, "tr"))
            continue;
        QStringList cells;
        for (pugi::xml_node cell : row.children())
            if (isNamed(cell, "tc"))
                cells << textOf(cell);
        rows << cells;
    }
    return rows;
}

int PackageReader::tableCount() const
{
    int count = 0;
    walk(m_document, [&](const pugi::xml_node &n) {
        // Nested tables count as well.
        count += isNamed(n, "tbl") ? 1 : 0;
        return true;
    });
    return count;
}

QStringList PackageReader::bodyParagraphs() const
{
    QStringList texts;
    // Only paragraphs directly under the body; paragraphs inside tables are left out.
    const pugi::xml_node body = child(m_document.document_element(), "body");
    for (pugi::xml_node block : body.children())
        if (isNamed(block, "p"))
            texts << textOf(block);
    return texts;
}

bool writePackage(const QString &path, const QMap<QString, QByteArray> &parts)
{
    int code = 0;
    // ZIP_TRUNCATE replaces an existing file at the path.
    zip_t *archive = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!archive)
        return false;
    for (auto it = parts.begin(); it != parts.end(); ++it) {
        // With freep 0 the buffer is not copied or freed; libzip reads it at zip_close, and the
        // caller's map keeps it alive until then.
        zip_source_t *source = zip_source_buffer(archive, it.value().constData(), zip_uint64_t(it.value().size()), 0);
        if (zip_file_add(archive, it.key().toUtf8().constData(), source, ZIP_FL_ENC_UTF_8) < 0) {
            // The source was not taken by the archive, so it is freed here.
            zip_source_free(source);
            zip_discard(archive);
            return false;
        }
    }
    // The archive is written only now, so write errors show up in this result.
    return zip_close(archive) == 0;
}

// Always gives content types, the root relationship and word/document.xml; the styles part, its
// content type and its relationship are added only when stylesXml is non-empty.
QMap<QString, QByteArray> minimalPackage(const QByteArray &bodyXml, const QByteArray &stylesXml)
{
    const QByteArray header = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
    QMap<QString, QByteArray> parts;
    parts[QStringLiteral("[Content_Types].xml")] =
        header + "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
                 "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
                 "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
                 "<Override PartName=\"/word/document.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/>"
        + QByteArray(stylesXml.isEmpty() ? "" : "<Override PartName=\"/word/styles.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.styles+xml\"/>")
        + "</Types>";
    parts[QStringLiteral("_rels/.rels")] =
        header + "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                 "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" Target=\"word/document.xml\"/>"
                 "</Relationships>";
    // Body XML with its own declaration is used as the whole document; anything else is wrapped in
    // w:document and w:body with a section properties block.
    if (bodyXml.startsWith("<?xml"))
        parts[QStringLiteral("word/document.xml")] = bodyXml; // a whole document of its own
    else
        parts[QStringLiteral("word/document.xml")] =
            header + "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"><w:body>" + bodyXml
            + "<w:sectPr><w:pgSz w:w=\"11906\" w:h=\"16838\"/><w:pgMar w:top=\"1134\" w:right=\"1134\" w:bottom=\"1134\" w:left=\"1134\"/></w:sectPr>"
              "</w:body></w:document>";
    if (!stylesXml.isEmpty()) {
        parts[QStringLiteral("word/styles.xml")] = stylesXml;
        // Target "styles.xml" resolves against the word folder to "word/styles.xml", so
        // packageProblem finds the part.
        parts[QStringLiteral("word/_rels/document.xml.rels")] =
            header + "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                     "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles\" Target=\"styles.xml\"/>"
                     "</Relationships>";
    }
    return parts;
}

} // namespace quorv::test
