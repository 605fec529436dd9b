#pragma once

#include <QString>
#include <QVariant>

// A workbook read back by libfreexl, an independent reader, for the tests to compare with what
// was written.
namespace quorv::test {

struct XlsCell
{
    enum class Kind { Null, Integer, Real, Text, Date, DateTime, Time, Unknown };
    Kind kind = Kind::Unknown;
    QVariant value; // int, double, QString, QDate, QDateTime (in UTC: wall-clock time) or QTime
};

class XlsReadBack
{
public:
    XlsReadBack() = default;
    ~XlsReadBack();
    XlsReadBack(const XlsReadBack &) = delete;
    XlsReadBack &operator=(const XlsReadBack &) = delete;

    // Opens the file and checks that it is a real workbook: BIFF version 8 and at least one sheet
    // (freexl opens any compound file without complaint).
    bool open(const QString &path, QString *error);

    int sheetCount() const;
    QString sheetName(int sheet) const;
    bool selectSheet(int sheet);
    int rowCount() const;
    int columnCount() const;
    XlsCell cell(int row, int column) const;

private:
    const void *m_handle = nullptr;
};

} // namespace quorv::test

Q_DECLARE_METATYPE(quorv::test::XlsCell::Kind)
