#include "sharedstrings.h"

#include "biffrecords.h"
#include "biffstream.h"

#include <QString>
#include <QStringDecoder>

#include <algorithm>
#include <cstring>

namespace quorv::xls {

namespace {

constexpr qsizetype blockSize = 1 << 20;

} // namespace

SharedStrings::SharedStrings() = default;
SharedStrings::~SharedStrings() = default;

quint32 SharedStrings::add(QStringView text)
{
    return addUtf8(text.toUtf8());
}

quint32 SharedStrings::addUtf8(QByteArrayView utf8)
{
    ++m_references;
    const auto hash = quint32(qHash(utf8));
    const size_t mask = size_t(m_slots.size()) - 1;
    for (size_t at = hash & mask;; at = (at + 1) & mask) {
        Slot &slot = m_slots[qsizetype(at)];
        if (slot.index == 0) {
            m_strings << keep(utf8);
            slot = {hash, quint32(m_strings.size())};
            if (2 * m_strings.size() > m_slots.size())
                grow();
            return quint32(m_strings.size() - 1);
        }
        if (slot.hash == hash && m_strings.at(slot.index - 1) == utf8)
            return slot.index - 1;
    }
}

qsizetype SharedStrings::writtenSizeEstimate() const
{
    // A character takes as many bytes in the sheet as in UTF-8 for Latin and Cyrillic letters, and
    // never more than twice; each string has a 3-byte header, each 8,224 bytes a CONTINUE record.
    const qsizetype bytes = m_bytes + 3 * m_strings.size();
    return bytes + bytes / 1000 + 64 + 8 * (m_strings.size() / 8 + 8);
}

QByteArrayView SharedStrings::keep(QByteArrayView utf8)
{
    m_bytes += utf8.size();
    if (utf8.isEmpty())
        return QByteArrayView("", 0);
    if (utf8.size() > blockSize / 4) {
        // A long text gets a block of its own; the open block stays open for the others.
        m_blocks.push_back(std::make_unique_for_overwrite<char[]>(std::size_t(utf8.size())));
        std::memcpy(m_blocks.back().get(), utf8.data(), std::size_t(utf8.size()));
        return QByteArrayView(m_blocks.back().get(), utf8.size());
    }
    if (utf8.size() > m_blockFree) {
        m_blocks.push_back(std::make_unique_for_overwrite<char[]>(std::size_t(blockSize)));
        m_blockEnd = m_blocks.back().get();
        m_blockFree = blockSize;
    }
    std::memcpy(m_blockEnd, utf8.data(), std::size_t(utf8.size()));
    const QByteArrayView kept(m_blockEnd, utf8.size());
    m_blockEnd += utf8.size();
    m_blockFree -= utf8.size();
    return kept;
}

void SharedStrings::grow()
{
    QList<Slot> slots(m_slots.size() * 2);
    const size_t mask = size_t(slots.size()) - 1;
    for (const Slot &slot : std::as_const(m_slots)) {
        if (slot.index == 0)
            continue;
        size_t at = slot.hash & mask;
        while (slots.at(qsizetype(at)).index != 0)
            at = (at + 1) & mask;
        slots[qsizetype(at)] = slot;
    }
    m_slots = std::move(slots);
}

void SharedStrings::write(BiffStream &out) const
{
    struct Bucket
    {
        quint32 streamOffset;
        quint16 recordOffset;
    };
    // Every bucket holds stringsPerBucket strings; a reader's index has at most 128 buckets.
    const auto unique = quint32(m_strings.size());
    const quint32 stringsPerBucket = std::max<quint32>(8, unique / 128 + 1);
    QList<Bucket> buckets;
    out.reserve(out.size() + writtenSizeEstimate());

    out.beginRecord(record::Sst);
    out.u32(m_references);
    out.u32(unique);
    auto room = [&out] { return BiffStream::maxRecordData - out.recordLength(); };
    auto continueRecord = [&out] {
        out.endRecord();
        out.beginRecord(record::Continue);
    };

    // Each string decoded into one buffer, kept from string to string.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QList<QChar> scratch;
    for (quint32 i = 0; i < unique; ++i) {
        const QByteArrayView utf8 = m_strings.at(i);
        scratch.resize(utf8.size() + 1);
        const QStringView text(scratch.constData(), decoder.appendToBuffer(scratch.data(), utf8) - scratch.constData());
        const bool compressed = fitsCompressed(text);
        const int charSize = compressed ? 1 : 2;
        // A string's header (length and flags) never splits, and comes with at least one character.
        if (room() < 3 + (text.isEmpty() ? 0 : charSize))
            continueRecord();
        if (i % stringsPerBucket == 0)
            buckets << Bucket{quint32(out.size()), quint16(out.size() - out.recordStart())};
        out.u16(quint16(text.size()));
        out.u8(compressed ? 0 : 1);
        qsizetype done = 0;
        while (true) {
            const qsizetype part = std::min<qsizetype>(text.size() - done, room() / charSize);
            appendCharacters(out, QStringView(text).mid(done, part), compressed);
            done += part;
            if (done == text.size())
                break;
            // The rest of a split string starts its CONTINUE record with its own flags byte.
            continueRecord();
            out.u8(compressed ? 0 : 1);
        }
    }
    out.endRecord();

    out.beginRecord(record::ExtSst);
    out.u16(quint16(stringsPerBucket));
    for (const Bucket &bucket : buckets) {
        out.u32(bucket.streamOffset);
        out.u16(bucket.recordOffset);
        out.u16(0);
    }
    out.endRecord();
}

} // namespace quorv::xls
