#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QVector>

namespace quorv::data {

// Finds the row that holds a key among packed rows in constant time: a hash from the key to its
// row, built on the first look-up after rows were inserted or removed in the middle. Rows added or
// taken at the end keep it up to date; rows without a key (one being inserted) are not in it.
// Whole-number keys, the usual kind, are hashed as numbers, so that building it for tens of
// thousands of rows costs a few milliseconds.
class RowKeyIndex
{
public:
    // The field that holds the key; -1 for rows without one.
    void setKeyField(int field);
    void invalidate();

    // The row whose key is this packed value, -1 for none.
    int rowOf(const QVector<QByteArray> &rows, QByteArrayView packedKey) const;
    // The row at index now holds its key: it was added at the end or just received its key.
    void keyed(const QVector<QByteArray> &rows, int index);
    // The last row is about to be taken away.
    void lastRemoved(const QVector<QByteArray> &rows);

private:
    void build(const QVector<QByteArray> &rows) const;
    void insert(QByteArrayView key, int row) const;

    int m_field = -1;
    mutable bool m_built = false;
    mutable QHash<qint64, int> m_rowOfNumber;
    mutable QHash<QByteArray, int> m_rowOfOtherKey;
};

} // namespace quorv::data
