#pragma once

#include <QTextDocumentFragment>
#include <QVariant>

class QMimeData;

namespace quorv::richedit {

// What a paste or a drop puts into a rich-text document, made from the dropped or copied data
// alone: nothing it names (a picture, a style sheet, a file, a web address) is ever loaded.
// - HTML keeps its text, formatting, lists, tables and links, and loses every picture, embedded
//   or linked: a document stored as HTML would otherwise carry a screenshot's megabytes as a
//   data URL, or point at a file or an address that other readers cannot reach. A text that wants
//   a picture has a better place for it beside the text (an attachment).
// - HTML larger than richTextLimit characters once its pictures are gone, or with more than
//   tableCellLimit table cells, goes in as plain text (the data's own plain text, or else the
//   HTML's text with tabs between cells): Qt takes seconds to import and lay out the thousands of
//   cells a spreadsheet copies, and the same rows as plain text go in quickly.
// - Plain text of any size goes in as text; bytes that are not UTF-8 arrive as replacement
//   characters.
// Control characters other than tab and line breaks are dropped, and so are unpaired surrogates:
// they are invisible, a database text cannot hold NUL, and XML documents hold none of them.
inline constexpr qsizetype richTextLimit = 1024 * 1024;
inline constexpr int tableCellLimit = 1000;

// What a document is given for any resource its text names (a picture, a style sheet): a blank
// picture or an empty text. Nothing is read, and since there is an answer Qt does not go and read
// the named file itself.
QVariant inertResource(int type);

// Whether the data holds anything pastedFragment() would insert. Without richText only plain text
// counts.
bool isPastable(const QMimeData *source, bool richText);
QTextDocumentFragment pastedFragment(const QMimeData *source, bool richText);

} // namespace quorv::richedit
