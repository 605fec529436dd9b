#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace quorv::docx {

// A table to put into a document: a header row and body rows of plain text (a line break in a
// cell makes a new paragraph in it).
struct TableSpec
{
    QStringList header;
    QList<QStringList> rows;

    // The table style, by the name the document's styles part gives it; the first name found
    // wins. When none is there the table draws single grid lines of its own, so a table never
    // comes out without lines or fails over a style.
    QStringList styleNames;
    // The first column's width in twentieths of a point; the others share the rest of the text
    // width in proportion to their weights (equal shares when none are given).
    int firstColumnTwips = 500;
    QList<int> columnWeights;
    // The header row repeats on every page and stands out with bold text and this fill (RRGGBB,
    // empty for none).
    QString headerFill;
    bool centerFirstColumn = true;
};

} // namespace quorv::docx
