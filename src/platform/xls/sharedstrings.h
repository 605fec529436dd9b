#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <unordered_map>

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
    struct Hash
    {
        std::size_t operator()(const QString &text) const noexcept { return qHash(text); }
    };
    std::unordered_map<QString, quint32, Hash> m_index;
    QStringList m_strings;
    quint32 m_references = 0;
};

} // namespace quorv::xls
