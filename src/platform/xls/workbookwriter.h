#pragma once

#include <QByteArrayView>
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <array>
#include <memory>

namespace quorv::xls {

class Worksheet;
class SharedStrings;
class SheetBodies;

// Writes an Excel 97-2003 workbook (BIFF8 in an OLE2 compound file), row by row.
//
//     WorkbookWriter book;
//     book.addSheet("Report");
//     book.setColumnWidth(0, 12);
//     book.setHeader({"Date", "Subject"});
//     book.appendRow({QDate(2026, 12, 14), "Budget"});
//     book.save("report.xls", &error);
//
// Values keep their types: text goes through the shared string table (Unicode kept as it is),
// whole and real numbers are numbers, a QDate is a date shown as dd.mm.yyyy, a QDateTime a date
// and time, a bool a boolean; a null value leaves the cell empty. A sheet holds at most 65,536
// rows: further rows continue on new sheets named after it ("Report (2)", …) that repeat its
// header and column widths. A text longer than a cell can hold (32,767 characters) is cut there.
// Rows may also be written cell by cell (addText, addNumber, …, then endRow), which spares a
// QVariant per value; a text may come as UTF-8, as a database gives it. The rows wait in a
// temporary file until the workbook is saved, so that a large workbook takes little memory.
class WorkbookWriter
{
public:
    static constexpr int maxColumns = 256;
    static constexpr int maxTextLength = 32767;

    WorkbookWriter();
    ~WorkbookWriter();
    WorkbookWriter(const WorkbookWriter &) = delete;
    WorkbookWriter &operator=(const WorkbookWriter &) = delete;

    // Starts a sheet; the settings and rows that follow belong to it. A name that a sheet cannot
    // bear (too long, with []:*?/\ or already taken) is made into one it can.
    void addSheet(const QString &name);
    // Width of a column of the current sheet, in characters of the default font.
    void setColumnWidth(int column, double characters);
    // The current sheet's first row, in bold; set before its other rows.
    void setHeader(const QStringList &captions);
    // One row of the current sheet (a sheet named "Sheet1" is started if there is none).
    // Values past the 256th column are not written and make save() fail.
    void appendRow(const QVariantList &values);

    // The cells of a row, left to right, then endRow(). An empty text leaves the cell empty.
    void addText(int column, QStringView text);
    void addUtf8Text(int column, QByteArrayView utf8);
    void addNumber(int column, double value);
    void addDate(int column, QDate date);
    void addDateTime(int column, const QDateTime &moment);
    void addBoolean(int column, bool value);
    // A value as appendRow() writes it.
    void addValue(int column, const QVariant &value);
    void endRow();

    // How many cells of appended rows held a text longer than a cell can hold, and were cut.
    int cutTexts() const { return m_cutTexts; }

    int sheetCount() const;
    QStringList sheetNames() const;

    // Writes the workbook to path, replacing the file only once the new one is complete.
    // False with a message on failure, and then nothing is left behind.
    bool save(const QString &path, QString *error);

private:
    struct SheetSetup
    {
        QString baseName;
        QList<double> widths;
        QStringList header;
        int continuation = 1;
    };

    Worksheet &currentSheet();
    // The sheet the row being written goes to; null when column is past the last one.
    Worksheet *rowSheet(int column);
    void finishSheet();
    void startSheet(const QString &name);
    void writeHeader();
    QString uniqueSheetName(const QString &wanted) const;
    QStringView fittedText(QStringView text);

    std::unique_ptr<SharedStrings> m_strings;
    std::unique_ptr<SheetBodies> m_bodies;
    std::vector<std::unique_ptr<Worksheet>> m_sheets;
    SheetSetup m_setup;
    QString m_error;
    int m_cutTexts = 0;
    Worksheet *m_rowSheet = nullptr; // while a row is being written
    // Each column's last UTF-8 text and its string: a report lists a meeting's subject and a
    // person's name in row after row, and a comparison is cheaper than a look-up.
    struct RecentText
    {
        QByteArrayView text;
        quint32 index = 0;
    };
    std::array<RecentText, maxColumns> m_recentTexts;
};

} // namespace quorv::xls
