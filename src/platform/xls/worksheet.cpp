/*
 * Encodes a sheet's cells directly into a byte buffer and its ROW records into a second one. Every
 * 32 rows, both buffers go to the shared bodies file, rows before cells, while m_bodySize counts
 * the bytes sent. At save, after finish, head gives BOF, one COLINFO per set width and DIMENSIONS.
 * tail gives WINDOW2 and EOF. Numbers are stored as an RK record when encodeRk can pack them, and
 * as NUMBER otherwise.
 */
#include "worksheet.h"

#include "biffrecords.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace quorv::xls {

namespace {

// Each block's ROW records come before its cells in the bodies.
constexpr int rowsPerBlock = 32;
constexpr double rkIntegerLimit = 536870912.0; // 2^29: an RK integer has 30 bits with its sign

} // namespace

bool encodeRk(double value, quint32 *rk)
{
    // NaN and infinities never fit in an RK.
    if (!std::isfinite(value))
        return false;
    // Bit 1 marks an integer: 5 becomes (5 << 2) | 2 = 22, and -1 becomes 0xFFFFFFFE through two's
    // complement.
    if (value == std::floor(value) && value >= -rkIntegerLimit && value < rkIntegerLimit) {
        *rk = (quint32(qint32(value)) << 2) | 2;
        return true;
    }
    // Two decimals (amounts of money) fit as an integer of hundredths.
    const double hundredths = value * 100.0;
    // Bit 0 also marks division by 100: 12.5 becomes 1250, giving (1250 << 2) | 3 = 5,003.
    // Dividing back checks that the hundredths give exactly the same double.
    if (hundredths == std::floor(hundredths) && hundredths >= -rkIntegerLimit && hundredths < rkIntegerLimit
        && double(qint32(hundredths)) / 100.0 == value) {
        *rk = (quint32(qint32(hundredths)) << 2) | 3;
        return true;
    }
    quint64 bits;
    std::memcpy(&bits, &value, 8);
    // A double whose low 34 bits are zero keeps its top 32 bits with both flag bits clear; 0.5
    // (0x3FE0000000000000) becomes 0x3FE00000.
    if ((bits & 0x3FFFFFFFFull) == 0) {
        *rk = quint32(bits >> 32);
        return true;
    }
    return false;
}

// Starts a cell record and returns where its own data goes.
char *Worksheet::cell(quint16 id, quint16 length, int column, quint16 xf)
{
    // m_rowFirst is the row's first column and m_rowEnd one past its last; both feed the ROW
    // record.
    if (m_rowFirst < 0)
        m_rowFirst = column;
    m_rowEnd = std::max(m_rowEnd, column + 1);
    // The record is an id, a length, then length bytes that begin with row, column and XF. The
    // cell's own data therefore starts at byte 10.
    char *at = m_blockCells.grow(4 + length);
    const quint16 header[5] = {id, length, quint16(m_rows), quint16(column), xf};
    for (int i = 0; i < 5; ++i) {
        // Each field is written little-endian, low byte first.
        at[2 * i] = char(header[i] & 0xff);
        at[2 * i + 1] = char(header[i] >> 8);
    }
    return at + 10;
}

namespace {

void put32(char *at, quint32 value)
{
    for (int i = 0; i < 4; ++i)
        at[i] = char((value >> (8 * i)) & 0xff);
}

} // namespace

void Worksheet::text(int column, quint32 stringIndex, quint16 xf)
{
    put32(cell(record::LabelSst, 10, column, xf), stringIndex);
}

void Worksheet::number(int column, double value, quint16 xf)
{
    quint32 rk;
    // RK needs 10 bytes (6 + 4); NUMBER needs 14 (6 + the 8-byte double).
    if (encodeRk(value, &rk))
        put32(cell(record::Rk, 10, column, xf), rk);
    else
        std::memcpy(cell(record::Number, 14, column, xf), &value, 8);
}

void Worksheet::boolean(int column, bool value, quint16 xf)
{
    char *at = cell(record::BoolErr, 8, column, xf);
    at[0] = value ? 1 : 0;
    at[1] = 0; // a boolean, not an error code
}

void Worksheet::endRow()
{
    m_blockRows.beginRecord(record::Row);
    m_blockRows.u16(quint16(m_rows));
    // A row without cells gives first and end columns of 0.
    m_blockRows.u16(quint16(std::max(m_rowFirst, 0)));
    m_blockRows.u16(quint16(m_rowEnd));
    m_blockRows.u16(0x00FF); // the default height
    m_blockRows.u16(0);
    m_blockRows.u16(0);
    m_blockRows.u16(0x0100);
    m_blockRows.u16(style::plainCell);
    m_blockRows.endRecord();
    // The widest row so far sets the column end in DIMENSIONS.
    m_columnEnd = std::max(m_columnEnd, m_rowEnd);
    m_rowFirst = -1;
    m_rowEnd = 0;
    ++m_rows;
    if (++m_blockRowCount == rowsPerBlock)
        flushBlock();
}

bool Worksheet::flushBlock()
{
    // m_bodySize grows even when an append fails. The bodies remember the failure, so finish, or
    // the copy at save, fails as well.
    const bool written = m_bodies.append(m_blockRows.view()) && m_bodies.append(m_blockCells.view());
    m_bodySize += m_blockRows.size() + m_blockCells.size();
    m_blockRows.clear();
    m_blockCells.clear();
    m_blockRowCount = 0;
    return written;
}

bool Worksheet::finish()
{
    // With no rows pending there is nothing to write.
    return m_blockRowCount == 0 || flushBlock();
}

QByteArray Worksheet::head() const
{
    BiffStream out;
    out.beginRecord(record::Bof);
    out.u16(0x0600); // BIFF8
    out.u16(0x0010); // a worksheet
    out.u16(0x0DBB);
    out.u16(0x07CC);
    out.u32(0);
    out.u32(0x06);
    out.endRecord();
    // One COLINFO per column with a set width, in column order.
    for (auto width = m_widths.cbegin(); width != m_widths.cend(); ++width) {
        out.beginRecord(record::ColInfo);
        out.u16(quint16(width.key()));
        out.u16(quint16(width.key()));
        // For example, 12 characters are written as 3,072.
        out.u16(quint16(std::clamp(width.value() * 256.0, 0.0, 65535.0))); // 1/256 of a character
        out.u16(style::plainCell);
        out.u16(0);
        out.u16(0);
        out.endRecord();
    }
    out.beginRecord(record::Dimensions);
    out.u32(0);
    // Rows and columns are given as one past the last used.
    out.u32(quint32(m_rows));
    out.u16(0);
    out.u16(quint16(m_columnEnd));
    out.u16(0);
    out.endRecord();
    return out.take();
}

QByteArray Worksheet::tail(bool selected) const
{
    BiffStream out;
    out.beginRecord(record::Window2);
    // Grid lines, headers, zeros, default header colour, outline symbols; the first sheet is the selected one.
    out.u16(selected ? 0x06B6 : 0x00B6);
    out.u16(0);
    out.u16(0);
    out.u16(0x40);
    out.u16(0);
    out.u16(0);
    out.u16(0);
    out.u32(0);
    out.endRecord();
    out.beginRecord(record::Eof);
    out.endRecord();
    return out.take();
}

} // namespace quorv::xls
