/*
 * Helpers for editing WordprocessingML with pugixml. WordNames reads the prefix that the root
 * element binds to the main namespace. Every element name built or tested here goes through that
 * prefix, so a part with a default namespace or an unusual prefix is handled like one using "w:".
 * precedes and enclosing walk parent chains. The two run builders share fillRun, which splits text
 * at tabs and passes each piece through xmlSafeUtf8 before it enters the tree.
 */
#include "wordxml.h"

#include <QVector>

#include <cstring>

namespace quorv::docx {

namespace {

constexpr const char *mainNamespace = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";

// The copied properties go in before any text, so they lead the run's children. Tabs become
// separate w:tab elements between text pieces. For example, "a\tb" gives t, tab, t. A lone "\t"
// splits into two empty pieces, which gives a single w:tab and no empty w:t.
void fillRun(const WordNames &w, pugi::xml_node run, const pugi::xml_node &runProperties, const QString &text)
{
    if (runProperties)
        run.append_copy(runProperties);
    const QStringList pieces = text.split(QLatin1Char('\t'));
    for (int i = 0; i < pieces.size(); ++i) {
        if (i > 0)
            run.append_child(w("tab").c_str());
        if (pieces.at(i).isEmpty())
            continue;
        pugi::xml_node t = run.append_child(w("t").c_str());
        // Without xml:space="preserve", leading and trailing spaces of a piece could be dropped by
        // a reader.
        t.append_attribute("xml:space") = "preserve";
        t.text().set(xmlSafeUtf8(pieces.at(i)).c_str());
    }
}

} // namespace

WordNames::WordNames(const pugi::xml_node &root)
{
    // "w:" stays the prefix when there is no root or no attribute binds the main namespace.
    m_prefix = "w:";
    if (!root)
        return;
    // The first attribute whose value is the main namespace URI decides. A plain xmlns gives an
    // empty prefix, and xmlns:x gives "x:".
    for (const pugi::xml_attribute &attribute : root.attributes()) {
        if (std::strcmp(attribute.value(), mainNamespace) != 0)
            continue;
        const char *name = attribute.name();
        if (std::strcmp(name, "xmlns") == 0) {
            m_prefix.clear();
            return;
        }
        if (std::strncmp(name, "xmlns:", 6) == 0) {
            m_prefix = std::string(name + 6) + ":";
            return;
        }
    }
}

bool WordNames::is(const pugi::xml_node &node, const char *localName) const
{
    const char *name = node.name();
    // With an empty prefix the whole name must equal localName, so a prefixed name such as "x:p"
    // never matches "p".
    return node.type() == pugi::node_element && std::strncmp(name, m_prefix.data(), m_prefix.size()) == 0
           && std::strcmp(name + m_prefix.size(), localName) == 0;
}

bool isRangeMarker(const WordNames &w, const pugi::xml_node &node)
{
    static const char *const markers[] = {"bookmarkStart",     "bookmarkEnd",     "commentRangeStart",
                                          "commentRangeEnd",   "permStart",       "permEnd",
                                          "moveFromRangeStart", "moveFromRangeEnd", "moveToRangeStart",
                                          "moveToRangeEnd"};
    for (const char *marker : markers)
        if (w.is(node, marker))
            return true;
    return false;
}

bool precedes(const pugi::xml_node &a, const pugi::xml_node &b)
{
    // Both paths run from the root down to the node. The first level where they differ holds the
    // two sibling branches to compare.
    QVector<pugi::xml_node> pathA, pathB;
    for (pugi::xml_node n = a; n; n = n.parent())
        pathA.prepend(n);
    for (pugi::xml_node n = b; n; n = n.parent())
        pathB.prepend(n);
    qsizetype level = 0;
    while (level < pathA.size() && level < pathB.size() && pathA.at(level) == pathB.at(level))
        ++level;
    // If one path is a prefix of the other, one node is an ancestor of the other. When a equals b,
    // both paths end at the same level, so the result is true.
    if (level == pathA.size() || level == pathB.size())
        return level == pathA.size(); // an ancestor comes first
    // Scanning forward from a's branch and reaching b's branch means a's branch comes first.
    // Running off the end means b's branch lies earlier.
    for (pugi::xml_node n = pathA.at(level); n; n = n.next_sibling())
        if (n == pathB.at(level))
            return true;
    return false;
}

pugi::xml_node enclosing(const WordNames &w, pugi::xml_node node, const char *localName)
{
    // The node itself is tested first. A null node is returned when no ancestor matches.
    for (; node; node = node.parent())
        if (w.is(node, localName))
            return node;
    return {};
}

std::string xmlSafeUtf8(const QString &text)
{
    QString safe;
    safe.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // A valid surrogate pair is copied whole and its low half skipped. A lone surrogate falls
        // through and is rejected by the range test below.
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            safe += c;
            safe += text.at(++i);
            continue;
        }
        const char16_t u = c.unicode();
        // These are the character ranges XML 1.0 allows within the BMP. Other control characters
        // and U+FFFE and U+FFFF are dropped.
        const bool allowed = u == 0x9 || u == 0xA || u == 0xD || (u >= 0x20 && u < 0xD800) || (u >= 0xE000 && u <= 0xFFFD);
        if (allowed)
            safe += c;
    }
    return safe.toStdString();
}

pugi::xml_node appendRun(const WordNames &w, pugi::xml_node parent, const pugi::xml_node &runProperties, const QString &text)
{
    pugi::xml_node run = parent.append_child(w("r").c_str());
    fillRun(w, run, runProperties, text);
    return run;
}

pugi::xml_node insertRunAfter(const WordNames &w, pugi::xml_node parent, pugi::xml_node after,
                              const pugi::xml_node &runProperties, const QString &text)
{
    // A null sibling puts the new run first among parent's children.
    pugi::xml_node run = after ? parent.insert_child_after(w("r").c_str(), after) : parent.prepend_child(w("r").c_str());
    fillRun(w, run, runProperties, text);
    return run;
}

} // namespace quorv::docx
