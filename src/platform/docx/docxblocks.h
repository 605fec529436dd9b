#pragma once

#include <QList>
#include <QtGlobal>
#include <QString>

#include <memory>

namespace quorv::docx {

// The body of a document as plain blocks for a printed copy: paragraphs with their headings
// (Title, Heading 1…3 and styles based on them, by the styles part), bold and italic runs, tabs and
// line breaks, and tables whose first row is the header. What a printed copy of the minutes needs;
// drawings, fields and the page layout are left out.
struct TextRun
{
    QString text; // a tab is two em spaces, a line break U+2028
    bool bold = false;
    bool italic = false;
};

struct Paragraph
{
    int headingLevel = 0; // 1 for a title, 2…4 for headings 1…3, 0 for body text
    bool emphasised = false; // the subject line, set apart as the templates set it apart
    Qt::Alignment alignment = Qt::AlignLeft;
    QList<TextRun> runs;

    QString text() const;
};

struct Table
{
    QList<QList<QList<Paragraph>>> rows; // rows of cells of paragraphs; the first row is the header
};

struct Block
{
    Paragraph paragraph;          // when table is null
    std::shared_ptr<Table> table; // shared: blocks are copied cheaply
};

} // namespace quorv::docx
