/*
 * Turns a document body into HTML by walking its block children: paragraphs become p or h1 to h4
 * tags, tables become bordered HTML tables, and block-level sdt wrappers are entered for their
 * content. A Converter carries the output string and the name helpers: w for the body's element
 * names and sw for those of the styles part, which is read only to settle heading levels.
 * bodyToHtml seeds the string with the opening tags, runs the walk and closes them. Table cells go
 * back through the same block walk with inTable set, so headings are never made inside a table.
 */
#include "docxhtml.h"

#include <QHash>

namespace quorv::docx {

namespace {

// A null node or a missing attribute both come back as an empty string, which callers read as no
// value.
QString attribute(const pugi::xml_node &node, const WordNames &w, const char *name)
{
    return QString::fromUtf8(node.attribute(w(name).c_str()).value());
}

// The heading level of a paragraph style (1 for a title), following basedOn up to a few steps;
// 0 for body text.
int headingLevel(const QString &styleId, const pugi::xml_document &styles, const WordNames &sw)
{
    // The loop stops on an empty id, so a paragraph with no pStyle is body text at once. The
    // five-step limit also ends a basedOn chain that loops back on itself. For example, id
    // "Heading2" gives "2", plus 1 is 3, so the tag is h3. A bare "Heading" gives 0 + 1, which is
    // clamped up to 2, and "Heading9" is clamped down to 4.
    QString id = styleId;
    for (int step = 0; step < 5 && !id.isEmpty(); ++step) {
        const QString lower = id.toLower();
        if (lower == QLatin1String("title"))
            return 1;
        if (lower.startsWith(QLatin1String("heading")))
            return std::clamp(lower.mid(7).trimmed().toInt() + 1, 2, 4);
        pugi::xml_node style;
        const std::string styleName = sw("style");
        // A linear scan of the styles part for the style with this exact styleId, repeated at
        // every step of the chain.
        for (pugi::xml_node candidate : styles.document_element().children(styleName.c_str()))
            if (attribute(candidate, sw, "styleId") == id) {
                style = candidate;
                break;
            }
        // An id that the styles part does not define counts as body text rather than being guessed
        // from the id.
        if (!style)
            return 0;
        // The style's display name, such as "heading 2", is checked when its id is not itself a
        // heading id. For example, "heading 2" gives 2 + 1, so it becomes h3.
        const QString name = attribute(style.child(sw("name").c_str()), sw, "val").toLower();
        if (name == QLatin1String("title"))
            return 1;
        if (name.startsWith(QLatin1String("heading ")))
            return std::clamp(name.mid(8).toInt() + 1, 2, 4);
        // A style with no basedOn gives an empty id, which ends the loop with 0.
        id = attribute(style.child(sw("basedOn").c_str()), sw, "val");
    }
    return 0;
}

// A toggle such as b or i counts as off when its element is absent, including when properties is a
// null node. It counts as on when the element has no val. The values "0" and "false" turn it off.
bool isOn(const pugi::xml_node &properties, const WordNames &w, const char *name)
{
    const pugi::xml_node flag = properties.child(w(name).c_str());
    if (!flag)
        return false;
    const QString value = attribute(flag, w, "val");
    return value.isEmpty() || (value != QLatin1String("0") && value != QLatin1String("false"));
}

// The string grows in document order through paragraph, table and runs. The references must
// outlive the converter, which bodyToHtml keeps on its stack.
struct Converter
{
    const WordNames &w;
    const pugi::xml_document &styles;
    const WordNames &sw;
    QString html;

    // Each run is wrapped on its own, with italic inside bold, and the tags are closed in reverse
    // order so the nesting stays valid. Only the listed wrapper elements are entered. Any other
    // child of a paragraph contributes no text.
    void runs(const pugi::xml_node &parent)
    {
        for (pugi::xml_node child : parent.children()) {
            if (w.is(child, "r")) {
                const pugi::xml_node properties = child.child(w("rPr").c_str());
                const bool bold = isOn(properties, w, "b");
                const bool italic = isOn(properties, w, "i");
                html += bold ? QStringLiteral("<b>") : QString();
                html += italic ? QStringLiteral("<i>") : QString();
                for (pugi::xml_node part : child.children()) {
                    if (w.is(part, "t"))
                        html += QString::fromUtf8(part.text().get()).toHtmlEscaped();
                    else if (w.is(part, "tab"))
                        html += QStringLiteral("&emsp;&emsp;");
                    else if (w.is(part, "br") || w.is(part, "cr"))
                        html += QStringLiteral("<br/>");
                }
                html += italic ? QStringLiteral("</i>") : QString();
                html += bold ? QStringLiteral("</b>") : QString();
            } else if (w.is(child, "hyperlink") || w.is(child, "smartTag") || w.is(child, "sdt")
                       || w.is(child, "sdtContent") || w.is(child, "ins")) {
                // An sdt is entered here, and then its sdtContent is entered in turn, so runs
                // inside content controls come out as well.
                runs(child);
            }
        }
    }

    void paragraph(const pugi::xml_node &p, bool inTable)
    {
        const pugi::xml_node properties = p.child(w("pPr").c_str());
        const QString style = attribute(properties.child(w("pStyle").c_str()), w, "val");
        const QString align = attribute(properties.child(w("jc").c_str()), w, "val");
        // Inside a table the heading lookup is skipped, so every cell paragraph is a plain p.
        const int level = inTable ? 0 : headingLevel(style, styles, sw);
        const QString tag = level > 0 ? QStringLiteral("h%1").arg(level) : QStringLiteral("p");
        QString attributes;
        // Only centre, right and end alignment change the output. Any other jc value, or none,
        // leaves the paragraph at the default alignment.
        if (align == QLatin1String("center"))
            attributes = QStringLiteral(" align=\"center\"");
        else if (align == QLatin1String("right") || align == QLatin1String("end"))
            attributes = QStringLiteral(" align=\"right\"");
        // The subject line of the minutes is set apart as the templates set it apart.
        if (level == 0 && style.contains(QLatin1String("Subject"), Qt::CaseInsensitive))
            attributes += QStringLiteral(" style=\"font-size:14pt; font-weight:bold\"");
        // The same tag string opens and closes the paragraph, so a heading level never mismatches
        // its end tag.
        html += u'<' + tag + attributes + u'>';
        runs(p);
        html += QStringLiteral("</") + tag + u'>';
    }

    void table(const pugi::xml_node &tbl)
    {
        html += QStringLiteral("<table border=\"1\" cellspacing=\"0\" cellpadding=\"4\" width=\"100%\" "
                               "style=\"border-collapse:collapse; border-color:#808080\">");
        // Only the first w:tr becomes th cells, because the flag is cleared after the first row,
        // whatever the table's own header marks say.
        bool header = true;
        // The names outlive the loops: pugixml's named ranges keep a pointer to them.
        const std::string rowName = w("tr");
        const std::string cellName = w("tc");
        for (pugi::xml_node row : tbl.children(rowName.c_str())) {
            html += QStringLiteral("<tr>");
            for (pugi::xml_node cell : row.children(cellName.c_str())) {
                html += header ? QStringLiteral("<th bgcolor=\"#e8eef7\" align=\"left\">") : QStringLiteral("<td>");
                // Cell content runs through the block walk, so paragraphs and nested tables inside
                // a cell are converted too.
                blocks(cell, true);
                html += header ? QStringLiteral("</th>") : QStringLiteral("</td>");
            }
            html += QStringLiteral("</tr>");
            header = false;
        }
        html += QStringLiteral("</table>");
    }

    // Only p, tbl and the sdtContent of an sdt are converted. Section properties, bookmarks and
    // any other body children add nothing.
    void blocks(const pugi::xml_node &parent, bool inTable)
    {
        for (pugi::xml_node child : parent.children()) {
            if (w.is(child, "p"))
                paragraph(child, inTable);
            else if (w.is(child, "tbl"))
                table(child);
            else if (w.is(child, "sdt"))
                blocks(child.child(w("sdtContent").c_str()), inTable);
        }
    }
};

} // namespace

// The body and both name helpers are borrowed only for the length of this call, and the returned
// string is a complete HTML document.
QString bodyToHtml(const pugi::xml_node &body, const WordNames &w, const pugi::xml_document &styles, const WordNames &stylesW)
{
    Converter converter{w, styles, stylesW, QStringLiteral("<html><body>")};
    converter.blocks(body, false);
    converter.html += QStringLiteral("</body></html>");
    return converter.html;
}

} // namespace quorv::docx
