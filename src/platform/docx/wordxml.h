#pragma once

#include <QString>

#include <pugixml.hpp>

#include <string>

namespace quorv::docx {

// Element and attribute names of WordprocessingML under the prefix the part itself binds to the
// main namespace: "w" in every file Word writes, but another writer may choose another one.
class WordNames
{
public:
    explicit WordNames(const pugi::xml_node &root = {});

    std::string operator()(const char *localName) const { return m_prefix + localName; }
    bool is(const pugi::xml_node &node, const char *localName) const;

private:
    std::string m_prefix; // "w:" or "" for a default namespace
};

// Bookmark, comment and permission edges: zero-width marks that belong to no text and are kept
// wherever text is removed around them.
bool isRangeMarker(const WordNames &w, const pugi::xml_node &node);

// Whether a comes before b in document order (both in the same document, neither an ancestor of the other).
bool precedes(const pugi::xml_node &a, const pugi::xml_node &b);

// The nearest ancestor (or the node itself) with the given local name.
pugi::xml_node enclosing(const WordNames &w, pugi::xml_node node, const char *localName);

// Text safe for XML 1.0: characters that no XML file may contain are dropped.
std::string xmlSafeUtf8(const QString &text);

// Appends one run with the given run properties (may be empty) and text; tabs become w:tab.
pugi::xml_node appendRun(const WordNames &w, pugi::xml_node parent, const pugi::xml_node &runProperties, const QString &text);
// The same run, placed after a sibling.
pugi::xml_node insertRunAfter(const WordNames &w, pugi::xml_node parent, pugi::xml_node after,
                              const pugi::xml_node &runProperties, const QString &text);

} // namespace quorv::docx
