/*
 * Tests DocxDocument from end to end. Each case builds a fixture package from hand-written body
 * XML, opens it with DocxDocument, fills a bookmark with text or a table, and saves it to a new
 * file. It then reads the result back with PackageReader, which shares no code with the editor.
 * Fixtures, outputs and bad files all go into one temporary folder owned by the test object, and a
 * shared counter numbers them so no case overwrites another. Other cases check that unreadable
 * packages, unknown bookmarks and unwritable destinations fail and leave a matching message in the
 * error string.
 */
#include "packagereader.h"

#include "platform/docx/docxdocument.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using quorv::docx::DocxDocument;
using quorv::docx::TableSpec;
using quorv::test::PackageReader;

namespace {

// Styles part whose table style has the styleId TableGrid but a localized w:name. tableAtBookmark
// expects the filled table to reference TableGrid only when this part is used.
const QByteArray tableGridStyles =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?><w:styles xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\">"
    "<w:style w:type=\"paragraph\" w:default=\"1\" w:styleId=\"Normal\"><w:name w:val=\"Normal\"/></w:style>"
    "<w:style w:type=\"table\" w:styleId=\"TableGrid\"><w:name w:val=\"Сетка таблицы\"/></w:style>"
    "</w:styles>";
// Only a Normal paragraph style, so no table style can match and the table has to carry its own
// borders.
const QByteArray plainStyles =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?><w:styles xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\">"
    "<w:style w:type=\"paragraph\" w:default=\"1\" w:styleId=\"Normal\"><w:name w:val=\"Normal\"/></w:style></w:styles>";

// The pPr wrapper is written only for non-empty properties. Content is pasted in as raw XML and is
// not escaped.
QByteArray p(const QByteArray &content, const QByteArray &properties = {})
{
    return "<w:p>" + (properties.isEmpty() ? QByteArray() : "<w:pPr>" + properties + "</w:pPr>") + content + "</w:p>";
}
// xml:space="preserve" keeps leading and trailing spaces such as in "Date: ". The text goes in
// unescaped, so callers pass XML-safe text.
QByteArray r(const QByteArray &text, const QByteArray &properties = {})
{
    return "<w:r>" + (properties.isEmpty() ? QByteArray() : "<w:rPr>" + properties + "</w:rPr>") + "<w:t xml:space=\"preserve\">"
           + text + "</w:t></w:r>";
}
// The defaults (name "B", id 7) pair with end()'s default id 7, so start() + end() makes bookmark
// B. A nested bookmark needs its own name and id, as in start("Inner", 8).
QByteArray start(const QByteArray &name = "B", int id = 7)
{
    return "<w:bookmarkStart w:id=\"" + QByteArray::number(id) + "\" w:name=\"" + name + "\"/>";
}
QByteArray end(int id = 7)
{
    return "<w:bookmarkEnd w:id=\"" + QByteArray::number(id) + "\"/>";
}

} // namespace

class DocxDocumentTest : public QObject
{
    Q_OBJECT

private:
    // Removed together with the test object, along with every file written into it.
    QTemporaryDir m_folder;
    // Shared by fixture, output and unreadablePackages. It is incremented before use, so the first
    // file is fixture1.docx and no two files share a name.
    int m_count = 0;

    // qFatal ends the whole run, not just this case, when the fixture package cannot be written.
    QString fixture(const QByteArray &body, const QByteArray &styles = plainStyles)
    {
        const QString path = m_folder.filePath(QStringLiteral("fixture%1.docx").arg(++m_count));
        if (!quorv::test::writePackage(path, quorv::test::minimalPackage(body, styles)))
            qFatal("cannot write a fixture package");
        return path;
    }
    // Only a path: nothing is created, so any file found there afterwards was written by save.
    QString output() { return m_folder.filePath(QStringLiteral("out%1.docx").arg(++m_count)); }

private Q_SLOTS:
    void bookmarkShapes_data();
    void bookmarkShapes();
    void textKeepsTheReplacedFormatting();
    void bookmarkNamesAreListed();
    void tableAtBookmark_data();
    void tableAtBookmark();
    void unreadablePackages_data();
    void unreadablePackages();
    void missingBookmarkIsAnError();
    void failedSaveLeavesNoFile();
};

void DocxDocumentTest::bookmarkShapes_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("paragraphs"); // of the body after the fill
    QTest::addColumn<QString>("enclosed");       // what the bookmark encloses afterwards

    // Bookmark B enclosing a single run "old", reused by several rows.
    const QByteArray inner = start() + r("old") + end();
    QTest::newRow("one run between label and tail")
        << p(r("Date: ") + inner + r(" tail")) << QStringLiteral("new") << QStringList{QStringLiteral("Date: new tail")}
        << QStringLiteral("new");
    // Start and end touch, so the text is inserted at that point: "A" + "B" + "C".
    QTest::newRow("collapsed") << p(r("A") + start() + end() + r("C")) << QStringLiteral("B") << QStringList{QStringLiteral("ABC")}
                               << QStringLiteral("B");
    // Runs with different formatting, plus a proofErr element between them, are all replaced by
    // the one new text "x".
    QTest::newRow("several runs") << p(start() + r("o") + r("l", "<w:b/>") + "<w:proofErr w:type=\"spellStart\"/>" + r("d") + end())
                                  << QStringLiteral("x") << QStringList{QStringLiteral("x")} << QStringLiteral("x");
    // A bookmark spanning three paragraphs merges them into one. "A " before the start and " C"
    // after the end are kept: "A new C".
    QTest::newRow("several paragraphs")
        << p(r("A ") + start() + r("one")) + p(r("two")) + p(r("three") + end() + r(" C"))
        << QStringLiteral("new") << QStringList{QStringLiteral("A new C")} << QStringLiteral("new");
    // Start and end sit between paragraphs, so the bookmark encloses the whole "old" paragraph.
    // Only that paragraph's text changes.
    QTest::newRow("edges between paragraphs")
        << p(r("before")) + start() + p(r("old")) + end() + p(r("after")) << QStringLiteral("new")
        << QStringList{QStringLiteral("before"), QStringLiteral("new"), QStringLiteral("after")} << QStringLiteral("new");
    // The text lands at the head of the following paragraph: "new " + "after" gives "new after",
    // and B then encloses "new ".
    QTest::newRow("collapsed between paragraphs")
        << p(r("before")) + start() + end() + p(r("after")) << QStringLiteral("new ")
        << QStringList{QStringLiteral("before"), QStringLiteral("new after")} << QStringLiteral("new ");
    // The start is inside a hyperlink and the end is outside it. Both "link" and "old" go, leaving
    // "A" + "new".
    QTest::newRow("start inside a hyperlink")
        << p(r("A") + "<w:hyperlink w:anchor=\"x\">" + start() + r("link") + "</w:hyperlink>" + r("old") + end())
        << QStringLiteral("new") << QStringList{QStringLiteral("Anew")} << QStringLiteral("new");
    // "\n" and "\r\n" both split lines, and "\r\n\n" yields an empty paragraph between "two" and
    // "four". The label stays on the first paragraph and " end" moves to the last. B reads back
    // with "\n" separators.
    QTest::newRow("lines become paragraphs")
        << p(r("Agenda: ") + inner + r(" end"), "<w:jc w:val=\"center\"/>") << QStringLiteral("one\ntwo\r\n\nfour")
        << QStringList{QStringLiteral("Agenda: one"), QStringLiteral("two"), QString(), QStringLiteral("four end")}
        << QStringLiteral("one\ntwo\n\nfour");
    // The tab and the markup characters <, &, " must read back unchanged, so the editor has to
    // escape them in the XML it writes.
    QTest::newRow("tabs and markup characters")
        << p(inner) << QStringLiteral("a\tb <c> & \"d\"") << QStringList{QStringLiteral("a\tb <c> & \"d\"")}
        << QStringLiteral("a\tb <c> & \"d\"");
    // U+0001, U+001F and U+FFFE are not allowed in XML 1.0, so only "abc" remains. The literal is
    // split so that "\x01" and "\x1f" do not swallow the hex digits "b" and "c" after them.
    QTest::newRow("characters XML cannot hold are dropped")
        << p(inner) << QStringLiteral("a\x01" "b\x1f" "c\uFFFE") << QStringList{QStringLiteral("abc")} << QStringLiteral("abc");
    // Cyrillic, Japanese and Greek text must survive the UTF-8 round trip unchanged.
    QTest::newRow("non-Latin text") << p(inner) << QStringLiteral("Протокол · 会議 · Ελληνικά")
                                    << QStringList{QStringLiteral("Протокол · 会議 · Ελληνικά")}
                                    << QStringLiteral("Протокол · 会議 · Ελληνικά");
    // Removing the enclosed text joins "x" and "y". The bookmark still exists and encloses
    // nothing, which compares equal to QString().
    QTest::newRow("empty text") << p(r("x") + inner + r("y")) << QString() << QStringList{QStringLiteral("xy")} << QString();
    // Bookmark "Inner" (id 8) sits inside B. Only B's text and the body paragraphs are checked.
    QTest::newRow("other bookmarks inside stay")
        << p(start() + r("a") + start("Inner", 8) + r("b") + end(8) + end()) << QStringLiteral("new")
        << QStringList{QStringLiteral("new")} << QStringLiteral("new");
    // A whole document in which prefix x, not w, is bound to the main namespace. Matching has to
    // go by namespace, not by prefix.
    QTest::newRow("another prefix for the main namespace")
        << QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?><x:document xmlns:x=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\">"
                      "<x:body><x:p><x:r><x:t>L: </x:t></x:r><x:bookmarkStart x:id=\"7\" x:name=\"B\"/><x:r><x:t>old</x:t></x:r>"
                      "<x:bookmarkEnd x:id=\"7\"/></x:p></x:body></x:document>")
        << QStringLiteral("one\ntwo") << QStringList{QStringLiteral("L: one"), QStringLiteral("two")} << QStringLiteral("one\ntwo");
}

void DocxDocumentTest::bookmarkShapes()
{
    QFETCH(QByteArray, body);
    QFETCH(QString, text);
    QFETCH(QStringList, paragraphs);
    QFETCH(QString, enclosed);

    DocxDocument document;
    QString error;
    // Each QVERIFY2 prints the editor's error text when a step fails.
    QVERIFY2(document.open(fixture(body), &error), qPrintable(error));
    QVERIFY2(document.setBookmarkText(QStringLiteral("B"), text, &error), qPrintable(error));
    const QString path = output();
    QVERIFY2(document.save(path, &error), qPrintable(error));

    PackageReader reader;
    QVERIFY2(reader.open(path), qPrintable(reader.error()));
    // An empty result means every part named by the content types and relationships exists and
    // every XML part parses.
    QCOMPARE(reader.packageProblem(), QString());
    QCOMPARE(reader.bodyParagraphs(), paragraphs);
    QCOMPARE(reader.bookmarkText(QStringLiteral("B")), enclosed);
}

void DocxDocumentTest::textKeepsTheReplacedFormatting()
{
    // The first enclosed run's properties go to every new run, on every new line; the new
    // paragraphs keep the bookmark paragraph's properties.
    const QByteArray body = p(r("Label ", "<w:i/>") + start() + r("old", "<w:b/><w:color w:val=\"FF0000\"/>") + r("er") + end(),
                              "<w:pStyle w:val=\"Heading1\"/>")
                            + p(start("Mark", 9) + end(9), "<w:rPr><w:u w:val=\"single\"/><w:ins w:id=\"1\" w:author=\"a\"/></w:rPr>");
    DocxDocument document;
    QString error;
    QVERIFY(document.open(fixture(body), &error));
    QVERIFY2(document.setBookmarkText(QStringLiteral("B"), QStringLiteral("first\nsecond"), &error), qPrintable(error));
    QVERIFY2(document.setBookmarkText(QStringLiteral("Mark"), QStringLiteral("marked"), &error), qPrintable(error));
    const QString path = output();
    QVERIFY(document.save(path, &error));

    PackageReader reader;
    QVERIFY(reader.open(path));
    // body is found by local name, but the loops below ask for the qualified names "w:p" and
    // "w:r". The check therefore relies on the saved document using prefix w.
    const pugi::xml_node body2 = PackageReader::child(reader.document().document_element(), "body");
    QStringList seen;
    for (pugi::xml_node paragraph : body2.children("w:p")) {
        // A paragraph without pStyle gives an empty style, as the last expected entry shows.
        const QString style = PackageReader::attribute(PackageReader::child(PackageReader::child(paragraph, "pPr"), "pStyle"), "val");
        for (pugi::xml_node run : paragraph.children("w:r")) {
            const pugi::xml_node properties = PackageReader::child(run, "rPr");
            QStringList marks;
            // mark.name() is the qualified name, so the expected marks carry the "w:" prefix.
            for (pugi::xml_node mark : properties.children())
                marks << QString::fromUtf8(mark.name());
            // One entry per run, for example "Heading1|first|w:b,w:color".
            seen << QStringLiteral("%1|%2|%3").arg(style, PackageReader::textOf(run), marks.join(QLatin1Char(',')));
        }
    }
    // The "Label " run keeps its own italic. Both new lines are Heading1 and carry the formatting
    // of "old", while the plain "er" run leaves no trace.
    QCOMPARE(seen, (QStringList{QStringLiteral("Heading1|Label |w:i"), QStringLiteral("Heading1|first|w:b,w:color"),
                                QStringLiteral("Heading1|second|w:b,w:color"),
                                // no run enclosed: the paragraph mark's formatting, without its revision mark
                                QStringLiteral("|marked|w:u")}));
}

void DocxDocumentTest::bookmarkNamesAreListed()
{
    DocxDocument document;
    QString error;
    // "One" sits inside a paragraph and "Two" at body level around one. The names are expected in
    // document order.
    QVERIFY(document.open(fixture(p(start("One", 1) + end(1)) + start("Two", 2) + p(r("x")) + end(2)), &error));
    QCOMPARE(document.bookmarkNames(), (QStringList{QStringLiteral("One"), QStringLiteral("Two")}));
    QVERIFY(document.hasBookmark(QStringLiteral("Two")));
    // Names are compared case-sensitively.
    QVERIFY(!document.hasBookmark(QStringLiteral("two")));
}

void DocxDocumentTest::tableAtBookmark_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QByteArray>("styles");
    QTest::addColumn<QStringList>("paragraphs"); // body paragraphs after the fill
    QTest::addColumn<QString>("styleId");        // empty: the table draws its own borders

    const QByteArray inner = start() + r("old") + end();
    // The bookmark fills its own paragraph, which the table replaces, leaving only "Head" and
    // "Next".
    QTest::newRow("own paragraph, style present") << p(r("Head")) + p(inner) + p(r("Next")) << tableGridStyles
                                                  << QStringList{QStringLiteral("Head"), QStringLiteral("Next")}
                                                  << QStringLiteral("TableGrid");
    // Neither styleNames entry is found, so styleId is empty and the table draws its own borders.
    QTest::newRow("style missing") << p(inner) + p(r("Next")) << plainStyles << QStringList{QStringLiteral("Next")} << QString();
    // minimalPackage leaves out styles.xml when given an empty part.
    QTest::newRow("no styles part") << p(inner) + p(r("Next")) << QByteArray() << QStringList{QStringLiteral("Next")} << QString();
    // The paragraph splits at the bookmark, with the table between "Before " and " after".
    QTest::newRow("text around the bookmark stays") << p(r("Before ") + inner + r(" after")) << tableGridStyles
                                                    << QStringList{QStringLiteral("Before "), QStringLiteral(" after")}
                                                    << QStringLiteral("TableGrid");
    // A table may not end the body: the emptied paragraph stays behind it.
    QTest::newRow("last paragraph") << p(r("Head")) + p(inner) << tableGridStyles
                                    << QStringList{QStringLiteral("Head"), QString()} << QStringLiteral("TableGrid");
}

void DocxDocumentTest::tableAtBookmark()
{
    QFETCH(QByteArray, body);
    QFETCH(QByteArray, styles);
    QFETCH(QStringList, paragraphs);
    QFETCH(QString, styleId);

    TableSpec table;
    table.header = QStringList{QStringLiteral("#"), QStringLiteral("Name"), QStringLiteral("Note")};
    table.rows = {{QStringLiteral("1"), QStringLiteral("Анна"), QStringLiteral("line 1\nline 2")},
                  {QStringLiteral("2"), QStringLiteral("Bob <&>")}}; // a short row gets empty cells
    // TableGrid's w:name matches only the second entry, yet the expected styleId is TableGrid.
    // This shows the names are looked up against w:name, not against styleId.
    table.styleNames = QStringList{QStringLiteral("Table Grid"), QStringLiteral("Сетка таблицы")};
    // Expected both as the first gridCol width and as the tcW of the first cell of every row,
    // header included.
    table.firstColumnTwips = 500;

    DocxDocument document;
    QString error;
    QVERIFY(document.open(fixture(body, styles), &error));
    QVERIFY2(document.setBookmarkTable(QStringLiteral("B"), table, &error), qPrintable(error));
    const QString path = output();
    QVERIFY2(document.save(path, &error), qPrintable(error));

    PackageReader reader;
    QVERIFY2(reader.open(path), qPrintable(reader.error()));
    QCOMPARE(reader.packageProblem(), QString());
    // No fixture holds a table, so exactly one means the fill added a single table.
    QCOMPARE(reader.tableCount(), 1);
    QCOMPARE(reader.bookmarkTable(QStringLiteral("B")),
             (QList<QStringList>{{QStringLiteral("#"), QStringLiteral("Name"), QStringLiteral("Note")},
                                 {QStringLiteral("1"), QStringLiteral("Анна"), QStringLiteral("line 1\nline 2")},
                                 {QStringLiteral("2"), QStringLiteral("Bob <&>"), QString()}}));
    QCOMPARE(reader.bodyParagraphs(), paragraphs);

    const pugi::xml_node tbl = reader.bookmarkTableNode(QStringLiteral("B"));
    const pugi::xml_node properties = PackageReader::child(tbl, "tblPr");
    QCOMPARE(PackageReader::attribute(PackageReader::child(properties, "tblStyle"), "val"), styleId);
    // tblBorders is present exactly when no style was found.
    QCOMPARE(bool(PackageReader::child(properties, "tblBorders")), styleId.isEmpty());
    // child returns only the first gridCol.
    QCOMPARE(PackageReader::attribute(PackageReader::child(PackageReader::child(tbl, "tblGrid"), "gridCol"), "w"), QStringLiteral("500"));
    for (pugi::xml_node row : tbl.children("w:tr")) {
        // Only the first cell of each row is checked.
        const pugi::xml_node width = PackageReader::child(PackageReader::child(PackageReader::child(row, "tc"), "tcPr"), "tcW");
        QCOMPARE(PackageReader::attribute(width, "w"), QStringLiteral("500"));
    }
    // The body still ends with a paragraph before its section properties.
    const pugi::xml_node lastBlock = PackageReader::child(reader.document().document_element(), "body").last_child().previous_sibling();
    // A bookmarkEnd at body level after the final paragraph also passes.
    QVERIFY(PackageReader::isNamed(lastBlock, "p") || PackageReader::isNamed(lastBlock, "bookmarkEnd"));
}

void DocxDocumentTest::unreadablePackages_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("message");

    QTest::newRow("not a zip") << QByteArray("This is a text file, not a package.\n") << QStringLiteral("not a readable .docx package");
    QTest::newRow("empty file") << QByteArray() << QStringLiteral("not a readable .docx package");
    // A sound package written and read back in full so its bytes can be cut in half below.
    QFile good(m_folder.filePath(QStringLiteral("good.docx")));
    quorv::test::writePackage(good.fileName(), quorv::test::minimalPackage(p(r("text"))));
    good.open(QIODevice::ReadOnly);
    const QByteArray whole = good.readAll();
    // Half of a zip loses the central directory at the archive's end.
    QTest::newRow("cut off") << whole.left(whole.size() / 2) << QStringLiteral("not a readable .docx package");

    // Removed when this function returns. That is fine because each row already holds its bytes,
    // not a path.
    QTemporaryDir scratch;
    const QString other = scratch.filePath(QStringLiteral("other.zip"));
    // A readable zip with only readme.txt and no word/document.xml.
    quorv::test::writePackage(other, {{QStringLiteral("readme.txt"), QByteArray("hello")}});
    QFile otherFile(other);
    otherFile.open(QIODevice::ReadOnly);
    QTest::newRow("zip without a document") << otherFile.readAll() << QStringLiteral("no main document part");

    QMap<QString, QByteArray> broken = quorv::test::minimalPackage(p(r("x")));
    // The w:p is never closed, so parsing fails while the zip itself stays sound.
    broken[QStringLiteral("word/document.xml")] = "<w:document><w:body><w:p></w:body>";
    const QString brokenPath = scratch.filePath(QStringLiteral("broken.docx"));
    quorv::test::writePackage(brokenPath, broken);
    QFile brokenFile(brokenPath);
    brokenFile.open(QIODevice::ReadOnly);
    QTest::newRow("document XML not well-formed") << brokenFile.readAll() << QStringLiteral("not well-formed XML");
}

void DocxDocumentTest::unreadablePackages()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, message);
    // Each row writes its bytes to a fresh name.
    const QString path = m_folder.filePath(QStringLiteral("bad%1.docx").arg(++m_count));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();

    DocxDocument document;
    QString error;
    QVERIFY(!document.open(path, &error));
    // contains() leaves the editor free to word the rest of the message.
    QVERIFY2(error.contains(message), qPrintable(error));
}

void DocxDocumentTest::missingBookmarkIsAnError()
{
    DocxDocument document;
    QString error;
    // The fixture's only bookmark is B, so "Nope" is unknown to both setters.
    QVERIFY(document.open(fixture(p(start() + end())), &error));
    QVERIFY(!document.setBookmarkText(QStringLiteral("Nope"), QStringLiteral("x"), &error));
    // The message has to name the missing bookmark in curly quotes.
    QVERIFY2(error.contains(QStringLiteral("“Nope”")), qPrintable(error));
    // The table setter fails the same way even with an empty TableSpec. Its message is not
    // checked.
    QVERIFY(!document.setBookmarkTable(QStringLiteral("Nope"), TableSpec{}, &error));
}

void DocxDocumentTest::failedSaveLeavesNoFile()
{
    DocxDocument document;
    QString error;
    QVERIFY(document.open(fixture(p(start() + r("old") + end())), &error));
    QVERIFY(document.setBookmarkText(QStringLiteral("B"), QStringLiteral("new"), &error));

    // A folder that cannot hold the file, whoever runs the test: its "folder" is a plain file.
    QTemporaryDir scratch;
    // A plain file used as a parent folder, so the save fails whatever permissions the runner has.
    const QString plainFile = QDir(scratch.path()).filePath(QStringLiteral("notafolder"));
    QFile blocker(plainFile);
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    QVERIFY(!document.save(QDir(plainFile).filePath(QStringLiteral("minutes.docx")), &error));
    QVERIFY2(error.contains(QStringLiteral("Cannot write")), qPrintable(error));
    // Hidden is included so that a dot-named temporary left beside the blocker would also show up.
    // The folder must hold only the blocker.
    QCOMPARE(QDir(scratch.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{QStringLiteral("notafolder")});

    // Folders that do not exist are not created, so the save fails. The message is not checked
    // here.
    QVERIFY(!document.save(m_folder.filePath(QStringLiteral("no/such/folder/minutes.docx")), &error));

    // An existing file is replaced as a whole.
    const QString existing = m_folder.filePath(QStringLiteral("existing.docx"));
    QFile file(existing);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Plain text, not a zip. If save merged into it instead of replacing it, PackageReader could
    // not open it below.
    file.write("previous content");
    file.close();
    QVERIFY(document.save(existing, &error));
    PackageReader reader;
    QVERIFY(reader.open(existing));
    QCOMPARE(reader.bookmarkText(QStringLiteral("B")), QStringLiteral("new"));
}

// QTEST_GUILESS_MAIN: no GUI application is needed to edit packages.
QTEST_GUILESS_MAIN(DocxDocumentTest)
#include "tst_docxdocument.moc"
