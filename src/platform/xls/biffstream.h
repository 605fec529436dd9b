#pragma once

#include <QByteArray>
#include <QStringView>

#include <algorithm>
#include <cstring>
#include <utility>

namespace quorv::xls {

// The bytes of BIFF8 records, little-endian, appended to one growing buffer.
class BiffStream
{
public:
    // The most data one record may carry; longer content continues in CONTINUE records.
    static constexpr int maxRecordData = 8224;

    void u8(quint8 value) { *grow(1) = char(value); }
    void u16(quint16 value)
    {
        char *at = grow(2);
        at[0] = char(value & 0xff);
        at[1] = char(value >> 8);
    }
    void u32(quint32 value)
    {
        char *at = grow(4);
        for (int i = 0; i < 4; ++i)
            at[i] = char((value >> (8 * i)) & 0xff);
    }
    void f64(double value) { std::memcpy(grow(8), &value, 8); } // IEEE 754; we build for little-endian machines
    void append(const char *bytes, qsizetype size)
    {
        if (size > 0)
            std::memcpy(grow(size), bytes, std::size_t(size));
    }
    void append(const QByteArray &bytes) { append(bytes.constData(), bytes.size()); }
    void append(const BiffStream &other) { append(other.m_bytes.constData(), other.m_size); }
    // Room for size more bytes at the end, which count as written.
    char *grow(qsizetype size)
    {
        if (m_size + size > m_bytes.size())
            m_bytes.resize(std::max<qsizetype>(2 * m_bytes.size(), std::max<qsizetype>(m_size + size, 256)));
        char *at = m_bytes.data() + m_size;
        m_size += size;
        return at;
    }

    // Room for at least size bytes in all, so that writing up to there moves nothing.
    void reserve(qsizetype size)
    {
        if (size > m_bytes.size())
            m_bytes.resize(size);
    }

    // A record whose length is filled in by endRecord().
    void beginRecord(quint16 id)
    {
        u16(id);
        m_recordStart = m_size;
        u16(0);
    }
    void endRecord()
    {
        const qsizetype length = m_size - m_recordStart - 2;
        m_bytes[m_recordStart] = char(length & 0xff);
        m_bytes[m_recordStart + 1] = char((length >> 8) & 0xff);
    }
    // Bytes written into the record begun last.
    qsizetype recordLength() const { return m_size - m_recordStart - 2; }
    // Where the record begun last starts (its id).
    qsizetype recordStart() const { return m_recordStart - 2; }

    // Overwrites four bytes written earlier, for offsets known only later.
    void patchU32(qsizetype at, quint32 value)
    {
        for (int i = 0; i < 4; ++i)
            m_bytes[at + i] = char((value >> (8 * i)) & 0xff);
    }

    qsizetype size() const { return m_size; }
    // The bytes without a copy, valid while this stream is neither changed nor destroyed.
    QByteArray view() const { return QByteArray::fromRawData(m_bytes.constData(), m_size); }
    void clear() { m_size = 0; }
    QByteArray take()
    {
        m_bytes.truncate(m_size);
        m_size = 0;
        return std::exchange(m_bytes, {});
    }

private:
    QByteArray m_bytes; // with spare room past m_size
    qsizetype m_size = 0;
    qsizetype m_recordStart = 0;
};

// True when every character fits in one byte, so BIFF8 may store the text "compressed" (Latin-1).
bool fitsCompressed(QStringView text);

// The characters of a string in BIFF8 form: one byte each when compressed, else UTF-16LE.
void appendCharacters(BiffStream &out, QStringView text, bool compressed);

// A string with its length in one byte (sheet and font names) or two (formats), then its flags.
void appendShortString(BiffStream &out, QStringView text);
void appendString(BiffStream &out, QStringView text);

} // namespace quorv::xls
