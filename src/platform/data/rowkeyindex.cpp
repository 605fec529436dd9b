/*
 * Keeps a lazily built hash from a row's key value to its index among packed rows. Integer keys go
 * into a hash keyed by number, any other key that is not null into one keyed by its packed bytes,
 * and null keys are never stored. setKeyField and invalidate drop both hashes, and rowOf rebuilds
 * them on its next call. keyed and lastRemoved patch a built index for rows changed at the end.
 */
#include "rowkeyindex.h"

#include "packedrow.h"

namespace quorv::data {

namespace {
bool isNull(QByteArrayView value)
{
    return value.isEmpty() || value.front() == 0; // the tag of a null
}
} // namespace

void RowKeyIndex::setKeyField(int field)
{
    m_field = field;
    invalidate();
}

void RowKeyIndex::invalidate()
{
    m_built = false;
    m_rowOfNumber.clear();
    m_rowOfOtherKey.clear();
}

void RowKeyIndex::insert(QByteArrayView key, int row) const
{
    if (isNull(key))
        return;
    qint64 number;
    // QHash::insert replaces, so for a duplicate key the later row wins.
    if (packedInteger(key, &number))
        m_rowOfNumber.insert(number, row);
    else
        m_rowOfOtherKey.insert(key.toByteArray(), row);
}

void RowKeyIndex::build(const QVector<QByteArray> &rows) const
{
    m_rowOfNumber.clear();
    m_rowOfOtherKey.clear();
    m_rowOfNumber.reserve(rows.size());
    for (int row = 0; row < rows.size(); ++row)
        insert(packedValue(rows.at(row), m_field), row);
    m_built = true;
}

int RowKeyIndex::rowOf(const QVector<QByteArray> &rows, QByteArrayView packedKey) const
{
    if (m_field < 0 || isNull(packedKey))
        return -1;
    if (!m_built)
        build(rows);
    qint64 number;
    if (packedInteger(packedKey, &number))
        return m_rowOfNumber.value(number, -1);
    return m_rowOfOtherKey.value(packedKey.toByteArray(), -1);
}

void RowKeyIndex::keyed(const QVector<QByteArray> &rows, int index)
{
    // Without a built index nothing is done: the next rowOf builds it with this row included.
    if (m_built && m_field >= 0)
        insert(packedValue(rows.at(index), m_field), index);
}

void RowKeyIndex::lastRemoved(const QVector<QByteArray> &rows)
{
    if (!m_built || m_field < 0 || rows.isEmpty())
        return;
    const QByteArrayView key = packedValue(rows.last(), m_field);
    qint64 number;
    if (packedInteger(key, &number))
        m_rowOfNumber.remove(number);
    else if (!isNull(key))
        m_rowOfOtherKey.remove(key.toByteArray());
}

} // namespace quorv::data
