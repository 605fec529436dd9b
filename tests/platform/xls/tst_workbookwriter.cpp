/*
 * Checks WorkbookWriter by writing small .xls workbooks into a temporary folder and reading them
 * back through XlsReadBack, an independent reader, then comparing cell kinds, values, sheet names
 * and row counts with what was written. The tests cover value conversion, the shared string table
 * split over CONTINUE records, the text cut and its count, UTF-8 input, several sheets, spilling
 * past the row limit onto a second sheet, sheet name cleaning and saves that fail or replace a
 * file. Each test builds its own writer, adds a sheet, appends rows, calls save and then opens the
 * file.
 */
#include "xlsreadback.h"

#include "platform/xls/cellvalues.h"
#include "platform/xls/workbookwriter.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace quorv;
using Kind = test::XlsCell::Kind;

namespace {

// Builds a text of length letters that cycle through 26 code points starting at seed, Latin from
// 'a' or Cyrillic from U+0430. For example, seed 3 and length 4 give "defg". A Cyrillic letter
// takes two bytes in UTF-8, so the same length gives twice the bytes.
QString lettersOf(int seed, int length, bool cyrillic)
{
    QString text;
    text.reserve(length);
    for (int i = 0; i < length; ++i)
        text += QChar((cyrillic ? 0x0430 : u'a') + (seed + i) % 26);
    return text;
}

// Lists plain, hidden and system files but not folders, so a failed save can be checked for
// leftover files.
QStringList filesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
}

} // namespace

// Workbooks written by WorkbookWriter, read back by libfreexl.
class WorkbookWriterTest : public QObject
{
    Q_OBJECT

private:
    // One folder for the whole test object; tests that reuse a file name overwrite each other's
    // output.
    QTemporaryDir m_folder;

    QString path(const QString &name) const { return m_folder.filePath(name); }

private Q_SLOTS:
    // Each row gives the value handed to the writer, the cell kind libfreexl must report and the
    // value it must read back.
    void cellValues_data()
    {
        QTest::addColumn<QVariant>("written");
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<QVariant>("read");

        // Latin-1, Cyrillic and a character outside the basic plane check that texts are stored as
        // UTF-16 and not narrowed.
        QTest::newRow("latin text") << QVariant(u"Prepare the budget"_qs) << Kind::Text << QVariant(u"Prepare the budget"_qs);
        QTest::newRow("latin-1 accents") << QVariant(u"Réunion à Zürich"_qs) << Kind::Text << QVariant(u"Réunion à Zürich"_qs);
        QTest::newRow("cyrillic") << QVariant(u"Планёрка отдела продаж"_qs) << Kind::Text << QVariant(u"Планёрка отдела продаж"_qs);
        QTest::newRow("outside the basic plane") << QVariant(u"Deadline 🚀 today"_qs) << Kind::Text << QVariant(u"Deadline 🚀 today"_qs);
        QTest::newRow("whole number") << QVariant(42) << Kind::Integer << QVariant(42);
        QTest::newRow("negative") << QVariant(-7) << Kind::Integer << QVariant(-7);
        // Past the 30 bits of a compact number cell: stored as a full double.
        QTest::newRow("large whole number") << QVariant(qint64(3000000000)) << Kind::Real << QVariant(3000000000.0);
        QTest::newRow("two decimals") << QVariant(12.25) << Kind::Real << QVariant(12.25);
        QTest::newRow("real number") << QVariant(3.14159) << Kind::Real << QVariant(3.14159);
        QTest::newRow("date") << QVariant(QDate(2026, 12, 14)) << Kind::Date << QVariant(QDate(2026, 12, 14));
        // This is the day after 29 February 1900, which the spreadsheet day count includes
        // although the calendar has no such day. An off-by-one in the serial number would show up
        // here.
        QTest::newRow("first of march 1900") << QVariant(QDate(1900, 3, 1)) << Kind::Date << QVariant(QDate(1900, 3, 1));
        // The written time has no zone. The reader returns wall-clock time tagged UTC, so the
        // expected value carries Qt::UTC.
        QTest::newRow("date and time") << QVariant(QDateTime(QDate(2026, 12, 14), QTime(10, 30, 15)))
                                       << Kind::DateTime << QVariant(QDateTime(QDate(2026, 12, 14), QTime(10, 30, 15), Qt::UTC));
        // A spreadsheet has no dates before 1900: the day is kept as text.
        QTest::newRow("date before 1900") << QVariant(QDate(1899, 5, 1)) << Kind::Text << QVariant(u"01.05.1899"_qs);
        // Booleans come back as the whole numbers 1 and 0.
        QTest::newRow("true") << QVariant(true) << Kind::Integer << QVariant(1);
        QTest::newRow("false") << QVariant(false) << Kind::Integer << QVariant(0);
        QTest::newRow("null") << QVariant() << Kind::Null << QVariant();
        // An empty text leaves the cell empty, like a null value.
        QTest::newRow("empty text") << QVariant(QString(u""_qs)) << Kind::Null << QVariant();
    }

    void cellValues()
    {
        QFETCH(QVariant, written);
        QFETCH(Kind, kind);
        QFETCH(QVariant, read);

        xls::WorkbookWriter book;
        book.addSheet(QStringLiteral("Values"));
        // The value sits between two texts, so the checks on columns 1 and 2 also catch a cell
        // written to the wrong column.
        book.appendRow({QStringLiteral("before"), written, QStringLiteral("after")});
        const QString file = path(QStringLiteral("value.xls"));
        QString error;
        QVERIFY2(book.save(file, &error), qPrintable(error));

        test::XlsReadBack back;
        QVERIFY2(back.open(file, &error), qPrintable(error));
        QCOMPARE(back.sheetName(0), QStringLiteral("Values"));
        const test::XlsCell cell = back.cell(0, 1);
        QCOMPARE(cell.kind, kind);
        QCOMPARE(cell.value, read);
        // The cell after the value must still read back, so a wrongly sized record for the value
        // would show up here.
        QCOMPARE(back.cell(0, 2).value, QVariant(QStringLiteral("after")));
    }

    // Many distinct strings overflow one record: the table goes on in CONTINUE records, with
    // strings split across them, one byte per character or two.
    void longSharedStringTable()
    {
        xls::WorkbookWriter book;
        book.addSheet(QStringLiteral("Strings"));
        QList<QStringList> rows;
        // There are 6000 rows of distinct Latin texts (1 to 300 letters), Cyrillic texts (1 to 500
        // letters) and mixed texts. The fourth column repeats "shared" in every row, so one entry
        // must serve all of them.
        for (int i = 0; i < 6000; ++i) {
            const QStringList row = {lettersOf(i, 1 + i % 300, false), lettersOf(i, 1 + (i * 7) % 500, true),
                                     QStringLiteral("Запись %1 of row").arg(i), QStringLiteral("shared")};
            rows << row;
            book.appendRow({row.at(0), row.at(1), row.at(2), row.at(3)});
        }
        // Long texts that start in one record and end in the next.
        const QStringList longTexts = {lettersOf(3, 3000, true), lettersOf(5, 8000, false)};
        book.appendRow({longTexts.at(0), longTexts.at(1)});
        const QString file = path(QStringLiteral("strings.xls"));
        QString error;
        QVERIFY2(book.save(file, &error), qPrintable(error));

        test::XlsReadBack back;
        QVERIFY2(back.open(file, &error), qPrintable(error));
        // 6000 rows of short texts plus the row of long texts.
        QCOMPARE(back.rowCount(), 6001);
        for (int r = 0; r < rows.size(); ++r)
            for (int c = 0; c < 4; ++c) {
                const test::XlsCell cell = back.cell(r, c);
                // QFAIL names the first wrong cell and shows only 80 characters, instead of
                // comparing whole texts in every cell.
                if (cell.kind != Kind::Text || cell.value.toString() != rows.at(r).at(c))
                    QFAIL(qPrintable(QStringLiteral("row %1, column %2 reads back as %3").arg(r).arg(c).arg(cell.value.toString().left(80))));
            }
        QCOMPARE(back.cell(6000, 0).value.toString(), longTexts.at(0));
        QCOMPARE(back.cell(6000, 1).value.toString(), longTexts.at(1));
    }

    // A cell holds at most 32,767 characters; a longer text is cut there, never inside a
    // character outside the basic plane. (Texts that long span several CONTINUE records, which
    // libfreexl does not read back, so the cut is checked on its own.)
    void textCut_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("length");
        QTest::newRow("short") << u"Budget"_qs << 6;
        QTest::newRow("at the limit") << QString(32767, u'x') << 32767;
        QTest::newRow("past the limit") << QString(40000, u'x') << 32767;
        // 32766 characters plus a surrogate pair make 32768 UTF-16 units. A cut at 32767 would
        // split the pair, so only 32766 units are kept.
        QTest::newRow("pair across the limit") << QString(QString(32766, u'x') + u"🚀"_qs) << 32766;
    }

    void textCut()
    {
        QFETCH(QString, text);
        QFETCH(int, length);
        const QString cut = xls::cellText(text, xls::WorkbookWriter::maxTextLength);
        QCOMPARE(cut.size(), length);
        // The result must be a prefix of the input, so the cut only drops characters at the end.
        QVERIFY(text.startsWith(cut));
    }

    // Texts handed over as UTF-8, as a database stores them, read back as the same texts; a text
    // given once as UTF-16 and once as UTF-8 is one shared string.
    void utf8Texts_data()
    {
        QTest::addColumn<QByteArray>("utf8");
        QTest::addColumn<QString>("read");
        QTest::newRow("latin") << QByteArray("Prepare the budget") << u"Prepare the budget"_qs;
        QTest::newRow("latin-1 accents") << u"Réunion à Zürich"_qs.toUtf8() << u"Réunion à Zürich"_qs;
        QTest::newRow("cyrillic") << u"Планёрка отдела продаж"_qs.toUtf8() << u"Планёрка отдела продаж"_qs;
        QTest::newRow("outside the basic plane") << u"Deadline 🚀"_qs.toUtf8() << u"Deadline 🚀"_qs;
        // Bytes that are no UTF-8 (a shared database holds what any client wrote) read as U+FFFD.
        QTest::newRow("not utf-8") << QByteArray("ab\xff\xfe") << u"ab\ufffd\ufffd"_qs;
        QTest::newRow("cut sequence at the end") << QByteArray("Plan \xd0") << u"Plan \ufffd"_qs;
    }

    void utf8Texts()
    {
        QFETCH(QByteArray, utf8);
        QFETCH(QString, read);
        xls::WorkbookWriter book;
        book.addSheet(QStringLiteral("Texts"));
        // Column 0 and column 1 hold the same text each row, once as UTF-8 and once as UTF-16;
        // column 2 follows to check that the row stays aligned.
        for (int row = 0; row < 3; ++row) { // the same text in a column row after row
            book.addUtf8Text(0, utf8);
            book.addText(1, read);
            book.addUtf8Text(2, QByteArrayView("next"));
            book.endRow();
        }
        const QString file = path(QStringLiteral("utf8.xls"));
        QString error;
        QVERIFY2(book.save(file, &error), qPrintable(error));
        test::XlsReadBack back;
        QVERIFY2(back.open(file, &error), qPrintable(error));
        QCOMPARE(back.rowCount(), 3);
        for (int row = 0; row < 3; ++row) {
            QCOMPARE(back.cell(row, 0).kind, Kind::Text);
            QCOMPARE(back.cell(row, 0).value.toString(), read);
            QCOMPARE(back.cell(row, 1).value.toString(), read);
            QCOMPARE(back.cell(row, 2).value.toString(), u"next"_qs);
        }
    }

    // Only a text of more characters than a cell holds is cut and counted: a Cyrillic text of
    // 20,000 letters takes 40,000 bytes of UTF-8 and is kept whole.
    void cutTextsCounted()
    {
        xls::WorkbookWriter book;
        book.addSheet(QStringLiteral("Long"));
        // This text is 20,000 characters (40,000 bytes) and stays whole, because the limit counts
        // characters, not bytes.
        book.addUtf8Text(0, lettersOf(1, 20000, true).toUtf8());
        // 40,000 ASCII bytes make 40,000 characters, so this text is cut; column 2 (32,768) is cut
        // as well, column 3 (32,767) is not, which gives a count of 2.
        book.addUtf8Text(1, QByteArray(40000, 'x'));
        book.addText(2, QString(32768, u'y'));
        book.addText(3, QString(32767, u'z'));
        book.endRow();
        QCOMPARE(book.cutTexts(), 2);
        QString error;
        QVERIFY2(book.save(path(QStringLiteral("long-texts.xls")), &error), qPrintable(error));
    }

    // Rows of several sheets written one sheet after the other, each longer than the blocks the
    // rows are kept in, read back each on its own sheet.
    void rowsOfSeveralSheets()
    {
        xls::WorkbookWriter book;
        // Each sheet gets a different number of rows, so rows landing on the wrong sheet change
        // the row counts checked below.
        const QList<int> rowCounts = {45, 3, 70};
        for (int sheet = 0; sheet < rowCounts.size(); ++sheet) {
            book.addSheet(QStringLiteral("Sheet %1").arg(sheet + 1));
            for (int row = 0; row < rowCounts.at(sheet); ++row)
                book.appendRow({sheet, row, QStringLiteral("%1/%2").arg(sheet).arg(row)});
        }
        const QString file = path(QStringLiteral("sheets.xls"));
        QString error;
        QVERIFY2(book.save(file, &error), qPrintable(error));
        test::XlsReadBack back;
        QVERIFY2(back.open(file, &error), qPrintable(error));
        QCOMPARE(back.sheetCount(), rowCounts.size());
        for (int sheet = 0; sheet < rowCounts.size(); ++sheet) {
            QVERIFY(back.selectSheet(sheet));
            QCOMPARE(back.rowCount(), rowCounts.at(sheet));
            for (int row = 0; row < rowCounts.at(sheet); ++row)
                if (back.cell(row, 0).value.toInt() != sheet || back.cell(row, 1).value.toInt() != row
                    || back.cell(row, 2).value.toString() != QStringLiteral("%1/%2").arg(sheet).arg(row))
                    QFAIL(qPrintable(QStringLiteral("sheet %1 row %2 holds another row").arg(sheet).arg(row)));
        }
    }

    // A sheet holds 65,536 rows; the rest continue on a second sheet under the same header.
    void continuesPastSheetLimit()
    {
        const int dataRows = 70000;
        xls::WorkbookWriter book;
        book.addSheet(QStringLiteral("Report"));
        book.setColumnWidth(0, 12);
        // The header is the first row of every sheet, including the continuation sheet checked
        // below.
        book.setHeader({QStringLiteral("Number"), QStringLiteral("Day"), QStringLiteral("Name")});
        const QDate first(2020, 1, 1);
        for (int i = 0; i < dataRows; ++i)
            book.appendRow({i, first.addDays(i % 2000), QStringLiteral("Участник %1").arg(i % 900)});
        // The writer names the continuation sheet before save is called.
        QCOMPARE(book.sheetNames(), (QStringList{QStringLiteral("Report"), QStringLiteral("Report (2)")}));
        const QString file = path(QStringLiteral("long.xls"));
        QString error;
        QVERIFY2(book.save(file, &error), qPrintable(error));

        test::XlsReadBack back;
        QVERIFY2(back.open(file, &error), qPrintable(error));
        QCOMPARE(back.sheetCount(), 2);
        QCOMPARE(back.sheetName(1), QStringLiteral("Report (2)"));
        // 65,536 rows per sheet minus the header leave 65,535 data rows on the first sheet. The
        // second sheet holds the header plus 70,000 − 65,535 = 4,465 data rows, 4,466 rows in all.
        const int onFirst = 65536 - 1;
        QCOMPARE(back.rowCount(), 65536);
        QVERIFY(back.selectSheet(1));
        QCOMPARE(back.rowCount(), 1 + dataRows - onFirst);
        QCOMPARE(back.columnCount(), 3);

        // Counts data rows across both sheets, so the second sheet must pick up exactly where the
        // first stopped.
        int expected = 0;
        for (int sheet = 0; sheet < 2; ++sheet) {
            QVERIFY(back.selectSheet(sheet));
            QCOMPARE(back.cell(0, 0).value, QVariant(QStringLiteral("Number")));
            QCOMPARE(back.cell(0, 2).value, QVariant(QStringLiteral("Name")));
            for (int row = 1; row < back.rowCount(); ++row, ++expected) {
                const test::XlsCell number = back.cell(row, 0);
                const test::XlsCell day = back.cell(row, 1);
                if (number.kind != Kind::Integer || number.value.toInt() != expected || day.kind != Kind::Date
                    || day.value.toDate() != first.addDays(expected % 2000))
                    QFAIL(qPrintable(QStringLiteral("sheet %1 row %2 does not hold row %3").arg(sheet).arg(row).arg(expected)));
            }
        }
        QCOMPARE(expected, dataRows);
        // The second sheet is still selected after the loop, so this reads the very last data row.
        QCOMPARE(back.cell(back.rowCount() - 1, 2).value, QVariant(QStringLiteral("Участник %1").arg((dataRows - 1) % 900)));
    }

    void sheetNames_data()
    {
        QTest::addColumn<QStringList>("wanted");
        QTest::addColumn<QStringList>("given");
        QTest::newRow("plain") << QStringList{u"Report"_qs} << QStringList{u"Report"_qs};
        // Each of / [ ] : * ? becomes an underscore.
        QTest::newRow("forbidden characters") << QStringList{u"Q1/Q2 [draft]: *?"_qs} << QStringList{u"Q1_Q2 _draft__ __"_qs};
        // The name is cut to its first 31 characters.
        QTest::newRow("too long") << QStringList{u"Отчет по поручениям за первое полугодие"_qs}
                                  << QStringList{u"Отчет по поручениям за первое п"_qs};
        QTest::newRow("empty") << QStringList{QString()} << QStringList{u"Sheet"_qs};
        // "REPORT" clashes with "Report" regardless of letter case, so it gets the suffix " (2)".
        QTest::newRow("taken, in any case") << QStringList{u"Report"_qs, u"REPORT"_qs} << QStringList{u"Report"_qs, u"REPORT (2)"_qs};
    }

    void sheetNames()
    {
        QFETCH(QStringList, wanted);
        QFETCH(QStringList, given);
        xls::WorkbookWriter book;
        for (const QString &name : wanted) {
            book.addSheet(name);
            book.appendRow({name});
        }
        const QString file = path(QStringLiteral("names.xls"));
        QString error;
        QVERIFY2(book.save(file, &error), qPrintable(error));
        test::XlsReadBack back;
        QVERIFY2(back.open(file, &error), qPrintable(error));
        QStringList read;
        for (int i = 0; i < back.sheetCount(); ++i)
            read << back.sheetName(i);
        QCOMPARE(read, given);
    }

    void failedSaveLeavesNothing_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<int>("columns");
        // The save must fail without leaving any file behind. The targets cover a missing folder,
        // a file where a folder should be, an existing folder as the target, and 257 columns, one
        // more than a BIFF8 sheet has.
        QTest::newRow("missing folder") << u"missing/report.xls"_qs << 3;
        QTest::newRow("folder is a file") << u"plain.txt/report.xls"_qs << 3;
        QTest::newRow("target is a folder") << u"folder"_qs << 3;
        QTest::newRow("too many columns") << u"wide.xls"_qs << 257;
    }

    void failedSaveLeavesNothing()
    {
        QFETCH(QString, target);
        QFETCH(int, columns);
        QTemporaryDir folder;
        {
            QFile plain(folder.filePath(QStringLiteral("plain.txt")));
            QVERIFY(plain.open(QIODevice::WriteOnly));
            plain.write("not a folder");
        }
        QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("folder")));
        // Only plain.txt is listed; the folder does not count as a file.
        const QStringList before = filesIn(folder.path());

        // No addSheet is called here; the row is still written out.
        xls::WorkbookWriter book;
        QVariantList row;
        for (int i = 0; i < columns; ++i)
            row << i;
        book.appendRow(row);
        QString error;
        QVERIFY(!book.save(folder.filePath(target), &error));
        QVERIFY(!error.isEmpty());
        QCOMPARE(filesIn(folder.path()), before);
        // Nothing may be left inside the folder named as the target either.
        QCOMPARE(filesIn(folder.filePath(QStringLiteral("folder"))), QStringList());
    }

    void replacesAnExistingFile()
    {
        const QString file = path(QStringLiteral("again.xls"));
        {
            QFile old(file);
            QVERIFY(old.open(QIODevice::WriteOnly));
            // A file that is not a workbook stands at the target path before the save.
            old.write(QByteArray(100000, 'x'));
        }
        xls::WorkbookWriter book;
        book.appendRow({QStringLiteral("new")});
        QString error;
        QVERIFY2(book.save(file, &error), qPrintable(error));
        test::XlsReadBack back;
        QVERIFY2(back.open(file, &error), qPrintable(error));
        // Again no addSheet: the row reads back from sheet 0.
        QCOMPARE(back.cell(0, 0).value, QVariant(QStringLiteral("new")));
    }
};

QTEST_GUILESS_MAIN(WorkbookWriterTest)
#include "tst_workbookwriter.moc"
