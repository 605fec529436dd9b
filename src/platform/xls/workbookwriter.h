#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <memory>

namespace quorv::xls {

class Worksheet;
class SharedStrings;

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
    void startSheet(const QString &name);
    void writeHeader();
    QString uniqueSheetName(const QString &wanted) const;
    QString fittedText(const QString &text);

    std::unique_ptr<SharedStrings> m_strings;
    std::vector<std::unique_ptr<Worksheet>> m_sheets;
    SheetSetup m_setup;
    QString m_error;
    int m_cutTexts = 0;
};

} // namespace quorv::xls
