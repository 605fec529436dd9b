/*
 * Writes a table into an empty tbl node from a TableSpec. It adds the table properties (a style,
 * or lines and cell margins of its own), a fixed layout and a total width, then a grid with one
 * column per computed width, then the header row and the body rows. Every row gets exactly as many
 * cells as the header has columns. Each line of a cell's text becomes a paragraph, with its text
 * added through appendRun. textWidthTwips gives the width of the text area that the columns are
 * fitted to.
 */
#include "wordtable.h"

#include <QRegularExpression>

#include <algorithm>
#include <numeric>

namespace quorv::docx {

namespace {

// A4 with margins of 2 cm: what a section without sizes gets.
constexpr int defaultTextWidthTwips = 9638;
// No column is made narrower than this, whatever the spec or the page allows.
constexpr int narrowestColumnTwips = 200;

void setValue(const WordNames &w, pugi::xml_node node, const char *attribute, const std::string &value)
{
    node.append_attribute(w(attribute).c_str()) = value.c_str();
}

pugi::xml_node addElement(const WordNames &w, pugi::xml_node parent, const char *name,
                          std::initializer_list<std::pair<const char *, std::string>> attributes = {})
{
    pugi::xml_node element = parent.append_child(w(name).c_str());
    for (const auto &[attribute, value] : attributes)
        setValue(w, element, attribute, value);
    return element;
}

// For example, with textWidth 9638, a first column of 500 and three columns with weights {2}, the
// weights become {2, 1} and rest is 9138. The other columns are then 6092 and 3046, for a total of
// 9638. Weights beyond the column count are ignored, and weights below 1 are raised to 1. Integer
// division can leave the total a few twips short.
QList<int> columnWidths(const TableSpec &spec, int columns, int textWidth)
{
    QList<int> widths;
    if (columns <= 0)
        return widths;
    const int first = std::max(spec.firstColumnTwips, narrowestColumnTwips);
    widths << first;
    const int others = columns - 1;
    if (others == 0)
        return widths;
    QList<int> weights = spec.columnWeights.mid(0, others);
    while (weights.size() < others)
        weights << 1;
    for (int &weight : weights)
        weight = std::max(weight, 1);
    const int totalWeight = std::accumulate(weights.begin(), weights.end(), 0);
    // When the first column leaves less than 200 twips for each other column, each still gets 200,
    // and the table grows wider than the text.
    const int rest = std::max(textWidth - first, others * narrowestColumnTwips);
    for (int weight : weights)
        widths << std::max(narrowestColumnTwips, int(qint64(rest) * weight / totalWeight));
    return widths;
}

void addBorders(const WordNames &w, pugi::xml_node properties)
{
    // Used only when there is no table style: single lines of sz 4 (in eighths of a point) on
    // every outer and inner edge.
    pugi::xml_node borders = addElement(w, properties, "tblBorders");
    for (const char *edge : {"top", "left", "bottom", "right", "insideH", "insideV"})
        addElement(w, borders, edge, {{"val", "single"}, {"sz", "4"}, {"space", "0"}, {"color", "auto"}});
}

void addCellMargins(const WordNames &w, pugi::xml_node properties)
{
    pugi::xml_node margins = addElement(w, properties, "tblCellMar");
    addElement(w, margins, "left", {{"w", "108"}, {"type", "dxa"}});
    addElement(w, margins, "right", {{"w", "108"}, {"type", "dxa"}});
}

void addCell(const WordNames &w, pugi::xml_node row, const QString &text, int width, bool header, bool centered,
             const TableSpec &spec)
{
    pugi::xml_node cell = addElement(w, row, "tc");
    pugi::xml_node cellProperties = addElement(w, cell, "tcPr");
    addElement(w, cellProperties, "tcW", {{"w", std::to_string(width)}, {"type", "dxa"}});
    if (header && !spec.headerFill.isEmpty())
        addElement(w, cellProperties, "shd", {{"val", "clear"}, {"color", "auto"}, {"fill", spec.headerFill.toStdString()}});

    // CRLF is listed first so that it splits only once, as does every other single line break.
    // split always yields at least one line, so every cell gets the paragraph a cell needs.
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|[\r\n\u2028\u2029]"));
    const QStringList lines = text.split(lineBreak);
    // The holder owns the bold run properties for the whole loop. Body cells pass a null node
    // instead.
    pugi::xml_document holder;
    pugi::xml_node runProperties;
    if (header) {
        runProperties = holder.append_child(w("rPr").c_str());
        addElement(w, runProperties, "b");
    }
    for (const QString &line : lines) {
        pugi::xml_node paragraph = addElement(w, cell, "p");
        if (centered) {
            pugi::xml_node paragraphProperties = addElement(w, paragraph, "pPr");
            addElement(w, paragraphProperties, "jc", {{"val", "center"}});
        }
        // An empty line still adds its paragraph, but with no run.
        if (!line.isEmpty())
            appendRun(w, paragraph, runProperties, line);
    }
}

void addRow(const WordNames &w, pugi::xml_node table, const QStringList &cells, const QList<int> &widths, bool header,
            const TableSpec &spec)
{
    pugi::xml_node row = addElement(w, table, "tr");
    pugi::xml_node rowProperties = addElement(w, row, "trPr");
    // cantSplit keeps each row on one page, and tblHeader makes the header row repeat on every
    // page.
    addElement(w, rowProperties, "cantSplit");
    if (header)
        addElement(w, rowProperties, "tblHeader");
    for (qsizetype column = 0; column < widths.size(); ++column)
        addCell(w, row, cells.value(column), widths.at(column), header, column == 0 && spec.centerFirstColumn, spec);
}

} // namespace

int textWidthTwips(const WordNames &w, const pugi::xml_node &body)
{
    const pugi::xml_node section = body.child(w("sectPr").c_str());
    // A missing sectPr or pgSz reads as 0, which selects the default.
    const int page = section.child(w("pgSz").c_str()).attribute(w("w").c_str()).as_int();
    const pugi::xml_node margins = section.child(w("pgMar").c_str());
    const int text = page - margins.attribute(w("left").c_str()).as_int() - margins.attribute(w("right").c_str()).as_int()
                     - margins.attribute(w("gutter").c_str()).as_int();
    // For example, an A4 page of 11906 twips with 1134-twip margins and no gutter gives 9638. A
    // result of 1000 or less also falls back to the default.
    return page > 0 && text > 1000 ? text : defaultTextWidthTwips;
}

void buildTable(const WordNames &w, pugi::xml_node table, const TableSpec &spec, const QString &styleId,
                int textWidth)
{
    // An empty header still gives one column, so the table is never empty.
    const int columns = int(std::max<qsizetype>(spec.header.size(), 1));
    const QList<int> widths = columnWidths(spec, columns, textWidth);
    const int total = std::accumulate(widths.begin(), widths.end(), 0);

    // The properties are added in the order the schema requires. This is why the two styleId
    // checks are spread around the layout element instead of being merged.
    pugi::xml_node properties = addElement(w, table, "tblPr");
    if (!styleId.isEmpty())
        addElement(w, properties, "tblStyle", {{"val", styleId.toStdString()}});
    addElement(w, properties, "tblW", {{"w", std::to_string(total)}, {"type", "dxa"}});
    if (styleId.isEmpty())
        addBorders(w, properties);
    // Fixed layout keeps the narrow first column as asked instead of growing it to fit.
    addElement(w, properties, "tblLayout", {{"type", "fixed"}});
    if (styleId.isEmpty())
        addCellMargins(w, properties);
    // Turns on first-row and first-column formatting and turns off vertical banding, for whatever
    // style is applied.
    addElement(w, properties, "tblLook",
               {{"val", "04A0"}, {"firstRow", "1"}, {"lastRow", "0"}, {"firstColumn", "1"}, {"lastColumn", "0"},
                {"noHBand", "0"}, {"noVBand", "1"}});

    pugi::xml_node grid = addElement(w, table, "tblGrid");
    for (int width : widths)
        addElement(w, grid, "gridCol", {{"w", std::to_string(width)}});

    // The header row always comes first, so the tblHeader mark sits on the table's first row.
    addRow(w, table, spec.header, widths, true, spec);
    for (const QStringList &row : spec.rows)
        addRow(w, table, row, widths, false, spec);
}

} // namespace quorv::docx
