/*
 * Encodes row values into the tagged byte form that PackedRowWriter builds, and reads them back.
 * Each value is a one-byte tag followed by a fixed 4- or 8-byte payload for numbers, or by a
 * variable-length size and the bytes for text and blobs. Values carry no index, so reading walks
 * from the row's start: seek() finds a single value, while unpackValues() and splitPackedRow()
 * read a whole row in one pass. readTyped() and typed() turn the stored form into the QVariant the
 * field type expects. The packedValue family hands out raw bytes, so callers can compare and hash
 * values without unpacking them.
 */
#include "packedrow.h"

#include <QDateTime>

#include <algorithm>
#include <cstring>
#include <limits>

namespace quorv::data {

namespace {

// These numbers must match the literals the header's PackedRowWriter writes: 0 for null, 4 for
// text, 5 for blob and 6 for read on demand.
enum Tag : char { Null = 0, Int32 = 1, Int64 = 2, Float = 3, Text = 4, Blob = 5, ReadOnDemand = 6 };

// Base-128, lowest group first: each byte holds seven bits and has its high bit set on all but the
// last, e.g. 300 is stored as 0xAC 0x02, which reads as 44 | 2 << 7 = 300. On return, p is past
// the size.
quint64 readSize(const char *&p)
{
    quint64 size = 0;
    int shift = 0;
    for (;;) {
        const auto byte = static_cast<unsigned char>(*p++);
        size |= quint64(byte & 0x7f) << shift;
        if (!(byte & 0x80))
            return size;
        shift += 7;
    }
}

// Steps over values up to index; returns the position of the value's tag.
const char *seek(const QByteArray &row, int index)
{
    // Gives null for an index at or past the row's end, which lets callers tell when a row is
    // shorter than its fields.
    const char *p = row.constData();
    const char *end = p + row.size();
    for (int i = 0; i < index && p < end; ++i) {
        switch (*p++) {
        case Int32: p += 4; break;
        case Int64:
        case Float: p += 8; break;
        case Text:
        case Blob: {
            const quint64 size = readSize(p);
            p += size;
            break;
        }
        // Null and ReadOnDemand have no payload, so only the tag is passed.
        default: break;
        }
    }
    return p < end ? p : nullptr;
}

template<typename T>
T readFixed(const char *p)
{
    // memcpy because payloads sit at any offset, unaligned; the bytes are in the machine's own
    // order, as addInteger and addFloat copied them.
    T value;
    std::memcpy(&value, p, sizeof value);
    return value;
}

} // namespace

void PackedRowWriter::addInteger(qint64 value)
{
    // Values that fit in 32 bits take five bytes instead of nine; the width depends only on the
    // value, so equal integers always pack to equal bytes.
    if (value >= std::numeric_limits<qint32>::min() && value <= std::numeric_limits<qint32>::max()) {
        const auto narrow = qint32(value);
        char *at = reserve(1 + sizeof narrow);
        *at = Int32;
        std::memcpy(at + 1, &narrow, sizeof narrow);
    } else {
        char *at = reserve(1 + sizeof value);
        *at = Int64;
        std::memcpy(at + 1, &value, sizeof value);
    }
}

QByteArray PackedRowWriter::row() const
{
    // Without borrowed pieces the scratch buffer is already the row.
    if (m_borrowed.empty())
        return QByteArray(m_buffer.data(), m_size);
    // Each Borrowed.at is the scratch offset just past its header, where the payload belongs. So
    // the scratch is copied in stretches between those offsets, with each borrowed payload spliced
    // in; e.g. 10 scratch bytes and one 100-byte piece at 6 give bytes 0-5, the piece, then bytes
    // 6-9.
    QByteArray row(m_size + m_borrowedBytes, Qt::Uninitialized);
    char *out = row.data();
    qsizetype copied = 0; // of the scratch buffer
    for (const Borrowed &piece : m_borrowed) {
        std::memcpy(out, m_buffer.data() + copied, std::size_t(piece.at - copied));
        out += piece.at - copied;
        copied = piece.at;
        std::memcpy(out, piece.bytes, std::size_t(piece.size));
        out += piece.size;
    }
    // The scratch bytes after the last borrowed piece.
    std::memcpy(out, m_buffer.data() + copied, std::size_t(m_size - copied));
    return row;
}

void PackedRowWriter::addFloat(double value)
{
    char *at = reserve(1 + sizeof value);
    *at = Float;
    std::memcpy(at + 1, &value, sizeof value);
}

void PackedRowWriter::addText(const QString &text)
{
    // The size written is in UTF-8 bytes, not characters.
    const QByteArray utf8 = text.toUtf8();
    addText(utf8.constData(), utf8.size());
}

void PackedRowWriter::addVariant(const QVariant &value)
{
    if (value.isNull()) {
        addNull();
        return;
    }
    // Bool and the narrower integer types all go through addInteger, so they take its 32- or
    // 64-bit form by value.
    switch (value.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::LongLong:
        addInteger(value.toLongLong());
        break;
    case QMetaType::ULongLong:
    case QMetaType::ULong:
        addInteger(qint64(value.toULongLong()));
        break;
    case QMetaType::Double:
    case QMetaType::Float:
        addFloat(value.toDouble());
        break;
    case QMetaType::QByteArray: {
        const QByteArray bytes = value.toByteArray();
        addBlob(bytes.constData(), bytes.size());
        break;
    }
    // Dates are stored as their storage text, so they compare as text; a QDate becomes the start
    // of its day.
    case QMetaType::QDateTime:
        addText(dateTimeToStorage(value.toDateTime()));
        break;
    case QMetaType::QDate:
        addText(dateTimeToStorage(value.toDate().startOfDay()));
        break;
    // Any other type is stored as its toString() text.
    default:
        addText(value.toString());
        break;
    }
}

namespace {

// Reads the value at p, whose tag p points at, and moves p past it.
QVariant readRaw(const char *&p)
{
    // Integers of either width come back as qlonglong, text as QString and blobs as QByteArray. A
    // null or read-on-demand tag gives an invalid QVariant, with only the tag consumed.
    switch (*p++) {
    case Int32: {
        const qlonglong value = readFixed<qint32>(p);
        p += 4;
        return value;
    }
    case Int64: {
        const qlonglong value = readFixed<qint64>(p);
        p += 8;
        return value;
    }
    case Float: {
        const double value = readFixed<double>(p);
        p += 8;
        return value;
    }
    case Text: {
        const quint64 size = readSize(p);
        const QString value = QString::fromUtf8(p, qsizetype(size));
        p += size;
        return value;
    }
    case Blob: {
        const quint64 size = readSize(p);
        const QByteArray value(p, qsizetype(size));
        p += size;
        return value;
    }
    default: return {};
    }
}

// Steps over the value at p, whose tag p points at.
void skipValue(const char *&p)
{
    switch (*p++) {
    case Int32: p += 4; break;
    case Int64:
    case Float: p += 8; break;
    case Text:
    // readSize moves p past the size bytes before the payload length is added.
    case Blob: p += readSize(p); break;
    default: break;
    }
}

QVariant typed(QVariant raw, FieldType type)
{
    // Null stays null for every field type.
    if (raw.isNull())
        return raw;
    switch (type) {
    case FieldType::Counter:
    case FieldType::Integer:
        // Integers within int's range become int, as normaliseFieldValue makes them; wider ones
        // stay qlonglong.
        if (raw.typeId() == QMetaType::LongLong) {
            const qlonglong number = raw.toLongLong();
            if (number >= std::numeric_limits<int>::min() && number <= std::numeric_limits<int>::max())
                return int(number);
        }
        return raw;
    case FieldType::Float:
        // Text stored in a Float field is returned unchanged rather than converted.
        return raw.typeId() == QMetaType::QString ? raw : QVariant(raw.toDouble());
    case FieldType::Text:
    case FieldType::Memo:
        return raw.typeId() == QMetaType::QByteArray ? QVariant(QString::fromUtf8(raw.toByteArray()))
                                                     : QVariant(raw.toString());
    case FieldType::DateTime: {
        if (raw.typeId() != QMetaType::QString)
            return raw;
        const QDateTime when = dateTimeFromStorage(raw.toString());
        // Text that does not parse as a date is returned as the stored text rather than null.
        return when.isValid() ? QVariant(when) : raw;
    }
    case FieldType::Blob:
        return raw.toByteArray();
    case FieldType::Variant:
        return raw;
    }
    return raw;
}

} // namespace

QVariant unpackRaw(const QByteArray &row, int index)
{
    const char *p = seek(row, index);
    return p ? readRaw(p) : QVariant();
}

QVariant unpackValue(const QByteArray &row, int index, FieldType type)
{
    return typed(unpackRaw(row, index), type);
}

namespace {

// A stored date/time text read without building a QString for it, when it is short and plain ASCII
// (as the stored form is); the parse itself is dateTimeFromStorage's.
QVariant dateTimeValue(const char *utf8, qsizetype size)
{
    // Up to 32 ASCII bytes are widened one by one into a stack buffer and read through
    // fromRawData, with no allocation. Longer or non-ASCII text, or text that does not parse,
    // takes the full path through typed().
    constexpr qsizetype longest = 32;
    char16_t text[longest];
    bool ascii = size <= longest;
    for (qsizetype i = 0; ascii && i < size; ++i) {
        ascii = static_cast<unsigned char>(utf8[i]) < 0x80;
        text[i] = char16_t(utf8[i]);
    }
    if (ascii) {
        const QDateTime when = dateTimeFromStorage(QString::fromRawData(reinterpret_cast<const QChar *>(text), size));
        if (when.isValid())
            return when;
    }
    return typed(QString::fromUtf8(utf8, size), FieldType::DateTime);
}

// Reads the value at p as the field type gives it and moves p past it: what typed(readRaw(p)) gives,
// without the value in between for the common pairs of stored form and field type.
QVariant readTyped(const char *&p, FieldType type)
{
    const bool integral = type == FieldType::Counter || type == FieldType::Integer;
    // The tag is read without moving p. Pairs not handled here fall through to readRaw, which
    // reads the tag again.
    switch (*p) {
    case Null:
        ++p;
        return {};
    case Int32:
        // An Int32 payload always fits in int, so no range check is needed, unlike Int64 in
        // typed().
        if (integral) {
            const int value = readFixed<qint32>(p + 1);
            p += 1 + 4;
            return value;
        }
        break;
    case Text:
        if (type == FieldType::Text || type == FieldType::Memo || type == FieldType::DateTime) {
            ++p;
            const auto size = qsizetype(readSize(p));
            const char *utf8 = p;
            p += size;
            return type == FieldType::DateTime ? dateTimeValue(utf8, size) : QVariant(QString::fromUtf8(utf8, size));
        }
        break;
    case Blob:
        if (type == FieldType::Blob) {
            ++p;
            const auto size = qsizetype(readSize(p));
            const QByteArray value(p, size);
            p += size;
            return value;
        }
        break;
    default:
        break;
    }
    return typed(readRaw(p), type);
}

} // namespace

QVariantList unpackValues(const QByteArray &row, const FieldDefs &fields, const QBitArray &wanted)
{
    QVariantList values(fields.size());
    unpackValues(row, fields, wanted, values);
    return values;
}

void unpackValues(const QByteArray &row, const FieldDefs &fields, const QBitArray &wanted, QVariantList &values)
{
    const char *p = row.constData();
    const char *end = p + row.size();
    // The walk ends at the last wanted value.
    int last = int(std::min({fields.size(), wanted.size(), values.size()})) - 1;
    // E.g. with wanted bits 0 and 2 of five fields, last is 2, so values 3 and 4 are never walked
    // over.
    while (last >= 0 && !wanted.testBit(last))
        --last;
    for (int i = 0; i <= last; ++i) {
        if (p >= end) {
            if (wanted.testBit(i))
                values[i] = QVariant(); // past the end of a short row
        } else if (wanted.testBit(i)) {
            values[i] = readTyped(p, fields.at(i).type);
        } else {
            // Entries not wanted keep whatever the caller's list held.
            skipValue(p);
        }
    }
}

QByteArray packValues(const QVariantList &values)
{
    PackedRowWriter writer;
    for (const QVariant &value : values)
        writer.addVariant(value);
    return writer.row();
}

QByteArrayView packedValue(const QByteArray &row, int index)
{
    const char *start = seek(row, index);
    if (!start)
        return {};
    // The next value's tag marks where this one ends; for the last value seek gives null and the
    // row's end serves.
    const char *end = seek(row, index + 1);
    return QByteArrayView(start, end ? end : row.constData() + row.size());
}

bool packedInteger(QByteArrayView value, qint64 *number)
{
    // Checking the size as well as the tag rejects a view that is cut short or holds more than one
    // value.
    if (value.size() == 1 + 4 && value.front() == Int32) {
        *number = readFixed<qint32>(value.data() + 1);
        return true;
    }
    if (value.size() == 1 + 8 && value.front() == Int64) {
        *number = readFixed<qint64>(value.data() + 1);
        return true;
    }
    return false;
}

bool packedText(QByteArrayView value, QByteArrayView *utf8)
{
    if (value.isEmpty() || value.front() != Text)
        return false;
    // The UTF-8 bytes follow the tag and the size.
    const char *p = value.data() + 1;
    const auto size = qsizetype(readSize(p));
    *utf8 = QByteArrayView(p, size);
    return true;
}

QVariant unpackPackedValue(QByteArrayView value)
{
    if (value.isEmpty())
        return {};
    const char *p = value.data();
    // Only the first value in the view is read.
    return readRaw(p);
}

void splitPackedRow(QByteArrayView row, QList<QByteArrayView> &values)
{
    const char *p = row.data();
    const char *end = p + row.size();
    // Fills as many entries as the caller sized values for. std::min keeps a value whose stated
    // size runs past the row within the row's bytes.
    for (QByteArrayView &value : values) {
        if (p >= end) {
            value = {};
            continue;
        }
        const char *start = p;
        skipValue(p);
        value = QByteArrayView(start, std::min(p, end));
    }
}

bool packedReadOnDemand(QByteArrayView value)
{
    // A read-on-demand value is the tag alone.
    return value.size() == 1 && value.front() == ReadOnDemand;
}

QByteArray replacePackedValues(const QByteArray &row, const QList<int> &indexes, const QList<QByteArrayView> &values)
{
    QByteArray result;
    result.reserve(row.size());
    int from = 0; // the next value of row still to copy
    // indexes must rise. Each step copies the values from just after the previous replacement up
    // to the next index, e.g. five values with indexes {1, 3} give value 0, new 1, value 2, new 3,
    // value 4.
    for (qsizetype i = 0; i < indexes.size(); ++i) {
        const char *start = seek(row, from);
        const char *end = seek(row, indexes.at(i));
        if (start && end)
            result.append(start, end - start);
        result.append(values.at(i));
        from = indexes.at(i) + 1;
    }
    // The values after the last replaced one.
    if (const char *rest = seek(row, from))
        result.append(rest, row.constData() + row.size() - rest);
    return result;
}

} // namespace quorv::data
