#pragma once

#include "tablespec.h"
#include "wordxml.h"

namespace quorv::docx {

// Builds a table into an empty w:tbl element. styleId may be empty: then the table gets its own
// single borders and cell margins instead of a style's. textWidthTwips is the width the table
// spans.
void buildTable(const WordNames &w, pugi::xml_node table, const TableSpec &spec, const QString &styleId,
                int textWidthTwips);

// The width between the margins of the document's last section, in twips.
int textWidthTwips(const WordNames &w, const pugi::xml_node &body);

} // namespace quorv::docx
