#pragma once

#include <QByteArray>
#include <QStringView>

#include <cstring>
#include <utility>

namespace quorv::xls {

// The bytes of BIFF8 records, little-endian, appended to one growing buffer.
class BiffStream
{
public:
    // The most data one record may carry; longer content continues in CONTINUE records.
    static constexpr int maxRecordData = 8224;

    void u8(quint8 value) { m_bytes.append(char(value)); }
    void u16(quint16 value)
    {
        const char bytes[2] = {char(value & 0xff), char(value >> 8)};
        m_bytes.append(bytes, 2);
    }
    void u32(quint32 value)
    {
        const char bytes[4] = {char(value & 0xff), char((value >> 8) & 0xff), char((value >> 16) & 0xff), char(value >> 24)};
        m_bytes.append(bytes, 4);
    }
    void f64(double value)
    {
        char bytes[8];
        std::memcpy(bytes, &value, 8); // IEEE 754, and the machines we build for are little-endian
        m_bytes.append(bytes, 8);
    }
    void append(const QByteArray &bytes) { m_bytes.append(bytes); }

    // A record whose length is filled in by endRecord().
    void beginRecord(quint16 id)
    {
        u16(id);
        m_recordStart = m_bytes.size();
        u16(0);
    }
    void endRecord()
    {
        const qsizetype length = m_bytes.size() - m_recordStart - 2;
        m_bytes[m_recordStart] = char(length & 0xff);
        m_bytes[m_recordStart + 1] = char((length >> 8) & 0xff);
    }
    // Bytes written into the record begun last.
    qsizetype recordLength() const { return m_bytes.size() - m_recordStart - 2; }
    // Where the record begun last starts (its id).
    qsizetype recordStart() const { return m_recordStart - 2; }

    // Overwrites four bytes written earlier, for offsets known only later.
    void patchU32(qsizetype at, quint32 value)
    {
        for (int i = 0; i < 4; ++i)
            m_bytes[at + i] = char((value >> (8 * i)) & 0xff);
    }

    qsizetype size() const { return m_bytes.size(); }
    void reserve(qsizetype bytes) { m_bytes.reserve(bytes); }
    const QByteArray &bytes() const { return m_bytes; }
    QByteArray take() { return std::exchange(m_bytes, {}); }

private:
    QByteArray m_bytes;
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
