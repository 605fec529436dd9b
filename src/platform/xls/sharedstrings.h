#pragma once

#include <QByteArrayView>
#include <QList>
#include <QStringView>

#include <memory>
#include <vector>

namespace quorv::xls {

class BiffStream;

// The workbook's shared string table: every text cell refers to its string by index, so a text
// repeated in many rows is stored once. Texts are kept as UTF-8 and turned into the sheet's
// form only when the table is written, so that a text read from a database as UTF-8 is looked
// up without being converted.
class SharedStrings
{
public:
    SharedStrings();
    ~SharedStrings();

    // The index of the text, added on first use. Counts one more reference. The same text gets
    // the same index whether it comes as UTF-16 or as UTF-8.
    quint32 add(QStringView text);
    quint32 addUtf8(QByteArrayView utf8);

    // Counts one more reference to a string added before.
    quint32 addAgain(quint32 index)
    {
        ++m_references;
        return index;
    }
    // The text of an index as kept (UTF-8), valid as long as the table.
    QByteArrayView text(quint32 index) const { return m_strings.at(index); }

    qsizetype uniqueCount() const { return m_strings.size(); }
    // About how many bytes write() takes.
    qsizetype writtenSizeEstimate() const;
    quint32 referenceCount() const { return m_references; }

    // The SST record with as many CONTINUE records as its strings need, and the EXTSST index that
    // lets a reader find every n-th string without reading the ones before. The globals stream
    // written so far is out, so the offsets it records are those within the workbook stream.
    void write(BiffStream &out) const;

private:
    QByteArrayView keep(QByteArrayView utf8);
    void grow();

    // Open addressing over the strings' hashes: a lookup touches one compact array and compares
    // texts only when their hashes agree.
    struct Slot
    {
        quint32 hash = 0;  // the low half of the text's hash: the table stays small and in cache
        quint32 index = 0; // one past the string's index; 0 for an empty slot
    };
    QList<Slot> m_slots = QList<Slot>(1024);
    QList<QByteArrayView> m_strings; // into m_blocks
    // The texts' bytes in blocks that never move, so that the views stay valid.
    std::vector<std::unique_ptr<char[]>> m_blocks;
    qsizetype m_blockFree = 0;
    char *m_blockEnd = nullptr;
    quint32 m_references = 0;
    qsizetype m_bytes = 0; // of all the kept texts
};

} // namespace quorv::xls
