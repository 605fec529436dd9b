#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <pugixml.hpp>

namespace quorv::test {

// Reads a .docx package the way a test should: with libzip and pugixml directly, sharing no code
// with the toolkit that wrote it. Element names are compared by local name, whatever the prefix.
class PackageReader
{
public:
    bool open(const QString &path);
    QString error() const { return m_error; }

    QStringList partNames() const { return m_parts.keys(); }
    QByteArray part(const QString &name) const { return m_parts.value(name); }
    bool parse(const QString &name, pugi::xml_document &document) const;

    // An empty text when the package is sound: every part the content types and relationships
    // name exists, and every XML part parses.
    QString packageProblem() const;

    // The text a bookmark encloses in the main document: paragraphs joined by "\n", tabs as "\t".
    // A null string when there is no such bookmark.
    QString bookmarkText(const QString &name) const;
    // The rows and cells of the first table the bookmark encloses (cell paragraphs joined by "\n").
    QList<QStringList> bookmarkTable(const QString &name) const;
    pugi::xml_node bookmarkTableNode(const QString &name) const;
    // Every table of the document, in order.
    int tableCount() const;
    // The texts of the paragraphs of the body (outside tables), in order.
    QStringList bodyParagraphs() const;

    const pugi::xml_document &document() const { return m_document; }

    static bool isNamed(const pugi::xml_node &node, const char *localName);
    static pugi::xml_node child(const pugi::xml_node &node, const char *localName);
    static QString attribute(const pugi::xml_node &node, const char *localName);
    static QString textOf(const pugi::xml_node &node); // paragraphs joined by "\n"

private:
    pugi::xml_node findStart(const QString &name) const;
    QMap<QString, QByteArray> m_parts;
    pugi::xml_document m_document;
    QString m_error;
};

// Writes a package from its parts with libzip, for fixtures the toolkit has to read.
bool writePackage(const QString &path, const QMap<QString, QByteArray> &parts);

// A minimal word-processing package around a body's XML (prefix w:); styles.xml only when given.
QMap<QString, QByteArray> minimalPackage(const QByteArray &bodyXml, const QByteArray &stylesXml = {});

} // namespace quorv::test
