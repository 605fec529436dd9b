#pragma once

#include "docxblocks.h"
#include "wordxml.h"

namespace quorv::docx {

// The blocks of a document's body, with headings found through its styles part.
QList<Block> bodyBlocks(const pugi::xml_node &body, const WordNames &w, const pugi::xml_document &styles,
                        const WordNames &stylesW);

} // namespace quorv::docx
