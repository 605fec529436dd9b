/*
 * Opens a .docx package, keeps its main document and styles parts parsed in memory, writes text or
 * tables into bookmarks and saves the package again. Private holds the package, both parsed trees
 * and each tree's element names. open fills them; the bookmark setters go through clear and then
 * insert content after the cleared start; save writes only the document part back. blocks reads
 * the body for printing through bodyBlocks. The other methods rely on the body and names that a
 * successful open sets up.
 */
#include "docxdocument.h"

#include "docxfailure.h"

#include "blockreader.h"

#include "bookmarkrange.h"
#include "docxpackage.h"
#include "packagerelations.h"
#include "wordtable.h"

#include "platform/strings/stringsstore.h"

#include <QRegularExpression>

#include <sstream>

namespace quorv::docx {

namespace {

// Whitespace-only text is kept: a run of spaces in w:t is content.
constexpr unsigned parseOptions = pugi::parse_default | pugi::parse_declaration | pugi::parse_ws_pcdata;

bool parsePart(const DocxPackage &package, const QString &name, pugi::xml_document &document, QString *error)
{
    const QByteArray content = package.part(name);
    // Whitespace-only text is kept through parseOptions, and the encoding is taken from the
    // content itself.
    const pugi::xml_parse_result result = document.load_buffer(content.constData(), size_t(content.size()), parseOptions,
                                                               pugi::encoding_auto);
    // The message carries the part name, pugixml's description and the byte offset of the error.
    if (!result)
        return fail(error, strings::text(QStringLiteral("docxPartNotWellFormed"))
                               .arg(name, QString::fromUtf8(result.description()))
                               .arg(result.offset));
    return true;
}

QByteArray serialize(const pugi::xml_document &document)
{
    struct Writer : pugi::xml_writer
    {
        QByteArray bytes;
        void write(const void *data, size_t size) override { bytes.append(static_cast<const char *>(data), qsizetype(size)); }
    } writer;
    // Raw formatting adds no indentation or newlines, so no whitespace enters w:t content.
    document.save(writer, "", pugi::format_raw, pugi::encoding_utf8);
    return writer.bytes;
}

} // namespace

struct DocxDocument::Private
{
    DocxPackage package;
    QString documentPart;
    QString stylesPart;
    pugi::xml_document document;
    pugi::xml_document styles;
    WordNames w;
    WordNames stylesW;

    pugi::xml_node body() const { return document.document_element().child(w("body").c_str()); }

    bool clear(const QString &name, pugi::xml_document &holder, ClearedBookmark *cleared, QString *error)
    {
        const pugi::xml_node start = findBookmarkStart(w, document, name);
        // A name with no bookmarkStart fails with the docxNoBookmark text.
        if (!start)
            return fail(error, strings::text(QStringLiteral("docxNoBookmark")).arg(name));
        return clearBookmark(w, start, holder, cleared, error);
    }

    // Copies from's pPr as the first child of to and returns the copy, or a null node when from
    // has none.
    pugi::xml_node copyParagraphProperties(const pugi::xml_node &from, pugi::xml_node to)
    {
        const pugi::xml_node properties = from.child(w("pPr").c_str());
        if (!properties)
            return {};
        pugi::xml_node copy = to.prepend_copy(properties);
        // A section break belongs to the last paragraph of its section only.
        while (pugi::xml_node section = copy.child(w("sectPr").c_str()))
            copy.remove_child(section);
        return copy;
    }
};

DocxDocument::DocxDocument() : d(std::make_unique<Private>()) {}

DocxDocument::~DocxDocument() = default;

bool DocxDocument::open(const QString &path, QString *error)
{
    // Each open starts from a fresh Private, so any earlier document's state is dropped even if
    // this open fails.
    d = std::make_unique<Private>();
    if (!d->package.open(path, error))
        return false;
    const PackageParts parts = findMainParts(d->package);
    if (!d->package.contains(parts.document))
        return fail(error, strings::text(QStringLiteral("docxNoMainPart")).arg(parts.document));
    d->documentPart = parts.document;
    if (!parsePart(d->package, d->documentPart, d->document, error))
        return false;
    // The body's element names are taken from the document's root element, and the styles part
    // gets its own.
    d->w = WordNames(d->document.document_element());
    if (!d->body())
        return fail(error, strings::text(QStringLiteral("docxNoBody")).arg(d->documentPart));
    if (d->package.contains(parts.styles)) {
        d->stylesPart = parts.styles;
        // Styles only matter for the table style; unreadable styles just mean it is not found.
        if (!parsePart(d->package, d->stylesPart, d->styles, nullptr))
            d->styles.reset();
        // After a failed parse, the reset styles document has no root, so tableStyleId returns an
        // empty id.
        d->stylesW = WordNames(d->styles.document_element());
    }
    return true;
}

QStringList DocxDocument::bookmarkNames() const
{
    QStringList names;
    // Collects the name of every bookmarkStart in document order, duplicates included.
    struct Walker : pugi::xml_tree_walker
    {
        std::string startName, nameAttribute;
        QStringList names;
        bool for_each(pugi::xml_node &node) override
        {
            if (startName == node.name())
                names << QString::fromUtf8(node.attribute(nameAttribute.c_str()).value());
            return true;
        }
    } walker;
    walker.startName = d->w("bookmarkStart");
    walker.nameAttribute = d->w("name");
    d->document.traverse(walker);
    names = walker.names;
    return names;
}

bool DocxDocument::hasBookmark(const QString &name) const
{
    return bool(findBookmarkStart(d->w, d->document, name));
}

bool DocxDocument::setBookmarkText(const QString &name, const QString &text, QString *error)
{
    pugi::xml_document holder;
    ClearedBookmark cleared;
    if (!d->clear(name, holder, &cleared, error))
        return false;
    const WordNames &w = d->w;

    // CRLF counts as one break; any lone CR, LF, line separator or paragraph separator counts as
    // another. "a\r\nb\n\nc" gives "a", "b", "", "c", and the empty line becomes an empty
    // paragraph.
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|[\r\n\u2028\u2029]"));
    const QStringList lines = text.split(lineBreak);
    pugi::xml_node paragraph = cleared.paragraph;
    // The anchor is the node after which the next run goes. It starts at the bookmark's start, so
    // the first line lands inside the bookmark.
    pugi::xml_node anchor = cleared.start;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i > 0) {
            // The rest of the paragraph (the bookmark's end and whatever follows it) moves on
            // with each new line, so it ends up after the last one.
            pugi::xml_node next = paragraph.parent().insert_child_after(w("p").c_str(), paragraph);
            pugi::xml_node properties = d->copyParagraphProperties(cleared.paragraph, next);
            // With no anchor, when the original paragraph has no pPr, the whole content of the
            // previous paragraph moves.
            for (pugi::xml_node node = anchor ? anchor.next_sibling() : paragraph.first_child(); node;) {
                pugi::xml_node following = node.next_sibling();
                next.append_move(node);
                node = following;
            }
            // The next run goes after the copied pPr, or at the front when there is none.
            anchor = properties;
            paragraph = next;
        }
        // The inserted run becomes the anchor. An empty line adds no run, so its paragraph holds
        // only properties.
        if (!lines.at(i).isEmpty())
            anchor = insertRunAfter(w, paragraph, anchor, cleared.runProperties, lines.at(i));
    }
    if (paragraph != cleared.paragraph) {
        // A section break after the bookmark's paragraph now belongs after the last new one.
        pugi::xml_node first = cleared.paragraph.child(w("pPr").c_str());
        if (pugi::xml_node section = first.child(w("sectPr").c_str())) {
            pugi::xml_node last = paragraph.child(w("pPr").c_str());
            if (!last)
                last = paragraph.prepend_child(w("pPr").c_str());
            last.append_move(section);
        }
    }
    return true;
}

bool DocxDocument::setBookmarkTable(const QString &name, const TableSpec &table, QString *error)
{
    pugi::xml_document holder;
    ClearedBookmark cleared;
    if (!d->clear(name, holder, &cleared, error))
        return false;
    const WordNames &w = d->w;
    pugi::xml_node paragraph = cleared.paragraph;
    pugi::xml_node container = paragraph.parent();

    // Text before the bookmark stays above the table in a paragraph of its own.
    bool textBefore = false;
    // Any element before the start other than pPr or a range marker counts as text.
    for (pugi::xml_node node = paragraph.first_child(); node != cleared.start; node = node.next_sibling())
        textBefore = textBefore || (node.type() == pugi::node_element && !w.is(node, "pPr") && !isRangeMarker(w, node));
    if (textBefore) {
        pugi::xml_node above = container.insert_child_before(w("p").c_str(), paragraph);
        pugi::xml_node properties = d->copyParagraphProperties(paragraph, above);
        // Everything before the start except the pPr moves into a new paragraph above, which gets
        // a copy of the pPr.
        for (pugi::xml_node node = paragraph.first_child(); node != cleared.start;) {
            pugi::xml_node next = node.next_sibling();
            if (node != paragraph.child(w("pPr").c_str()))
                above.append_move(node);
            node = next;
        }
        Q_UNUSED(properties);
    }

    QString styleId;
    // The first name that matches a table style in the styles part wins. With no match, the id
    // stays empty.
    for (const QString &styleName : table.styleNames) {
        styleId = tableStyleId(styleName);
        if (!styleId.isEmpty())
            break;
    }
    pugi::xml_node tableNode = container.insert_child_before(w("tbl").c_str(), paragraph);
    buildTable(w, tableNode, table, styleId, textWidthTwips(w, d->body()));
    // The bookmark's edges now surround the table, so the bookmark encloses it.
    container.insert_move_before(cleared.start, tableNode);
    container.insert_move_after(cleared.end, tableNode);

    // The emptied paragraph goes when another paragraph follows the table anyway; a table must
    // not be the last thing in a cell or before the final section properties, nor touch another
    // table (the two would merge).
    bool emptied = true;
    for (pugi::xml_node node : paragraph.children())
        emptied = emptied && (node.type() != pugi::node_element || w.is(node, "pPr") || isRangeMarker(w, node));
    pugi::xml_node following = paragraph.next_sibling();
    // Non-element nodes and range markers are skipped to find the next real sibling.
    while (following && (following.type() != pugi::node_element || isRangeMarker(w, following)))
        following = following.next_sibling();
    const bool sectionEnd = bool(paragraph.child(w("pPr").c_str()).child(w("sectPr").c_str()));
    // When the paragraph is removed, the range markers still in it are moved before it, just after
    // the table, so other bookmarks keep their edges.
    if (emptied && !sectionEnd && w.is(following, "p")) {
        for (pugi::xml_node node = paragraph.first_child(); node;) {
            pugi::xml_node next = node.next_sibling();
            if (isRangeMarker(w, node))
                container.insert_move_before(node, paragraph);
            node = next;
        }
        container.remove_child(paragraph);
    }
    return true;
}

QString DocxDocument::tableStyleId(const QString &name) const
{
    const pugi::xml_node root = d->styles.document_element();
    if (!root)
        return {};
    const WordNames &w = d->stylesW;
    const std::string wanted = name.toStdString();
    const std::string styleElement = w("style"); // outlives the loop: children() keeps the pointer
    for (pugi::xml_node style : root.children(styleElement.c_str())) {
        // Only styles of type "table" are matched, by the exact val of their w:name. The result is
        // their styleId.
        if (std::string("table") != style.attribute(w("type").c_str()).value())
            continue;
        if (wanted == style.child(w("name").c_str()).attribute(w("val").c_str()).value())
            return QString::fromUtf8(style.attribute(w("styleId").c_str()).value());
    }
    return {};
}

bool DocxDocument::save(const QString &path, QString *error)
{
    // Only the document part is rewritten; the styles part is left as it was in the package.
    d->package.setPart(d->documentPart, serialize(d->document));
    return d->package.save(path, error);
}

QList<Block> DocxDocument::blocks() const
{
    return bodyBlocks(d->body(), d->w, d->styles, d->stylesW);
}

} // namespace quorv::docx
