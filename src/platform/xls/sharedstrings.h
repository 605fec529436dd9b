#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace quorv::xls {

class BiffStream;

// The workbook's shared string table: every text cell refers to its string by index, so a text
// repeated in many rows is stored once.
class SharedStrings
{
public:
    // The index of the text, added on first use. Counts one more reference.
    quint32 add(const QString &text);

    qsizetype uniqueCount() const { return m_strings.size(); }
    quint32 referenceCount() const { return m_references; }

    // The SST record with as many CONTINUE records as its strings need, and the EXTSST index that
    // lets a reader find every n-th string without reading the ones before. The globals stream
    // written so far is out, so the offsets it records are those within the workbook stream.
    void write(BiffStream &out) const;

private:
    void grow();

    // Open addressing over the strings' hashes: a lookup touches one compact array and compares
    // texts only when their hashes agree.
    struct Slot
    {
        size_t hash = 0;
        quint32 index = 0; // one past the string's index; 0 for an empty slot
    };
    QList<Slot> m_slots = QList<Slot>(1024);
    QStringList m_strings;
    quint32 m_references = 0;
};

} // namespace quorv::xls
