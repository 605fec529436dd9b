#pragma once

#include "wordxml.h"

#include <QString>

namespace quorv::docx {

// The body of a document as simple HTML for Qt's rich text: paragraphs with their headings
// (Title, Heading 1…3 and styles based on them, by the styles part), bold and italic runs, tabs
// and line breaks, and tables with their first row as the header. What a printed copy needs of
// the minutes; drawings, fields and the page layout are left out.
QString bodyToHtml(const pugi::xml_node &body, const WordNames &w, const pugi::xml_document &styles,
                   const WordNames &stylesW);

} // namespace quorv::docx
