// A minutes template as the minutes document uses it: opened from the file, its bookmarks looked
// up, filled with text of several lines and with tables, and its body read back as blocks (what a
// PDF copy is printed from). An input that is no zip archive is taken as the main document's XML
// and packed with a styles part, so that the XML handling is fuzzed beyond the zip reader too.
#include "fuzzinput.h"

#include "platform/docx/docxdocument.h"
#include "platform/docx/docxpackage.h"

#include <QDir>
#include <QFileInfo>

#include <cstddef>
#include <cstdint>
#include <cstring>

using namespace quorv::docx;

namespace {

const QByteArray xmlHeader = QByteArrayLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n");

// A package around the given main document, with styles that name a table style and a heading.
QString packedDocument(const QByteArray &documentXml, const QString &folder)
{
    DocxPackage package;
    package.setPart(QStringLiteral("[Content_Types].xml"),
                    xmlHeader + "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
                                "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
                                "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
                                "<Override PartName=\"/word/document.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/>"
                                "<Override PartName=\"/word/styles.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.styles+xml\"/>"
                                "</Types>");
    package.setPart(QStringLiteral("_rels/.rels"),
                    xmlHeader + "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                                "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" Target=\"word/document.xml\"/>"
                                "</Relationships>");
    package.setPart(QStringLiteral("word/document.xml"), documentXml);
    package.setPart(QStringLiteral("word/styles.xml"),
                    xmlHeader + "<w:styles xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\">"
                                "<w:style w:type=\"paragraph\" w:default=\"1\" w:styleId=\"Normal\"><w:name w:val=\"Normal\"/></w:style>"
                                "<w:style w:type=\"paragraph\" w:styleId=\"Heading1\"><w:name w:val=\"heading 1\"/></w:style>"
                                "<w:style w:type=\"table\" w:styleId=\"TableGrid\"><w:name w:val=\"Table Grid\"/></w:style>"
                                "</w:styles>");
    package.setPart(QStringLiteral("word/_rels/document.xml.rels"),
                    xmlHeader + "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                                "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles\" Target=\"styles.xml\"/>"
                                "</Relationships>");
    const QString path = QDir(folder).filePath(QStringLiteral("packed.docx"));
    QString error;
    if (!package.save(path, &error))
        qFatal("fuzz: cannot write %s: %s", qPrintable(path), qPrintable(error));
    return path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QString path = quorv::fuzz::inputFile(data, size, QStringLiteral("template.docx"));
    if (size < 4 || std::memcmp(data, "PK\x03\x04", 4) != 0)
        path = packedDocument(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)), QFileInfo(path).path());
    DocxDocument document;
    QString error;
    if (!document.open(path, &error))
        return 0;
    const QStringList names = document.bookmarkNames();
    for (const QString &name : {QStringLiteral("Date"), QStringLiteral("Subject"), QStringLiteral("MOM")}) {
        if (document.hasBookmark(name))
            document.setBookmarkText(name, QStringLiteral("first line\nsecond line\n\nlast"), &error);
    }
    TableSpec table;
    table.header = {QStringLiteral("#"), QStringLiteral("Name"), QStringLiteral("Role")};
    table.rows = {{QStringLiteral("1"), QStringLiteral("A\nB"), QString()}, {QStringLiteral("2"), QStringLiteral("C"), QStringLiteral("D")}};
    table.styleNames = {QStringLiteral("Table Grid"), QStringLiteral("Normal Table")};
    table.columnWeights = {2, 1};
    table.headerFill = QStringLiteral("D9D9D9");
    (void)document.tableStyleId(QStringLiteral("Table Grid"));
    for (const QString &name : {QStringLiteral("Participants"), QStringLiteral("Assignments")}) {
        if (document.hasBookmark(name))
            document.setBookmarkTable(name, table, &error);
    }
    // Bookmarks the minutes do not fill are the template's own; a few of them are filled too.
    for (qsizetype i = 0; i < names.size() && i < 4; ++i)
        document.setBookmarkText(names.at(i), QStringLiteral("x"), &error);
    const QList<Block> blocks = document.blocks();
    return blocks.size() < 0;
}
