#pragma once

#include "wordxml.h"

#include <QString>

namespace quorv::docx {

// A bookmark made ready to take new content: both edges are children of one paragraph, start
// before end, and what the bookmark enclosed is gone, marks of other bookmarks excepted.
struct ClearedBookmark
{
    pugi::xml_node paragraph;
    pugi::xml_node start;
    pugi::xml_node end;
    // The run properties new text should carry: those of the first enclosed run, else of the
    // paragraph mark; an empty node when there are none. Lives in the holder document given.
    pugi::xml_node runProperties;
};

pugi::xml_node findBookmarkStart(const WordNames &w, const pugi::xml_node &root, const QString &name);

// Brings the bookmark into the shape above. Bookmarks come in many shapes: edges inside
// hyperlinks or content controls (the bookmark widens to the whole of them), edges between
// paragraphs, a collapsed bookmark, a bookmark over several paragraphs (their remains join the
// first one, as typing over such a selection does). Fails only for a bookmark whose edges lie in
// different table cells or have no paragraph to attach to.
bool clearBookmark(const WordNames &w, pugi::xml_node start, pugi::xml_document &holder, ClearedBookmark *cleared,
                   QString *error);

} // namespace quorv::docx
