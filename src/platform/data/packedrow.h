#pragma once

#include "field.h"

#include <QByteArray>
#include <QVariant>

namespace quorv::data {

// A row of a result kept as one compact byte array: per value a tag byte and its payload (integers as
// they are, text as UTF-8). Years of meetings fit in memory at about the size they take on disk.
class PackedRowWriter
{
public:
    void clear() { m_buffer.clear(); }
    void addNull();
    void addInteger(qint64 value);
    void addFloat(double value);
    void addText(const char *utf8, qsizetype size);
    void addText(const QString &text);
    void addBlob(const char *bytes, qsizetype size);
    // Adds a value of any type in the form the field stores it.
    void addVariant(const QVariant &value);

    // An exact-size copy: the scratch buffer is reused for the next row.
    QByteArray row() const { return QByteArray(m_buffer.constData(), m_buffer.size()); }

private:
    void addSize(quint64 size);
    QByteArray m_buffer;
};

// The value at index of a packed row, read as the given field type.
QVariant unpackValue(const QByteArray &row, int index, FieldType type);
// The stored form of a value, as a packed row holds it; used to compare values across engines.
QVariant unpackRaw(const QByteArray &row, int index);
QByteArray packValues(const QVariantList &values);

} // namespace quorv::data
