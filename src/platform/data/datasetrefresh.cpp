// The part of Dataset that finds rows by key and reads them again when they changed elsewhere,
// with the row-structure changes that follow.
#include "dataset.h"

#include "connection.h"
#include "packedrow.h"
#include "platform/strings/stringsstore.h"
#include "resultloader.h"

#include <algorithm>

namespace quorv::data {

QByteArray Dataset::packedKey(const QVariant &key) const
{
    if (m_keyField < 0 || key.isNull())
        return {};
    QVariant normalised = key;
    if (!normaliseFieldValue(m_fields.at(m_keyField), normalised, nullptr) || normalised.isNull())
        return {};
    PackedRowWriter writer;
    writer.addVariant(normalised);
    return writer.row();
}

int Dataset::rowOfKey(const QVariant &key) const
{
    return m_keyIndex.rowOf(m_rows, packedKey(key));
}

QVariant Dataset::keyValue(int row) const
{
    return m_keyField >= 0 ? storedValue(row, m_keyField) : QVariant();
}

void Dataset::insertRowAt(int row, const QByteArray &values)
{
    Q_EMIT rowAboutToBeAppended(row);
    m_rows.insert(row, values);
    if (row == m_rows.size() - 1)
        m_keyIndex.keyed(m_rows, row);
    else
        m_keyIndex.invalidate();
    Q_EMIT rowAppended(row);
    if (m_current < 0)
        moveTo(row);
    else if (m_current >= row)
        moveTo(m_current + 1);
}

void Dataset::removeRowAt(int row)
{
    Q_EMIT rowAboutToBeRemoved(row);
    if (row == m_rows.size() - 1)
        m_keyIndex.lastRemoved(m_rows);
    else
        m_keyIndex.invalidate();
    m_rows.removeAt(row);
    Q_EMIT rowRemoved(row);
    if (m_current > row)
        moveTo(m_current - 1);
}

void Dataset::settleAfterRemovingCurrent(int row)
{
    m_current = m_rows.isEmpty() ? -1 : std::min(row, int(m_rows.size()) - 1);
    Q_EMIT currentRowChanged(m_current);
}

Dataset::RefreshOutcome Dataset::refreshKey(const QVariant &key)
{
    if (!isOpen()) {
        fail(strings::text(QStringLiteral("dataQueryNotOpen")));
        return RefreshOutcome::Failed;
    }
    if (m_keyField < 0) {
        fail(strings::text(QStringLiteral("dataQueryHasNoKey")).arg(m_sql.simplified()));
        return RefreshOutcome::Failed;
    }
    QVariant wanted = key;
    QString error;
    if (!normaliseFieldValue(m_fields.at(m_keyField), wanted, &error) || wanted.isNull()) {
        fail(strings::text(QStringLiteral("dataCannotRereadRow")).arg(keyDescription(key), error));
        return RefreshOutcome::Failed;
    }
    const int row = rowOfKey(wanted);
    if (row >= 0 && row == m_current && m_state == State::Edit)
        return RefreshOutcome::Deferred;

    // The query's own text keeps its filter: a row changed so that the filter no longer holds leaves.
    QVariantList parameters = m_parameters;
    parameters << wanted;
    LoadedResult result;
    if (!loadResult(m_connection, rowByKeySql(), parameters, result, &error, m_readOnDemand)) {
        fail(strings::text(QStringLiteral("dataCannotRereadRow")).arg(keyDescription(wanted), error));
        return RefreshOutcome::Failed;
    }
    // A table changed since the query was opened gives rows of another shape: reopening reads them.
    if (result.fields.size() != m_fields.size()) {
        fail(strings::text(QStringLiteral("dataColumnCount"))
                 .arg(QString::number(result.fields.size()), QString::number(m_fields.size()), m_sql.simplified()));
        return RefreshOutcome::Failed;
    }

    RefreshOutcome outcome;
    if (result.rows.isEmpty() && row < 0) {
        outcome = RefreshOutcome::Unchanged;
    } else if (result.rows.isEmpty()) {
        const bool wasCurrent = row == m_current;
        removeRowAt(row);
        if (wasCurrent)
            settleAfterRemovingCurrent(row);
        outcome = RefreshOutcome::Removed;
    } else if (row < 0) {
        // At the very end, so that a row being inserted keeps its place and stays current.
        insertRowAt(int(m_rows.size()), result.rows.first());
        outcome = RefreshOutcome::Added;
    } else if (m_rows.at(row) == result.rows.first()) {
        outcome = RefreshOutcome::Unchanged;
    } else {
        m_rows[row] = result.rows.first();
        Q_EMIT rowValuesChanged(row);
        outcome = RefreshOutcome::Replaced;
    }
    if (outcome != RefreshOutcome::Unchanged)
        Q_EMIT rowRefreshed(wanted);
    return outcome;
}

QString Dataset::rowByKeySql() const
{
    QString inner = m_text.sql.trimmed();
    while (inner.endsWith(QLatin1Char(';')))
        inner = inner.chopped(1).trimmed();
    return QStringLiteral("SELECT * FROM (%1) refreshed WHERE refreshed.%2 = ?").arg(inner, m_keyName);
}

bool Dataset::isReadOnDemand(int row, int field) const
{
    return field < m_readOnDemand.size() && m_readOnDemand.testBit(field)
           && packedReadOnDemand(packedValue(m_rows.at(row), field));
}

bool Dataset::readValuesOnDemand(int row) const
{
    if (row < 0 || row >= m_rows.size() || m_readOnDemand.count(true) == 0)
        return true;
    QList<int> fields;
    QStringList names;
    for (int field = 0; field < m_readOnDemand.size(); ++field) {
        if (isReadOnDemand(row, field)) {
            fields << field;
            names << m_fields.at(field).name;
        }
    }
    if (fields.isEmpty())
        return true;
    auto *self = const_cast<Dataset *>(this);
    // From the table itself: the row may no longer pass the query's filter, and its values are wanted still.
    const QVariant key = keyValue(row);
    const QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?").arg(names.join(QStringLiteral(", ")), m_table, m_keyName);
    LoadedResult result;
    QString error;
    if (!loadResult(m_connection, sql, {key}, result, &error))
        return self->fail(strings::text(QStringLiteral("dataCannotRereadRow")).arg(keyDescription(key), error));
    if (result.rows.isEmpty())
        return self->fail(strings::text(QStringLiteral("dataRowGone")).arg(keyDescription(key)));
    QList<QByteArrayView> values;
    for (int i = 0; i < fields.size(); ++i)
        values << packedValue(result.rows.first(), i);
    self->m_rows[row] = replacePackedValues(m_rows.at(row), fields, values);
    return true;
}

bool Dataset::refreshRow(int row)
{
    const QVariant key = keyValue(row);
    if (key.isNull())
        return false;
    const RefreshOutcome outcome = refreshKey(key);
    return outcome != RefreshOutcome::Failed && outcome != RefreshOutcome::Deferred;
}

} // namespace quorv::data
