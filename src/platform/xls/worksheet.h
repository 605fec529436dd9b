#pragma once

#include "biffstream.h"
#include "sheetbodies.h"

#include <QMap>
#include <QString>

namespace quorv::xls {

// The records of one worksheet, built row by row: rows come in blocks of 32, each block's ROW
// records followed by its cells, as Excel itself lays them out.
class Worksheet
{
public:
    static constexpr int maxRows = 65536;
    static constexpr int maxColumns = 256;

    // The sheet's rows and cells go to bodies, after what is there now.
    Worksheet(const QString &name, SheetBodies &bodies) : m_name(name), m_bodies(bodies), m_bodyStart(bodies.size()) {}

    QString name() const { return m_name; }
    void setColumnWidth(int column, double characters) { m_widths.insert(column, characters); }
    int rowCount() const { return m_rows; }

    // Cells of the row being written, left to right; the row is rowCount() until endRow().
    void text(int column, quint32 stringIndex, quint16 xf);
    void number(int column, double value, quint16 xf);
    void boolean(int column, bool value, quint16 xf);
    void endRow();

    // Hands the last rows to the bodies; the sheet takes no more rows.
    bool finish();

    // The sheet's records in three pieces: BOF to DIMENSIONS, the rows and cells (in the bodies,
    // once the sheet is finished), WINDOW2 and EOF.
    QByteArray head() const;
    qsizetype bodyStart() const { return m_bodyStart; }
    qsizetype bodySize() const { return m_bodySize; }
    QByteArray tail(bool selected) const;

private:
    char *cell(quint16 id, quint16 length, int column, quint16 xf);
    bool flushBlock();

    QString m_name;
    QMap<int, double> m_widths;
    int m_rows = 0;
    int m_columnEnd = 0; // one past the rightmost column with a cell

    SheetBodies &m_bodies;
    qsizetype m_bodyStart;
    qsizetype m_bodySize = 0;
    BiffStream m_blockRows;
    BiffStream m_blockCells;
    int m_blockRowCount = 0;
    int m_rowFirst = -1; // columns of the row being written
    int m_rowEnd = 0;
};

// The number as a 4-byte RK value when it can be one without losing precision.
bool encodeRk(double value, quint32 *rk);

} // namespace quorv::xls
