/*
 * Reshapes a bookmark's range in the document's XML so that new content can replace it. Small
 * walkers find the next node in document order and the nearest paragraph before or after a node.
 * bringIntoParagraph uses them to make each bookmark edge a direct child of a paragraph.
 * clearBookmark then finds the matching end by id, attaches both edges, copies run formatting into
 * the caller's holder document, removes the enclosed content and joins a multi-paragraph range
 * into its first paragraph.
 */
#include "bookmarkrange.h"

#include "platform/strings/stringsstore.h"

#include <cstring>

namespace quorv::docx {

namespace {

// Pre-order step: the first child, else the next sibling of the node or of its nearest ancestor
// that has one; a null node after the last one.
pugi::xml_node nextInDocument(pugi::xml_node node)
{
    if (node.first_child())
        return node.first_child();
    for (; node; node = node.parent())
        if (node.next_sibling())
            return node.next_sibling();
    return {};
}

// Depth-first, so the result is the first paragraph in document order. A paragraph is returned
// without looking inside it.
pugi::xml_node firstParagraphIn(const WordNames &w, const pugi::xml_node &node)
{
    if (w.is(node, "p"))
        return node;
    for (pugi::xml_node child : node.children())
        if (pugi::xml_node found = firstParagraphIn(w, child))
            return found;
    return {};
}

// The mirror of firstParagraphIn: children are searched from the last, so the result is the last
// paragraph in document order.
pugi::xml_node lastParagraphIn(const WordNames &w, const pugi::xml_node &node)
{
    if (w.is(node, "p"))
        return node;
    for (pugi::xml_node child = node.last_child(); child; child = child.previous_sibling())
        if (pugi::xml_node found = lastParagraphIn(w, child))
            return found;
    return {};
}

// Climbs through the ancestors and searches each following sibling's subtree, so the paragraph
// found is the first one after the node's own subtree.
pugi::xml_node paragraphAfter(const WordNames &w, pugi::xml_node node)
{
    for (; node; node = node.parent())
        for (pugi::xml_node sibling = node.next_sibling(); sibling; sibling = sibling.next_sibling())
            if (pugi::xml_node found = firstParagraphIn(w, sibling))
                return found;
    return {};
}

pugi::xml_node paragraphBefore(const WordNames &w, pugi::xml_node node)
{
    for (; node; node = node.parent())
        for (pugi::xml_node sibling = node.previous_sibling(); sibling; sibling = sibling.previous_sibling())
            if (pugi::xml_node found = lastParagraphIn(w, sibling))
                return found;
    return {};
}

// Moves a bookmark edge so that it is a child of a paragraph.
bool bringIntoParagraph(const WordNames &w, pugi::xml_node edge, bool isStart)
{
    // An edge nested inside a paragraph, for example in a hyperlink or content control, is lifted
    // to be the paragraph's child. It goes before the top-level wrapper for a start and after it
    // for an end, so the range widens to cover the whole wrapper.
    if (pugi::xml_node paragraph = enclosing(w, edge.parent(), "p")) {
        pugi::xml_node top = edge;
        while (top.parent() != paragraph)
            top = top.parent();
        if (top != edge) {
            if (isStart)
                paragraph.insert_move_before(edge, top);
            else
                paragraph.insert_move_after(edge, top);
        }
        return true;
    }
    if (isStart) {
        // An edge between paragraphs joins a neighbour. A start joins the beginning of the next
        // paragraph, after its pPr, which must remain the first child. An end joins the end of the
        // previous paragraph.
        pugi::xml_node paragraph = paragraphAfter(w, edge);
        if (!paragraph)
            return false;
        if (pugi::xml_node properties = paragraph.child(w("pPr").c_str()))
            paragraph.insert_move_after(edge, properties);
        else
            paragraph.prepend_move(edge);
    } else {
        pugi::xml_node paragraph = paragraphBefore(w, edge);
        if (!paragraph)
            return false;
        paragraph.append_move(edge);
    }
    return true;
}

void removeContentBetween(const WordNames &w, pugi::xml_node from, const pugi::xml_node &to)
{
    // Stops at to, or at the last sibling when to is null. Markers of other bookmarks and the
    // paragraph properties are kept.
    for (pugi::xml_node node = from; node && node != to;) {
        pugi::xml_node next = node.next_sibling();
        if (!isRangeMarker(w, node) && !w.is(node, "pPr"))
            node.parent().remove_child(node);
        node = next;
    }
}

// Paragraph-mark properties may record revisions; new text must not inherit those.
void dropRevisionMarks(const WordNames &w, pugi::xml_node properties)
{
    // The inner loop removes every repeated child of each kind.
    for (const char *mark : {"ins", "del", "moveFrom", "moveTo", "rPrChange"})
        while (pugi::xml_node child = properties.child(w(mark).c_str()))
            properties.remove_child(child);
}

} // namespace

pugi::xml_node findBookmarkStart(const WordNames &w, const pugi::xml_node &root, const QString &name)
{
    // Matches the name byte for byte and returns the first start in document order.
    const std::string wanted = name.toStdString();
    const std::string startName = w("bookmarkStart");
    const std::string nameAttribute = w("name");
    return root.find_node([&](const pugi::xml_node &node) {
        return startName == node.name() && wanted == node.attribute(nameAttribute.c_str()).value();
    });
}

bool clearBookmark(const WordNames &w, pugi::xml_node start, pugi::xml_document &holder, ClearedBookmark *cleared,
                   QString *error)
{
    const QString name = QString::fromUtf8(start.attribute(w("name").c_str()).value());
    const std::string id = start.attribute(w("id").c_str()).value();
    const std::string endName = w("bookmarkEnd");
    const std::string idAttribute = w("id");
    pugi::xml_node end;
    // Only nodes after the start in document order are searched, so an end with the same id that
    // lies before the start is not found.
    for (pugi::xml_node node = nextInDocument(start); node; node = nextInDocument(node))
        if (endName == node.name() && id == node.attribute(idAttribute.c_str()).value()) {
            end = node;
            break;
        }
    if (!end) {
        // An end that never comes: the bookmark marks a place, as a collapsed one does.
        end = start.parent().insert_child_after(endName.c_str(), start);
        end.append_attribute(idAttribute.c_str()) = id.c_str();
    }

    if (!bringIntoParagraph(w, start, true) || !bringIntoParagraph(w, end, false)) {
        if (error)
            *error = strings::text(QStringLiteral("docxBookmarkNotNearParagraph")).arg(name);
        return false;
    }
    // Here the start has moved into the next paragraph and the end into the previous one. Moving
    // the end right after the start collapses the bookmark in the start's paragraph.
    if (precedes(end, start)) // a collapsed bookmark between two paragraphs
        start.parent().insert_move_after(end, start);

    pugi::xml_node firstParagraph = start.parent();
    pugi::xml_node lastParagraph = end.parent();
    // Two paragraphs must share a parent, such as the body or one cell. A range from the body into
    // a table, or across cells, is refused.
    if (firstParagraph != lastParagraph && firstParagraph.parent() != lastParagraph.parent()) {
        if (error)
            *error = strings::text(QStringLiteral("docxBookmarkAcrossCells")).arg(name);
        return false;
    }

    // The format is copied into the cleared holder, so it survives the removal of the runs it came
    // from.
    holder.reset();
    pugi::xml_node format;
    bool foundRun = false;
    // The first run between the edges in document order counts, even one inside a wrapper. If that
    // run has no rPr, the format stays empty and the paragraph mark is not consulted.
    for (pugi::xml_node node = nextInDocument(start); node && node != end; node = nextInDocument(node))
        if (w.is(node, "r")) {
            foundRun = true;
            if (pugi::xml_node properties = node.child(w("rPr").c_str()))
                format = holder.append_copy(properties);
            break;
        }
    // The paragraph mark's run properties are used only when no run is enclosed.
    if (!foundRun)
        if (pugi::xml_node mark = firstParagraph.child(w("pPr").c_str()).child(w("rPr").c_str())) {
            format = holder.append_copy(mark);
            dropRevisionMarks(w, format);
        }

    if (firstParagraph == lastParagraph) {
        removeContentBetween(w, start.next_sibling(), end);
    } else {
        // Across paragraphs: the rest of the first paragraph, the paragraphs between and the last
        // paragraph's content before the end are removed. Then the last paragraph's remaining
        // nodes, the end included, move into the first, and its pPr is dropped with it.
        removeContentBetween(w, start.next_sibling(), pugi::xml_node());
        removeContentBetween(w, firstParagraph.next_sibling(), lastParagraph);
        removeContentBetween(w, lastParagraph.first_child(), end);
        for (pugi::xml_node node = lastParagraph.first_child(); node;) {
            pugi::xml_node next = node.next_sibling();
            if (!w.is(node, "pPr"))
                firstParagraph.append_move(node);
            node = next;
        }
        lastParagraph.parent().remove_child(lastParagraph);
    }

    // The start and end are now children of the paragraph, with the start first.
    cleared->paragraph = firstParagraph;
    cleared->start = start;
    cleared->end = end;
    cleared->runProperties = format;
    return true;
}

} // namespace quorv::docx
