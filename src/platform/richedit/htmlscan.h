#pragma once

#include <QString>

namespace quorv::richedit::htmlscan {

// Quick passes over HTML text that never parse it: each reads the text once, so they stay fast on
// megabytes that Qt's rich-text import would take seconds over. They work on tags as written,
// which is all a decision about pasting needs; they are no HTML parser.

// The HTML without its <img> tags (a picture embedded as a data URL is most of a pasted
// screenshot's HTML). An <img> tag that never closes takes the rest of the text with it.
QString withoutImageTags(const QString &html);

// The number of table cells (<td> and <th> tags), counting no further than limit + 1.
int tableCellCount(const QString &html, int limit);

// The text of HTML for when it is too large to import: cells end with a tab, rows, paragraphs,
// line breaks and list items with a line break, runs of white space become one space, the
// content of <head>, <style> and <script> is left out and character references are decoded.
QString plainText(const QString &html);

} // namespace quorv::richedit::htmlscan
