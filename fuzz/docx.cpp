// A minutes template as the minutes document uses it: opened from the file, its bookmarks looked
// up, filled with text of several lines and with tables, and its body read back as blocks (what a
// PDF copy is printed from).
#include "fuzzinput.h"

#include "platform/docx/docxdocument.h"

#include <cstddef>
#include <cstdint>

using namespace quorv::docx;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString path = quorv::fuzz::inputFile(data, size, QStringLiteral("template.docx"));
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
