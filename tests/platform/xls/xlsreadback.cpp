/*
 * Wraps libfreexl so the tests can open a written workbook and read its sheets and cells as
 * XlsCell values. open must succeed before any other call. It leaves sheet 0 active, and
 * selectSheet changes which sheet rowCount, columnCount and cell refer to. The handle is closed in
 * the destructor.
 */
#include "xlsreadback.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

#include <freexl.h>

namespace quorv::test {

XlsReadBack::~XlsReadBack()
{
    if (m_handle)
        freexl_close(m_handle);
}

bool XlsReadBack::open(const QString &path, QString *error)
{
    // The path goes to freexl in the local 8-bit encoding.
    if (freexl_open(path.toLocal8Bit().constData(), &m_handle) != FREEXL_OK) {
        *error = QStringLiteral("freexl cannot open %1").arg(path);
        return false;
    }
    unsigned int version = 0;
    unsigned int sheets = 0;
    if (freexl_get_info(m_handle, FREEXL_BIFF_VERSION, &version) != FREEXL_OK || version != FREEXL_BIFF_VER_8) {
        *error = QStringLiteral("%1 is not a BIFF8 workbook (version %2)").arg(path).arg(version);
        return false;
    }
    if (freexl_get_info(m_handle, FREEXL_BIFF_SHEET_COUNT, &sheets) != FREEXL_OK || sheets < 1) {
        *error = QStringLiteral("%1 has no sheet").arg(path);
        return false;
    }
    // Makes the first sheet active, so tests can read cells right after open.
    return selectSheet(0);
}

int XlsReadBack::sheetCount() const
{
    unsigned int sheets = 0;
    // The result is not checked, so a failed query gives 0.
    freexl_get_info(m_handle, FREEXL_BIFF_SHEET_COUNT, &sheets);
    return int(sheets);
}

QString XlsReadBack::sheetName(int sheet) const
{
    const char *name = nullptr;
    if (freexl_get_worksheet_name(m_handle, quint16(sheet), &name) != FREEXL_OK || !name)
        return {};
    return QString::fromUtf8(name);
}

bool XlsReadBack::selectSheet(int sheet)
{
    return freexl_select_active_worksheet(m_handle, quint16(sheet)) == FREEXL_OK;
}

int XlsReadBack::rowCount() const
{
    unsigned int rows = 0;
    unsigned short columns = 0;
    freexl_worksheet_dimensions(m_handle, &rows, &columns);
    return int(rows);
}

int XlsReadBack::columnCount() const
{
    unsigned int rows = 0;
    unsigned short columns = 0;
    freexl_worksheet_dimensions(m_handle, &rows, &columns);
    return int(columns);
}

XlsCell XlsReadBack::cell(int row, int column) const
{
    FreeXL_CellValue value;
    XlsCell cell;
    // If freexl cannot read the cell, the default kind Unknown and an empty value come back.
    if (freexl_get_cell_value(m_handle, unsigned(row), quint16(column), &value) != FREEXL_OK)
        return cell;
    switch (value.type) {
    case FREEXL_CELL_NULL:
        cell.kind = XlsCell::Kind::Null;
        break;
    case FREEXL_CELL_INT:
        // The two fields fill XlsCell in declaration order: kind, then value.
        cell = {XlsCell::Kind::Integer, value.value.int_value};
        break;
    case FREEXL_CELL_DOUBLE:
        cell = {XlsCell::Kind::Real, value.value.double_value};
        break;
    case FREEXL_CELL_TEXT:
    case FREEXL_CELL_SST_TEXT:
        cell = {XlsCell::Kind::Text, QString::fromUtf8(value.value.text_value)};
        break;
    case FREEXL_CELL_DATE:
        // freexl gives dates as ISO text, which is parsed back into a QDate.
        cell = {XlsCell::Kind::Date, QDate::fromString(QString::fromUtf8(value.value.text_value), Qt::ISODate)};
        break;
    case FREEXL_CELL_DATETIME: {
        // Wall-clock time, kept in UTC so that no time zone moves it.
        const QString text = QString::fromUtf8(value.value.text_value);
        // The first ten characters are the date and the time starts after the one separator
        // character at index 10.
        cell = {XlsCell::Kind::DateTime, QDateTime(QDate::fromString(text.left(10), Qt::ISODate),
                                                   QTime::fromString(text.mid(11), Qt::ISODate), Qt::UTC)};
        break;
    }
    case FREEXL_CELL_TIME:
        cell = {XlsCell::Kind::Time, QTime::fromString(QString::fromUtf8(value.value.text_value), Qt::ISODate)};
        break;
    default:
        break;
    }
    return cell;
}

} // namespace quorv::test
