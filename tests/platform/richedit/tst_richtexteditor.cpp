/*
 * Tests RichTextEditor's zoom and paste behaviour. The zoom cases check that setZoomFactor clamps
 * requests to between 1/64 and 64, ignores NaN and emits zoomFactorChanged. They also check that
 * zoom changes only what the view draws. ShownEditor measures the drawn ink and maps document
 * positions to view points by scaling cursorRect by zoomFactor, so clicks, drops, wrapping and
 * paging can be checked at several zooms. The paste cases put MIME data on the clipboard and check
 * the text, formatting and table shape that arrive, and that no picture, data URL or background
 * survives in the stored HTML. A last case checks that nothing named by the HTML is fetched from a
 * file or a local server.
 */
#include "platform/richedit/richtexteditor.h"

#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QMimeData>
#include <QScopeGuard>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextDocumentFragment>
#include <QTextTable>

#include <cmath>
#include <limits>

using quorv::richedit::RichTextEditor;

namespace {

// An editor shown at a fixed size, with a fixed font, so that what it draws can be measured.
struct ShownEditor
{
    // A fixed pixel font size and widget size keep ink boxes and line counts comparable between
    // zoom factors.
    ShownEditor()
    {
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(13);
        editor.setFont(font);
        editor.resize(420, 300);
        editor.show();
    }
    // Every shown test checks this before grabbing or clicking, since both need the window to be
    // on screen.
    bool exposed() { return QTest::qWaitForWindowExposed(&editor); }

    // The box around everything the view draws that is not its background.
    QRect ink()
    {
        // Grabs the viewport as drawn, so the box is in zoomed view pixels, not document
        // coordinates.
        const QImage image = editor.viewport()->grab().toImage();
        const QRgb base = editor.palette().base().color().rgb();
        QRect box;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                // Any pixel that differs from the palette's base colour counts as ink. A view
                // drawn only in background gives an empty QRect, which everySizeZooms rejects.
                if (image.pixel(x, y) != base)
                    box |= QRect(x, y, 1, 1);
            }
        }
        // The union of one-pixel rects: ink at (10,5) and (30,20) gives a box at (10,5) that is 21
        // wide and 16 high.
        return box;
    }

    // Where the view shows the text at position: QTextEdit's unzoomed caret rectangle, zoomed.
    QPoint shownAt(int position)
    {
        QTextCursor cursor(editor.document());
        cursor.setPosition(position);
        const QRect unzoomed = editor.cursorRect(cursor);
        const double zoom = editor.zoomFactor();
        // Two unzoomed pixels right of the caret's left edge, so the point falls inside the
        // character rather than on its boundary. A caret with left 10 and centre y 20 at zoom 3
        // gives (36, 60).
        return QPointF((unzoomed.left() + 2) * zoom, unzoomed.center().y() * zoom).toPoint();
    }

    QRect shownCaret()
    {
        const QRect unzoomed = editor.cursorRect();
        const double zoom = editor.zoomFactor();
        // Scales both the corner and the size: a 2x16 caret at (8,32) at zoom 0.5 becomes a 1x8
        // rectangle at (4,16).
        return QRectF(unzoomed.topLeft() * zoom, unzoomed.size() * zoom).toRect();
    }

    void paste(QMimeData *data)
    {
        // The clipboard takes ownership of data, so callers pass a heap object and never delete
        // it.
        QGuiApplication::clipboard()->setMimeData(data);
        editor.paste();
    }

    RichTextEditor editor;
};

// Allows tolerance pixels of slack either way: near(203, 200) holds and near(205, 200) does not.
bool near(int actual, int expected, int tolerance = 4)
{
    return std::abs(actual - expected) <= tolerance;
}

QString numberedLines(int count)
{
    // Block n of the result reads "line n". The lines are joined with no trailing newline, so
    // count lines give exactly count blocks.
    QStringList lines;
    for (int i = 0; i < count; ++i)
        lines << QStringLiteral("line %1").arg(i);
    return lines.join(QLatin1Char('\n'));
}

// A spreadsheet's copy of rows x 4 cells: its HTML and its own plain text (tab-separated).
std::pair<QString, QString> spreadsheet(int rows)
{
    QString html = QStringLiteral("<html><body><table border=\"1\">");
    QString text;
    for (int row = 0; row < rows; ++row) {
        html += QStringLiteral("<tr>\n");
        for (int column = 0; column < 4; ++column) {
            const QString cell = QStringLiteral("R%1C%2").arg(row).arg(column);
            html +=
                QStringLiteral("  <td style=\"font-family:Arial; font-size:10pt\">") + cell + QStringLiteral("</td>\n");
            // Puts tabs between the four cells and a newline after the last, so the text ends with
            // a newline and two rows give eight cells on two lines.
            text += cell + (column < 3 ? QStringLiteral("\t") : QStringLiteral("\n"));
        }
        html += QStringLiteral("</tr>\n");
    }
    return {html + QStringLiteral("</table></body></html>"), text};
}

bool isBold(QTextDocument *document, const QString &word)
{
    // A null cursor means the word is absent, which counts as not bold.
    QTextCursor found = document->find(word);
    if (found.isNull())
        return false;
    QTextCursor inside(document);
    // One character past the match start, because a cursor's charFormat is that of the character
    // before it. At selectionStart it would read the format in front of the word.
    inside.setPosition(found.selectionStart() + 1);
    return inside.charFormat().fontWeight() >= QFont::Bold;
}

} // namespace

class RichTextEditorTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void zoomSteps_data()
    {
        QTest::addColumn<double>("set");
        QTest::addColumn<int>("out"); // steps of 0.1 out, then
        QTest::addColumn<int>("in");  // steps of 0.1 in
        QTest::addColumn<double>("expected");
        const double nan = std::numeric_limits<double>::quiet_NaN();
        const double infinity = std::numeric_limits<double>::infinity();
        // The lower bound the rows expect; the upper bound is 64.
        const double lowest = 1.0 / 64;
        // Nine 0.1 steps from 1.0 reach 0.1. A tenth step would go to about zero, so it stops at
        // 1/64, and further steps stay there.
        QTest::newRow("nine steps out reach a tenth") << 1.0 << 9 << 0 << 0.1;
        QTest::newRow("the tenth step out stops at the bound") << 1.0 << 10 << 0 << lowest;
        QTest::newRow("further steps out stay at the bound") << 1.0 << 12 << 0 << lowest;
        // Steps in start from the bound itself, giving 1/64 + 0.1 and not 0.2.
        QTest::newRow("a step in from the bound") << 1.0 << 10 << 1 << lowest + 0.1;
        QTest::newRow("two steps in from the bound") << 1.0 << 10 << 2 << lowest + 0.2;
        QTest::newRow("out and back in") << 1.0 << 3 << 3 << 1.0;
        QTest::newRow("ten steps in") << 1.0 << 0 << 10 << 2.0;
        // 63.95 + 0.1 would be 64.05, which is clamped to 64.
        QTest::newRow("steps in stop at the upper bound") << 63.95 << 0 << 1 << 64.0;
        QTest::newRow("below the bound") << 0.001 << 0 << 0 << lowest;
        QTest::newRow("the bound itself") << lowest << 0 << 0 << lowest;
        QTest::newRow("negative") << -2.0 << 0 << 0 << lowest;
        QTest::newRow("above the upper bound") << 1000.0 << 0 << 0 << 64.0;
        QTest::newRow("infinity") << infinity << 0 << 0 << 64.0;
        // A NaN request is ignored, so the default factor of 1.0 remains.
        QTest::newRow("not a number changes nothing") << nan << 0 << 0 << 1.0;
        QTest::newRow("the current factor changes nothing") << 1.0 << 0 << 0 << 1.0;
    }

    void zoomSteps()
    {
        QFETCH(double, set);
        QFETCH(int, out);
        QFETCH(int, in);
        QFETCH(double, expected);
        RichTextEditor editor;
        QSignalSpy changed(&editor, &RichTextEditor::zoomFactorChanged);
        editor.setZoomFactor(set);
        for (int i = 0; i < out; ++i)
            editor.setZoomFactor(editor.zoomFactor() - 0.1);
        for (int i = 0; i < in; ++i)
            editor.setZoomFactor(editor.zoomFactor() + 0.1);
        // QCOMPARE compares doubles fuzzily, so repeated 0.1 steps do not have to land on exact
        // binary values.
        QCOMPARE(editor.zoomFactor(), expected);
        // Only the NaN row and the unchanged-factor row expect no signal. The out-and-back row
        // also ends at 1.0, but after steps, so its last signal must carry 1.0.
        if (out + in == 0 && expected == 1.0)
            QVERIFY(changed.isEmpty());
        else
            QCOMPARE(changed.last().first().toDouble(), expected);
    }

    // Zooming is display only: the stored HTML, the modified flag and the undo stack never change.
    void zoomLeavesTheDocumentAlone()
    {
        ShownEditor shown;
        QVERIFY(shown.exposed());
        RichTextEditor &editor = shown.editor;
        editor.setHtml(QStringLiteral("<p>Budget <b>approved</b> <span style=\"font-size:20pt\">big</span> "
                                      "<span style=\"font-size:11px\">small</span></p>"
                                      "<ul><li>first</li></ul><table border=\"1\"><tr><td>cell</td></tr></table>"));
        QTextCursor cursor = editor.textCursor();
        // One typed edit leaves the document modified with exactly one undo step, which gives
        // zooming something to disturb.
        cursor.insertText(QStringLiteral("Typed: "));
        const QString html = editor.toHtml();
        QVERIFY(editor.document()->isModified());
        QCOMPARE(editor.document()->availableUndoSteps(), 1);
        // The spies are attached after the edit, so only effects of zooming are counted.
        QSignalSpy contents(editor.document(), &QTextDocument::contentsChanged);
        QSignalSpy undoSteps(editor.document(), &QTextDocument::undoCommandAdded);

        // Visits both bounds, drawing and scrolling to the end at each factor so layout at that
        // zoom also runs.
        for (double zoom : {3.0, 0.25, 64.0, 1.0 / 64, 1.0}) {
            editor.setZoomFactor(zoom);
            editor.viewport()->grab();
            editor.verticalScrollBar()->setValue(editor.verticalScrollBar()->maximum());
        }
        QCOMPARE(editor.toHtml(), html);
        QVERIFY(editor.document()->isModified());
        QCOMPARE(editor.document()->availableUndoSteps(), 1);
        QVERIFY(contents.isEmpty());
        QVERIFY(undoSteps.isEmpty());

        // With the flag cleared, zooming must not set it again.
        editor.document()->setModified(false);
        editor.setZoomFactor(2);
        QVERIFY(!editor.document()->isModified());
    }

    void ctrlWheelZooms_data()
    {
        QTest::addColumn<bool>("readOnly");
        QTest::newRow("editable") << false;
        QTest::newRow("read-only") << true; // QTextEdit itself would change the font, and so the HTML
    }

    void ctrlWheelZooms()
    {
        QFETCH(bool, readOnly);
        ShownEditor shown;
        QVERIFY(shown.exposed());
        RichTextEditor &editor = shown.editor;
        editor.setHtml(QStringLiteral("<p>Budget <b>approved</b></p>"));
        editor.setReadOnly(readOnly);
        const QString html = editor.toHtml();
        const QPointF at(50, 20);
        // Two notches of 120 units with Ctrl held. The test expects each notch to add 0.1, taking
        // the factor from 1.0 to 1.2.
        QWheelEvent wheel(at, editor.viewport()->mapToGlobal(at), {}, QPoint(0, 2 * 120), Qt::NoButton,
                          Qt::ControlModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(editor.viewport(), &wheel);
        QCOMPARE(editor.zoomFactor(), 1.2);
        // The HTML is unchanged, so the wheel zoom did not alter any font in the document.
        QCOMPARE(editor.toHtml(), html);
    }

    void everySizeZooms_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("plain");
        QTest::newRow("default font, plain text") << QStringLiteral("MMMM") << true;
        QTest::newRow("points") << QStringLiteral("<p style=\"font-size:20pt\">MMMM</p>") << false;
        QTest::newRow("pixels") << QStringLiteral("<p style=\"font-size:24px\">MMMM</p>") << false;
        // Checks that table borders and cell padding scale as well as text.
        QTest::newRow("table border") << QStringLiteral(
                                             "<table border=\"6\" cellpadding=\"8\"><tr><td>M</td></tr></table>")
                                      << false;
    }

    // What is shown grows with the zoom, and a text loaded while zoomed is shown zoomed.
    void everySizeZooms()
    {
        QFETCH(QString, text);
        QFETCH(bool, plain);
        ShownEditor shown;
        QVERIFY(shown.exposed());
        RichTextEditor &editor = shown.editor;
        auto load = [&] { plain ? editor.setPlainText(text) : editor.setHtml(text); };
        load();
        const QRect unzoomed = shown.ink();
        QVERIFY(!unzoomed.isEmpty());

        // At 2x, each dimension of the ink box should about double, within near's tolerance.
        editor.setZoomFactor(2);
        const QRect zoomed = shown.ink();
        QVERIFY2(near(zoomed.width(), 2 * unzoomed.width()) && near(zoomed.height(), 2 * unzoomed.height()),
                 qPrintable(QStringLiteral("%1x%2 at 100 %, %3x%4 at 200 %")
                                .arg(unzoomed.width())
                                .arg(unzoomed.height())
                                .arg(zoomed.width())
                                .arg(zoomed.height())));
        // Reloading while zoomed must give exactly the ink box measured after zooming loaded text.
        editor.clear();
        load();
        QCOMPARE(shown.ink(), zoomed);
    }

    void wrapsAtTheWidgetsWidth_data()
    {
        QTest::addColumn<double>("zoom");
        QTest::newRow("50 %") << 0.5;
        QTest::newRow("100 %") << 1.0;
        QTest::newRow("250 %") << 2.5;
    }

    void wrapsAtTheWidgetsWidth()
    {
        QFETCH(double, zoom);
        ShownEditor shown;
        QVERIFY(shown.exposed());
        RichTextEditor &editor = shown.editor;
        editor.setZoomFactor(zoom);
        // Forty copies of the sentence make more lines than fit in the view at every zoom in the
        // data.
        editor.setPlainText(QStringLiteral("The budget was approved after a long discussion. ").repeated(40));
        const QRect ink = shown.ink();
        const int width = editor.viewport()->width();
        // Lines fill the view and stop at its edge.
        QVERIFY2(ink.right() < width && ink.right() > width * 8 / 10, qPrintable(QString::number(ink.right())));
        // No horizontal scroll bar means the lines wrap at the widget, and the vertical one shows
        // the text overflows.
        QVERIFY(!editor.horizontalScrollBar()->isVisible());
        QVERIFY(editor.verticalScrollBar()->isVisible());
    }

    void pointerAndKeysFollowTheZoom_data()
    {
        QTest::addColumn<double>("zoom");
        QTest::newRow("50 %") << 0.5;
        QTest::newRow("100 %") << 1.0;
        QTest::newRow("300 %") << 3.0;
    }

    // Clicks and drops land on the text shown under the pointer; typing and paging keep the caret
    // in view and move it by what the view shows.
    void pointerAndKeysFollowTheZoom()
    {
        QFETCH(double, zoom);
        ShownEditor shown;
        QVERIFY(shown.exposed());
        RichTextEditor &editor = shown.editor;
        editor.setPlainText(numberedLines(400));
        editor.setZoomFactor(zoom);
        editor.setFocus();

        // Ctrl+End and then typing leaves the caret at the end of the last line, which must have
        // been scrolled into view.
        QTest::keyClick(&editor, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClicks(&editor, QStringLiteral(" done"));
        QVERIFY(editor.viewport()->rect().contains(shown.shownCaret()));

        const QTextBlock target = editor.document()->findBlockByNumber(397);
        // Clicks two characters into block 397 at the point the view shows it, so the click has to
        // be mapped back through the zoom.
        QTest::mouseClick(editor.viewport(), Qt::LeftButton, {}, shown.shownAt(target.position() + 2));
        QCOMPARE(editor.textCursor().block().text(), QStringLiteral("line 397"));

        QMimeData dropped;
        dropped.setText(QStringLiteral("X"));
        // Position 5 of block 396 lies between "line " and "396". The point is pulled 2 view
        // pixels back from shownAt's offset toward that gap, so the dropped X lands there.
        const QPoint at = shown.shownAt(editor.document()->findBlockByNumber(396).position() + 5) - QPoint(2, 0);
        // Enter, move and drop are sent in the order a real drag delivers them.
        QDragEnterEvent enter(at, Qt::CopyAction, &dropped, Qt::LeftButton, {});
        QApplication::sendEvent(editor.viewport(), &enter);
        QDragMoveEvent move(at, Qt::CopyAction, &dropped, Qt::LeftButton, {});
        QApplication::sendEvent(editor.viewport(), &move);
        QDropEvent drop(at, Qt::CopyAction, &dropped, Qt::LeftButton, {});
        QApplication::sendEvent(editor.viewport(), &drop);
        QCOMPARE(editor.document()->findBlockByNumber(396).text(), QStringLiteral("line X396"));

        // Page Down from the top moves by about one view of lines, however far the zoom.
        editor.moveCursor(QTextCursor::Start);
        // Line height in view pixels, taken from the caret: a 280-pixel viewport with 14-pixel
        // lines shows 20 lines.
        const int lineHeight = shown.shownCaret().height();
        const int linesShown = editor.viewport()->height() / lineHeight;
        QTest::keyClick(&editor, Qt::Key_PageDown);
        const int moved = editor.textCursor().blockNumber();
        // Accepts moves from half a view of lines up to one line more than a view.
        QVERIFY2(moved >= linesShown / 2 && moved <= linesShown + 1,
                 qPrintable(QStringLiteral("moved %1 lines, %2 shown").arg(moved).arg(linesShown)));
        QVERIFY(editor.viewport()->rect().contains(shown.shownCaret()));
    }

    void paste_data()
    {
        QTest::addColumn<QString>("html");    // empty: none
        QTest::addColumn<QByteArray>("text"); // text/plain as bytes; empty: none
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("bold"); // a word that stays bold, or empty
        // Base64 payload placed into the data URLs of several rows below.
        const QString pixel = QStringLiteral(
            "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8BQDwAEhQGAhKmMIQAAAABJRU5ErkJggg==");
        QTest::newRow("formatting kept, embedded picture dropped")
            << QStringLiteral("<p>Budget <b>approved</b><img src=\"data:image/png;base64,%1\"></p>").arg(pixel)
            << QByteArray("Budget approved") << QStringLiteral("Budget approved") << QStringLiteral("approved");
        // A screenshot's megabytes of picture do not turn the rest into plain text.
        QTest::newRow("a screenshot's data URL")
            << QStringLiteral("<p>See the <b>chart</b></p><img alt=\"a > b\" src=\"data:image/png;base64,%1\">")
                   .arg(QString(QLatin1Char('A')).repeated(4 * 1024 * 1024))
            << QByteArray() << QStringLiteral("See the chart") << QStringLiteral("chart");
        // An uppercase tag and attribute, single quotes and a self-closing form must still be
        // dropped.
        QTest::newRow("linked picture dropped")
            << QStringLiteral("<p>Logo <IMG SRC='https://example.com/logo.png'/> here</p>") << QByteArray()
            << QStringLiteral("Logo here") << QString();
        QTest::newRow("background picture dropped")
            << QStringLiteral("<table><tr><td background=\"data:image/png;base64,%1\">cell</td></tr></table>")
                   .arg(pixel)
            << QByteArray() << QStringLiteral("\ncell\n") << QString(); // a table has lines of its own
        // Character references to NUL and to U+0001 must disappear and leave only the letters.
        QTest::newRow("character reference to NUL")
            << QStringLiteral("<p>a&#0;b&#1;c</p>") << QByteArray() << QStringLiteral("abc") << QString();
        QTest::newRow("plain text") << QString() << QByteArray("line one\nline two")
                                    << QStringLiteral("line one\nline two") << QString();
        // Bytes that are not valid UTF-8 are expected exactly as QString::fromUtf8 decodes them,
        // with replacement characters.
        QTest::newRow("bytes that are not UTF-8")
            << QString() << QByteArray("caf\xe9 \xff\xfe ok") << QString::fromUtf8("caf\xe9 \xff\xfe ok") << QString();
        // The explicit length 6 keeps the NUL byte in the array, and all three control bytes must
        // be removed.
        QTest::newRow("control characters")
            << QString() << QByteArray("a\0b\ac\x1b", 6) << QStringLiteral("abc") << QString();
        QTest::newRow("Windows and old Mac line ends")
            << QString() << QByteArray("one\r\ntwo\rthree") << QStringLiteral("one\ntwo\nthree") << QString();
        // 150,000 numbered lines must arrive intact as plain text.
        const QString large = numberedLines(150000);
        QTest::newRow("plain text larger than any rich-text limit")
            << QString() << large.toUtf8() << large << QString();
    }

    void paste()
    {
        QFETCH(QString, html);
        QFETCH(QByteArray, text);
        QFETCH(QString, shown);
        QFETCH(QString, bold);
        RichTextEditor editor;
        // A fresh QMimeData for each row; the clipboard owns it once it is set.
        auto *data = new QMimeData;
        if (!html.isEmpty())
            data->setHtml(html);
        // Set as raw bytes rather than through setText, so non-UTF-8 and NUL bytes reach the
        // editor unchanged.
        if (!text.isEmpty())
            data->setData(QStringLiteral("text/plain"), text);
        QGuiApplication::clipboard()->setMimeData(data);
        QVERIFY(editor.canPaste());
        editor.paste();
        QCOMPARE(editor.toPlainText(), shown);
        if (!bold.isEmpty())
            QVERIFY(isBold(editor.document(), bold));
        const QString stored = editor.toHtml();
        // Whatever the row, the stored HTML must hold no picture, data URL or background.
        QVERIFY(!stored.contains(QLatin1String("<img")));
        QVERIFY(!stored.contains(QLatin1String("data:")));
        QVERIFY(!stored.contains(QLatin1String("background")));
    }

    // A spreadsheet's thousands of rows go in as their plain text; a small table stays a table.
    void pastedTables_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<bool>("withPlainText");
        QTest::addColumn<bool>("staysATable");
        QTest::newRow("a small table") << 3 << true << true;
        QTest::newRow("5,000 rows with their plain text") << 5000 << true << false;
        QTest::newRow("5,000 rows as HTML only") << 5000 << false << false;
    }

    void pastedTables()
    {
        QFETCH(int, rows);
        QFETCH(bool, withPlainText);
        QFETCH(bool, staysATable);
        RichTextEditor editor;
        const auto [html, text] = spreadsheet(rows);
        auto *data = new QMimeData;
        data->setHtml(html);
        if (withPlainText)
            data->setText(text);
        QGuiApplication::clipboard()->setMimeData(data);
        editor.paste();
        const QList<QTextFrame *> frames = editor.document()->rootFrame()->childFrames();
        // A table remains only if the root frame holds exactly one child frame and it is a
        // QTextTable. Otherwise the plain text must equal the spreadsheet's own tab-separated
        // text, even when no text/plain was supplied.
        QCOMPARE(frames.size() == 1 && qobject_cast<QTextTable *>(frames.first()), staysATable);
        if (staysATable)
            QCOMPARE(qobject_cast<QTextTable *>(frames.first())->rows(), rows);
        else
            QCOMPARE(editor.toPlainText(), text);
    }

    // Nothing a text names is loaded, pasted or set: no style sheet from a file (named in full or
    // relative to the working folder), no picture from an address or a file.
    void nothingNamedIsLoaded()
    {
        // A listening local server that never answers: any fetch the editor tries would show up in
        // waitForNewConnection at the end.
        QTcpServer server;
        QVERIFY(server.listen(QHostAddress::LocalHost));
        QTemporaryDir folder;
        QFile css(folder.filePath(QStringLiteral("red.css")));
        QVERIFY(css.open(QIODevice::WriteOnly));
        css.write("p { color: #ff0000 }");
        css.close();
        QImage picture(40, 40, QImage::Format_RGB32);
        picture.fill(Qt::blue);
        QVERIFY(picture.save(folder.filePath(QStringLiteral("picture.png"))));
        const QString workingFolder = QDir::currentPath();
        // Moves the working folder into the temporary folder so a relative name such as red.css
        // would resolve to the written file. The scope guard restores it even when a QVERIFY
        // returns early.
        QVERIFY(QDir::setCurrent(folder.path()));
        auto restore = qScopeGuard([&] { QDir::setCurrent(workingFolder); });
        const QString remote = QStringLiteral("http://127.0.0.1:%1/").arg(server.serverPort());
        // A local file URL with a trailing slash, so file names can follow it directly.
        const QString local = QUrl::fromLocalFile(folder.path()).toString() + QLatin1Char('/');
        const QString html =
            QStringLiteral("<html><head><link rel=\"stylesheet\" href=\"red.css\">"
                           "<link rel=\"stylesheet\" href=\"%1red.css\">"
                           "<style>@import url(\"%2style.css\");</style></head><body>"
                           "<p>Agreed</p><p>Noted</p><p><img src=\"%2a.png\"><img src=\"%1picture.png\">"
                           "<img src=\"picture.png\"></p>"
                           "<table background=\"%2b.png\"><tr><td>x</td></tr></table></body></html>")
                .arg(local, remote);
        // A missing "Noted" counts as red, so the checks also fail if the paragraph never arrives.
        auto isRed = [](QTextDocument *document) {
            const QTextCursor noted = document->find(QStringLiteral("Noted"));
            return noted.isNull() || noted.charFormat().foreground().color() == QColor(Qt::red);
        };

        ShownEditor shown;
        QVERIFY(shown.exposed());
        RichTextEditor &editor = shown.editor;
        auto *data = new QMimeData;
        data->setHtml(html);
        shown.paste(data);
        QVERIFY(!isRed(editor.document()));

        editor.setHtml(html);
        QVERIFY(!isRed(editor.document()));
        // Zooming to 2x makes a loaded 40x40 picture cover more pixels; any pure blue pixel in the
        // grab means it was loaded.
        editor.setZoomFactor(2);
        const QImage view = editor.viewport()->grab().toImage();
        bool pictureShown = false;
        for (int y = 0; y < view.height(); ++y) {
            for (int x = 0; x < view.width(); ++x)
                pictureShown = pictureShown || view.pixelColor(x, y) == QColor(Qt::blue);
        }
        QVERIFY(!pictureShown);
        // Waits up to 200 ms for a connection to the local server; neither the style sheets nor
        // the pictures may cause one.
        QVERIFY(!server.waitForNewConnection(200));
    }
};

QTEST_MAIN(RichTextEditorTest)
#include "tst_richtexteditor.moc"
