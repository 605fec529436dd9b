/*
 * Tests two things in ControlBox. The first is the static wrapAndElide, which fits a subject into
 * at most ControlBox::subjectLines lines of a given pixel width and ends with an ellipsis when
 * text is cut; the rows expect no more than two lines. The second is the box's two labels, found
 * by object name. The data-driven test checks line count, the trailing ellipsis, that every line
 * fits the width, and that uncut text keeps all its words.
 */
#include "platform/scheduler/controlbox.h"

#include <QFontMetrics>
#include <QLabel>
#include <QTest>

using quorv::scheduler::ControlBox;

class ControlBoxTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void subjectWrapsInTwoLines_data();
    void subjectWrapsInTwoLines();
    void labelsCarryTheirNames();
};

void ControlBoxTest::subjectWrapsInTwoLines_data()
{
    QTest::addColumn<QString>("subject");
    QTest::addColumn<int>("lines");
    QTest::addColumn<bool>("elided");
    QTest::newRow("empty") << QString() << 0 << false;
    QTest::newRow("short") << QStringLiteral("Weekly sync") << 1 << false;
    QTest::newRow("two lines") << QStringLiteral("Budget review with sales managers") << 2 << false;
    QTest::newRow("too long") << QStringLiteral("Budget review with the regional sales managers and the board, "
                                                "followed by the planning of next year's trade fairs")
                              << 2 << true;
    // Eighty W's with no blank must still be broken inside the word, and the rest is cut with an
    // ellipsis.
    QTest::newRow("one long word") << QString(80, QLatin1Char('W')) << 2 << true;
    // The blank line between the words collapses, so the text fits on one line and compares equal
    // to simplified(), which turns line breaks and runs of blanks into single spaces.
    QTest::newRow("line breaks count as blanks") << QStringLiteral("Kick-off\n\nproject") << 1 << false;
}

void ControlBoxTest::subjectWrapsInTwoLines()
{
    QFETCH(QString, subject);
    QFETCH(int, lines);
    QFETCH(bool, elided);
    // The row expectations of one or two lines hold only for this font, this pixel size and the
    // width of 141 pixels.
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(11);
    const int width = 141;
    const QString shown = ControlBox::wrapAndElide(subject, font, width, ControlBox::subjectLines);
    const QStringList shownLines = shown.isEmpty() ? QStringList() : shown.split(QLatin1Char('\n'));
    QCOMPARE(shownLines.size(), lines);
    // QChar(0x2026) is the single-character horizontal ellipsis.
    QCOMPARE(shown.endsWith(QChar(0x2026)), elided);
    const QFontMetrics metrics(font);
    for (const QString &line : shownLines)
        QVERIFY2(metrics.horizontalAdvance(line) <= width, qPrintable(line));
    // Only uncut text can be checked word for word: joining its lines with blanks must give back
    // the simplified subject, so wrapping removes nothing but blanks.
    if (!elided)
        QCOMPARE(shownLines.join(QLatin1Char(' ')), subject.simplified());
}

void ControlBoxTest::labelsCarryTheirNames()
{
    // Shown and sized so the labels are laid out before their texts are read.
    ControlBox box;
    box.resize(160, 80);
    box.show();
    auto *caption = box.findChild<QLabel *>(QStringLiteral("lbSelectedEvent"));
    auto *subject = box.findChild<QLabel *>(QStringLiteral("cxDBLabel1"));
    QVERIFY(caption && subject);
    QCOMPARE(caption->text(), QStringLiteral("Selected event:"));
    // The Cyrillic caption checks that non-Latin text reaches the label unchanged.
    box.setCaption(QStringLiteral("Выбранное событие:"));
    QCOMPARE(caption->text(), QStringLiteral("Выбранное событие:"));

    const QString longSubject = QStringLiteral("Quarterly planning of the customer workshops, "
                                               "the trade fair and the summer party");
    box.setSubject(longSubject);
    // The tooltip always holds the whole subject, even while the label shows a cut version.
    QCOMPARE(subject->toolTip(), longSubject);
    QVERIFY(subject->text().count(QLatin1Char('\n')) <= 1);
    QVERIFY(subject->text().endsWith(QChar(0x2026)));
    // Widening the box must re-wrap the subject, so the same text now fits on one line with no
    // ellipsis.
    box.resize(1600, 80); // wide enough: the whole subject on one line
    QCOMPARE(box.shownSubject(), longSubject);
}

QTEST_MAIN(ControlBoxTest)
#include "tst_controlbox.moc"
