// The part of Dataset that finds rows by key and reads them again when they changed elsewhere,
// with the row-structure changes that follow.
#include "dataset.h"

#include "connection.h"
#include "packedrow.h"
#include "platform/strings/stringsstore.h"
#include "resultloader.h"

#include <QHash>

#include <algorithm>

namespace quorv::data {

// The key is first brought to the key field's form, so that it packs the same way the rows hold
// it. An empty result comes from a query without a key field, a null key, or a key that does not
// normalise.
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
    // m_rows is passed along so the index can rebuild from the rows after it was invalidated.
    return m_keyIndex.rowOf(m_rows, packedKey(key));
}

QVariant Dataset::keyValue(int row) const
{
    // A query without a key field gives an invalid QVariant for any row.
    return m_keyField >= 0 ? storedValue(row, m_keyField) : QVariant();
}

void Dataset::insertRowAt(int row, const QByteArray &values)
{
    Q_EMIT rowAboutToBeAppended(row);
    m_rows.insert(row, values);
    // A row added at the end can be added to the index alone, but one inserted in the middle
    // shifts the rows after it, so the index is marked for a rebuild.
    if (row == m_rows.size() - 1)
        m_keyIndex.keyed(m_rows, row);
    else
        m_keyIndex.invalidate();
    Q_EMIT rowAppended(row);
    // With no current row, the new row becomes current. A current row at or after the insert place
    // moves down one so that it keeps its record: with current row 3, inserting at row 2 makes the
    // current row 4.
    if (m_current < 0)
        moveTo(row);
    else if (m_current >= row)
        moveTo(m_current + 1);
}

void Dataset::removeRowAt(int row)
{
    Q_EMIT rowAboutToBeRemoved(row);
    // This is called before removeAt, while m_rows still holds the row being removed.
    if (row == m_rows.size() - 1)
        m_keyIndex.lastRemoved(m_rows);
    else
        m_keyIndex.invalidate();
    m_rows.removeAt(row);
    Q_EMIT rowRemoved(row);
    // If the removed row was the current one, m_current is left as it is; the caller settles it
    // through settleAfterRemovingCurrent.
    if (m_current > row)
        moveTo(m_current - 1);
}

void Dataset::settleAfterRemovingCurrent(int row)
{
    // The current row keeps the same index when a record follows it, or else goes to the new last
    // row. For example, removing row 4 of 5 leaves 4 rows, and the current row becomes 3; an empty
    // dataset gets -1.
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
    // The row being edited is not read again, so what was typed stays and its post can still
    // detect the change made elsewhere.
    if (row >= 0 && row == m_current && m_state == State::Edit)
        return RefreshOutcome::Deferred;

    // The query's own text keeps its filter: a row changed so that the filter no longer holds leaves.
    QVariantList parameters = m_parameters;
    // The key goes last, matching the final ? that rowByKeySql adds after the query's own
    // parameters.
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

    // When no row is read, the key no longer passes the query's filter or the row is gone.
    // applyRefreshed then removes the row, or reports Unchanged when the row was never held.
    const RefreshOutcome outcome = applyRefreshed(row, result.rows.isEmpty() ? QByteArray() : result.rows.first());
    if (outcome != RefreshOutcome::Unchanged)
        Q_EMIT rowRefreshed(wanted);
    return outcome;
}

Dataset::RefreshOutcome Dataset::applyRefreshed(int row, const QByteArray &values)
{
    if (values.isEmpty() && row < 0)
        return RefreshOutcome::Unchanged;
    if (values.isEmpty()) {
        const bool wasCurrent = row == m_current;
        removeRowAt(row);
        if (wasCurrent)
            settleAfterRemovingCurrent(row);
        return RefreshOutcome::Removed;
    }
    if (row < 0) {
        // At the very end, so that a row being inserted keeps its place and stays current.
        insertRowAt(int(m_rows.size()), values);
        return RefreshOutcome::Added;
    }
    // Identical packed bytes count as unchanged, and no signal is emitted.
    if (m_rows.at(row) == values)
        return RefreshOutcome::Unchanged;
    m_rows[row] = values;
    Q_EMIT rowValuesChanged(row);
    return RefreshOutcome::Replaced;
}

bool Dataset::refreshKeys(const QVariantList &keys)
{
    // A statement reads this many keys: far below what either engine takes as parameters.
    constexpr int keysPerStatement = 500;
    if (!isOpen())
        return fail(strings::text(QStringLiteral("dataQueryNotOpen")));
    if (m_keyField < 0)
        return fail(strings::text(QStringLiteral("dataQueryHasNoKey")).arg(m_sql.simplified()));
    QVariantList wanted;
    QList<QByteArray> packed;
    for (const QVariant &key : keys) {
        QVariant value = key;
        QString error;
        if (!normaliseFieldValue(m_fields.at(m_keyField), value, &error) || value.isNull())
            return fail(strings::text(QStringLiteral("dataCannotRereadRow")).arg(keyDescription(key), error));
        const QByteArray form = packedKey(value);
        // Keys that pack the same are read only once.
        if (packed.contains(form))
            continue;
        // The row being edited keeps what was typed; its post finds the conflict.
        const int row = rowOfKey(value);
        if (row >= 0 && row == m_current && m_state == State::Edit)
            continue;
        wanted << value;
        packed << form;
    }
    // Keys are read in slices of at most 500: 1200 keys take three statements of 500, 500 and 200
    // keys. Each statement gets the query's parameters followed by its slice. A failing slice
    // returns at once, and the slices before it stay applied.
    for (qsizetype first = 0; first < wanted.size(); first += keysPerStatement) {
        const QVariantList part = wanted.mid(first, keysPerStatement);
        QVariantList parameters = m_parameters;
        parameters += part;
        LoadedResult result;
        QString error;
        if (!loadResult(m_connection, rowsByKeysSql(int(part.size())), parameters, result, &error, m_readOnDemand))
            return fail(strings::text(QStringLiteral("dataCannotRereadRow")).arg(keyDescription(part.first()), error));
        if (result.fields.size() != m_fields.size())
            return fail(strings::text(QStringLiteral("dataColumnCount"))
                            .arg(QString::number(result.fields.size()), QString::number(m_fields.size()), m_sql.simplified()));
        // The rows read, by their key; a key without a row no longer belongs to the query.
        QHash<QByteArray, QByteArray> read;
        // Rows are matched by their key value rather than by position, because the statement's
        // result has no set order and leaves out keys that no longer belong to the query.
        for (const QByteArray &values : std::as_const(result.rows))
            read.insert(packedValue(values, m_keyField).toByteArray(), values);
        for (qsizetype i = 0; i < part.size(); ++i) {
            // Each entry of packed is a one-value packed row, so value 0 is the key in the same
            // form the rows carry at m_keyField.
            const QByteArray key = packedValue(packed.at(first + i), 0).toByteArray();
            // The row is looked up for each key in turn, because rows added or removed earlier in
            // this loop can shift the indexes.
            const RefreshOutcome outcome = applyRefreshed(rowOfKey(part.at(i)), read.value(key));
            if (outcome != RefreshOutcome::Unchanged)
                Q_EMIT rowRefreshed(part.at(i));
        }
    }
    return true;
}

QString Dataset::rowsByKeysSql(int keys) const
{
    QString inner = m_text.sql.trimmed();
    // Trailing semicolons are stripped, because the text is wrapped as a subquery and a ';' there
    // would break the statement.
    while (inner.endsWith(QLatin1Char(';')))
        inner = inner.chopped(1).trimmed();
    QStringList marks;
    for (int i = 0; i < keys; ++i)
        marks << QStringLiteral("?");
    // For example, three keys give "SELECT * FROM (…) refreshed WHERE refreshed.<key> IN (?,?,?)",
    // using the key column as the catalogue names it.
    return QStringLiteral("SELECT * FROM (%1) refreshed WHERE refreshed.%2 IN (%3)")
        .arg(inner, m_keyName, marks.join(QLatin1Char(',')));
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
    // A field counts only when it was chosen for reading on demand and its packed value in this
    // row still marks it as left in the database.
    return field < m_readOnDemand.size() && m_readOnDemand.testBit(field)
           && packedReadOnDemand(packedValue(m_rows.at(row), field));
}

bool Dataset::readValuesOnDemand(int row) const
{
    // Nothing is read for a row out of range or for a query without such fields.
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
    // fail() and the write into m_rows change members, which is why this const method uses
    // const_cast.
    auto *self = const_cast<Dataset *>(this);
    // From the table itself: the row may no longer pass the query's filter, and its values are wanted still.
    const QVariant key = keyValue(row);
    // Only the fields still left in the database are selected, in list order, so result column i
    // belongs to fields[i].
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
    // Only the listed fields are replaced in the packed row; every other field keeps its bytes.
    self->m_rows[row] = replacePackedValues(m_rows.at(row), fields, values);
    return true;
}

bool Dataset::refreshRow(int row)
{
    const QVariant key = keyValue(row);
    // A row without a key, in a query without a key field or a row being inserted, cannot be read
    // again.
    if (key.isNull())
        return false;
    const RefreshOutcome outcome = refreshKey(key);
    // Unchanged, Replaced, Added and Removed all count as success.
    return outcome != RefreshOutcome::Failed && outcome != RefreshOutcome::Deferred;
}

} // namespace quorv::data
