#include "sharedstrings.h"

#include "biffrecords.h"
#include "biffstream.h"

#include <QList>

#include <algorithm>

namespace quorv::xls {

quint32 SharedStrings::add(const QString &text)
{
    ++m_references;
    const size_t hash = qHash(text);
    const size_t mask = size_t(m_slots.size()) - 1;
    for (size_t at = hash & mask;; at = (at + 1) & mask) {
        Slot &slot = m_slots[qsizetype(at)];
        if (slot.index == 0) {
            m_strings << text;
            slot = {hash, quint32(m_strings.size())};
            if (2 * m_strings.size() > m_slots.size())
                grow();
            return quint32(m_strings.size() - 1);
        }
        if (slot.hash == hash && m_strings.at(slot.index - 1) == text)
            return slot.index - 1;
    }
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

    out.beginRecord(record::Sst);
    out.u32(m_references);
    out.u32(unique);
    auto room = [&out] { return BiffStream::maxRecordData - out.recordLength(); };
    auto continueRecord = [&out] {
        out.endRecord();
        out.beginRecord(record::Continue);
    };

    for (quint32 i = 0; i < unique; ++i) {
        const QString &text = m_strings.at(i);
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
