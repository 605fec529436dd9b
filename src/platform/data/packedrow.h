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
    void clear() { m_size = 0; }
    void addNull() { *reserve(1) = 0; }
    void addInteger(qint64 value);
    void addFloat(double value);
    void addText(const char *utf8, qsizetype size) { addBytes(4, utf8, size); }
    void addText(const QString &text);
    void addBlob(const char *bytes, qsizetype size) { addBytes(5, bytes, size); }
    // Adds a value of any type in the form the field stores it.
    void addVariant(const QVariant &value);

    // An exact-size copy: the scratch buffer is reused for the next row.
    QByteArray row() const { return QByteArray(m_buffer.data(), m_size); }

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
    void addBytes(char tag, const char *bytes, qsizetype size)
    {
        char *at = reserve(1 + 10 + size);
        *at++ = tag;
        quint64 rest = quint64(size);
        while (rest >= 0x80) {
            *at++ = char((rest & 0x7f) | 0x80);
            rest >>= 7;
        }
        *at++ = char(rest);
        if (size > 0)
            std::memcpy(at, bytes, std::size_t(size));
        m_size = (at - m_buffer.data()) + size;
    }
    std::vector<char> m_buffer;
    qsizetype m_size = 0;
};

// The value at index of a packed row, read as the given field type.
QVariant unpackValue(const QByteArray &row, int index, FieldType type);
// The values of the wanted fields of a packed row in one pass (the others stay null): reading a
// row's fields one by one costs a walk from its start for each.
QVariantList unpackValues(const QByteArray &row, const FieldDefs &fields, const QBitArray &wanted);
// The stored form of a value, as a packed row holds it; used to compare values across engines.
QVariant unpackRaw(const QByteArray &row, int index);
QByteArray packValues(const QVariantList &values);
// The bytes of the value at index as the row holds them (empty past the row's end): equal values of
// one type have equal bytes, so they can be compared and hashed without unpacking.
QByteArrayView packedValue(const QByteArray &row, int index);
// The whole number that a packed value holds; false for any other value.
bool packedInteger(QByteArrayView value, qint64 *number);

} // namespace quorv::data
