/*
 * Turns a WordprocessingML body into the plain Block, Paragraph and TextRun tree.
 * Converter::blocks walks the body's children; paragraph reads style and alignment and gathers
 * text through runs; table recurses into blocks for each cell. Body elements are matched through
 * w, while headingLevel searches the separate styles document through sw, its own names.
 */
#include "blockreader.h"

#include <QHash>

namespace quorv::docx {

namespace {

// An absent node or attribute yields an empty string, since pugixml returns an empty value for it.
QString attribute(const pugi::xml_node &node, const WordNames &w, const char *name)
{
    return QString::fromUtf8(node.attribute(w(name).c_str()).value());
}

// The heading level of a paragraph style (1 for a title), following basedOn up to a few steps;
// 0 for body text.
int headingLevel(const QString &styleId, const pugi::xml_document &styles, const WordNames &sw)
{
    QString id = styleId;
    // At most five styles are followed, so a basedOn chain that loops still ends. An empty id,
    // from a paragraph with no style or a style with no basedOn, stops the walk with 0.
    for (int step = 0; step < 5 && !id.isEmpty(); ++step) {
        const QString lower = id.toLower();
        if (lower == QLatin1String("title"))
            return 1;
        if (lower.startsWith(QLatin1String("heading")))
            return std::clamp(lower.mid(7).trimmed().toInt() + 1, 2, 4);
        pugi::xml_node style;
        const std::string styleName = sw("style");
        for (pugi::xml_node candidate : styles.document_element().children(styleName.c_str()))
            if (attribute(candidate, sw, "styleId") == id) {
                style = candidate;
                break;
            }
        if (!style)
            return 0;
        // The display name is checked too, so a style with a custom id but the name "heading 1"
        // gives 2.
        const QString name = attribute(style.child(sw("name").c_str()), sw, "val").toLower();
        if (name == QLatin1String("title"))
            return 1;
        if (name.startsWith(QLatin1String("heading ")))
            return std::clamp(name.mid(8).toInt() + 1, 2, 4);
        id = attribute(style.child(sw("basedOn").c_str()), sw, "val");
    }
    return 0;
}

bool isOn(const pugi::xml_node &properties, const WordNames &w, const char *name)
{
    const pugi::xml_node flag = properties.child(w(name).c_str());
    if (!flag)
        return false;
    const QString value = attribute(flag, w, "val");
    // A toggle with no val is on. Only "0" and "false" turn it off.
    return value.isEmpty() || (value != QLatin1String("0") && value != QLatin1String("false"));
}

struct Converter
{
    const WordNames &w;
    const pugi::xml_document &styles;
    const WordNames &sw;

    void runs(const pugi::xml_node &parent, Paragraph *paragraph)
    {
        for (pugi::xml_node child : parent.children()) {
            if (w.is(child, "r")) {
                const pugi::xml_node properties = child.child(w("rPr").c_str());
                // Bold and italic come from the run's own properties only; formatting inherited
                // from styles is not looked up.
                TextRun run{QString(), isOn(properties, w, "b"), isOn(properties, w, "i")};
                for (pugi::xml_node part : child.children()) {
                    // A tab becomes two em spaces, and w:br or w:cr becomes a line separator;
                    // other run children add nothing.
                    if (w.is(part, "t"))
                        run.text += QString::fromUtf8(part.text().get());
                    else if (w.is(part, "tab"))
                        run.text += QStringLiteral("\u2003\u2003");
                    else if (w.is(part, "br") || w.is(part, "cr"))
                        run.text += QChar(QChar::LineSeparator);
                }
                // Runs that produce no text are dropped.
                if (!run.text.isEmpty())
                    paragraph->runs << run;
            } else if (w.is(child, "hyperlink") || w.is(child, "smartTag") || w.is(child, "sdt")
                       || w.is(child, "sdtContent") || w.is(child, "ins")) {
                // These wrappers are entered so that their runs join the paragraph. Other
                // children, w:del among them, are not read.
                runs(child, paragraph);
            }
        }
    }

    Paragraph paragraph(const pugi::xml_node &p, bool inTable)
    {
        const pugi::xml_node properties = p.child(w("pPr").c_str());
        const QString style = attribute(properties.child(w("pStyle").c_str()), w, "val");
        const QString align = attribute(properties.child(w("jc").c_str()), w, "val");
        Paragraph result;
        // A paragraph inside a table cell is never a heading.
        result.headingLevel = inTable ? 0 : headingLevel(style, styles, sw);
        if (align == QLatin1String("center"))
            result.alignment = Qt::AlignHCenter;
        else if (align == QLatin1String("right") || align == QLatin1String("end"))
            result.alignment = Qt::AlignRight;
        // Body text whose style id contains "Subject", in any case, is set apart.
        result.emphasised = result.headingLevel == 0 && style.contains(QLatin1String("Subject"), Qt::CaseInsensitive);
        runs(p, &result);
        return result;
    }

    std::shared_ptr<Table> table(const pugi::xml_node &tbl)
    {
        auto result = std::make_shared<Table>();
        // The names outlive the loops: pugixml's named ranges keep a pointer to them.
        const std::string rowName = w("tr");
        const std::string cellName = w("tc");
        for (pugi::xml_node row : tbl.children(rowName.c_str())) {
            QList<QList<Paragraph>> cells;
            for (pugi::xml_node cell : row.children(cellName.c_str())) {
                QList<Paragraph> paragraphs;
                // Each cell's content is read as blocks with inTable set.
                for (const Block &block : blocks(cell, true))
                    if (!block.table) // a table inside a cell is left out
                        paragraphs << block.paragraph;
                cells << paragraphs;
            }
            result->rows << cells;
        }
        return result;
    }

    QList<Block> blocks(const pugi::xml_node &parent, bool inTable)
    {
        QList<Block> result;
        // A block-level content control contributes its content's blocks in place, flattened into
        // this list.
        for (pugi::xml_node child : parent.children()) {
            if (w.is(child, "p"))
                result << Block{paragraph(child, inTable), nullptr};
            else if (w.is(child, "tbl"))
                result << Block{Paragraph(), table(child)};
            else if (w.is(child, "sdt"))
                result << blocks(child.child(w("sdtContent").c_str()), inTable);
        }
        return result;
    }
};

} // namespace

QString Paragraph::text() const
{
    QString result;
    for (const TextRun &run : runs)
        result += run.text;
    return result;
}

QList<Block> bodyBlocks(const pugi::xml_node &body, const WordNames &w, const pugi::xml_document &styles,
                        const WordNames &stylesW)
{
    return Converter{w, styles, stylesW}.blocks(body, false);
}

} // namespace quorv::docx
