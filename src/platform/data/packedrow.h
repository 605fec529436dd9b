#pragma once

#include "field.h"

#include <QBitArray>
#include <QByteArray>
#include <QByteArrayView>
#include <QVariant>

#include <algorithm>
#include <cstring>
#include <vector>

namespace quorv::data {

// A row of a result kept as one compact byte array: per value a tag byte and its payload (integers as
// they are, text as UTF-8). Years of meetings fit in memory at about the size they take on disk.
class PackedRowWriter
{
public:
    // Keeps the scratch buffer's memory: rows of a result are alike in size.
    void clear()
    {
        m_size = 0;
        m_borrowed.clear();
        m_borrowedBytes = 0;
    }
    void addNull() { *reserve(1) = 0; }
    // A long text left in the database, to be read when it is first used (it reads as null until then).
    void addReadOnDemand() { *reserve(1) = 6; }
    void addInteger(qint64 value);
    void addFloat(double value);
    void addText(const char *utf8, qsizetype size) { addBytes(4, utf8, size); }
    void addText(const QString &text);
    void addBlob(const char *bytes, qsizetype size) { addBytes(5, bytes, size); }
    // As addText and addBlob, but the bytes are copied only once, by row(), and must stay valid
    // until then (as SQLite's column values do until the next step): long minutes are not copied
    // twice on their way into memory.
    void addBorrowedText(const char *utf8, qsizetype size) { borrowBytes(4, utf8, size); }
    void addBorrowedBlob(const char *bytes, qsizetype size) { borrowBytes(5, bytes, size); }
    // Adds a value of any type in the form the field stores it.
    void addVariant(const QVariant &value);

    // An exact-size copy: the scratch buffer is reused for the next row.
    QByteArray row() const;

private:
    // Room for size more bytes at the end, which count as written.
    char *reserve(qsizetype size)
    {
        if (m_size + size > qsizetype(m_buffer.size()))
            m_buffer.resize(std::max<std::size_t>(2 * m_buffer.size(), std::size_t(m_size + size)));
        char *at = m_buffer.data() + m_size;
        m_size += size;
        return at;
    }
    // Writes the tag and the size; returns where the payload goes.
    char *addHeader(char tag, qsizetype size, qsizetype payload)
    {
        char *at = reserve(1 + 10 + payload);
        *at++ = tag;
        quint64 rest = quint64(size);
        while (rest >= 0x80) {
            *at++ = char((rest & 0x7f) | 0x80);
            rest >>= 7;
        }
        *at++ = char(rest);
        m_size = (at - m_buffer.data()) + payload;
        return at;
    }
    void addBytes(char tag, const char *bytes, qsizetype size)
    {
        char *at = addHeader(tag, size, size);
        if (size > 0)
            std::memcpy(at, bytes, std::size_t(size));
    }
    void borrowBytes(char tag, const char *bytes, qsizetype size)
    {
        addHeader(tag, size, 0);
        if (size > 0) {
            m_borrowed.push_back({m_size, bytes, size});
            m_borrowedBytes += size;
        }
    }
    // A payload that row() puts at offset at of the scratch buffer.
    struct Borrowed
    {
        qsizetype at;
        const char *bytes;
        qsizetype size;
    };
    std::vector<char> m_buffer;
    qsizetype m_size = 0;
    std::vector<Borrowed> m_borrowed;
    qsizetype m_borrowedBytes = 0;
};

// The value at index of a packed row, read as the given field type.
QVariant unpackValue(const QByteArray &row, int index, FieldType type);
// The values of the wanted fields of a packed row in one pass (the others stay null): reading a
// row's fields one by one costs a walk from its start for each.
QVariantList unpackValues(const QByteArray &row, const FieldDefs &fields, const QBitArray &wanted);
// The same into a list of one entry per field that the caller keeps from row to row: only the wanted
// entries are written, so a list that held only wanted values is reused without being cleared.
void unpackValues(const QByteArray &row, const FieldDefs &fields, const QBitArray &wanted, QVariantList &values);
// The stored form of a value, as a packed row holds it; used to compare values across engines.
QVariant unpackRaw(const QByteArray &row, int index);
QByteArray packValues(const QVariantList &values);
// The bytes of the value at index as the row holds them (empty past the row's end): equal values of
// one type have equal bytes, so they can be compared and hashed without unpacking.
QByteArrayView packedValue(const QByteArray &row, int index);
// The whole number that a packed value holds; false for any other value.
bool packedInteger(QByteArrayView value, qint64 *number);
// The text that a packed value holds, as the UTF-8 bytes within it; false for any other value.
bool packedText(QByteArrayView value, QByteArrayView *utf8);
// The stored form of a packed value, as unpackRaw() gives it.
QVariant unpackPackedValue(QByteArrayView value);
// The values of a packed row in one walk, each as packedValue() gives it; entries past the row's
// end are empty.
void splitPackedRow(QByteArrayView row, QList<QByteArrayView> &values);
// Whether a packed value is one left in the database (PackedRowWriter::addReadOnDemand).
bool packedReadOnDemand(QByteArrayView value);
// The row with the values at the given indexes replaced by packed values of the same fields.
QByteArray replacePackedValues(const QByteArray &row, const QList<int> &indexes, const QList<QByteArrayView> &values);

} // namespace quorv::data
