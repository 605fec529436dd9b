/*
 * Holds the rows of one query in memory as packed byte rows, and lets a caller browse, edit,
 * insert and post them. setSql() and setFieldDefs() first close the dataset. open() then loads the
 * rows through loadResult(), checks them against any declared fields and looks for a single-column
 * primary key of the query's updatable table. Only with that key, selected by the query, are rows
 * written through a TableWriter; without it every field is read-only. Edits collect in m_buffer,
 * with m_modified marking the changed fields, while the state is Edit or Insert. post() asks
 * beforePost handlers, writes the row and packs the buffer into m_rows.
 */
#include "dataset.h"

#include "connection.h"
#include "packedrow.h"
#include "resultloader.h"
#include "tablewriter.h"
#include "platform/strings/stringsstore.h"

#include <QSqlDriver>
#include <QSqlIndex>

#include <algorithm>
#include <memory>
#include <utility>

namespace quorv::data {

Dataset::Dataset(Connection &connection, QObject *parent) : QObject(parent), m_connection(connection)
{
}

Dataset::~Dataset() = default;

bool Dataset::setSql(const QString &sql)
{
    // If the pending row cannot be settled, the dataset stays open with its old query and false is
    // returned.
    if (!close())
        return false;
    m_sql = sql;
    m_text = SqlText::prepare(sql);
    // One null parameter per name in the prepared text; setParameter() fills them by position
    // before open().
    m_parameters = QVariantList(m_text.parameterNames.size());
    // A new query text may name another table, so its key is looked up again at the next open.
    m_keyKnown = false;
    m_keyName.clear();
    return true;
}

bool Dataset::setFieldDefs(const FieldDefs &fields)
{
    if (!close())
        return false;
    // The declared fields take effect only at the next open(), where they are checked against the
    // result.
    m_declared = fields;
    return true;
}

QString Dataset::keyField() const
{
    // Empty when open() found no single-column key among the selected fields.
    return m_keyField >= 0 ? m_fields.at(m_keyField).name : QString();
}

void Dataset::setFieldsReadOnDemand(const QStringList &names)
{
    m_readOnDemandNames = names;
}

void Dataset::setParameter(int position, const QVariant &value)
{
    // A position outside the parameter list is ignored without an error.
    if (position >= 0 && position < m_parameters.size())
        m_parameters[position] = value;
}

bool Dataset::fail(const QString &message)
{
    m_lastError = message;
    Q_EMIT errorOccurred(message);
    return false;
}

int Dataset::fieldIndex(const QString &name) const
{
    // Names match regardless of case. The first match wins, and -1 means none.
    for (int i = 0; i < m_fields.size(); ++i)
        if (m_fields.at(i).name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

bool Dataset::open()
{
    // An open dataset is left as it is, so parameters changed since it opened take effect only
    // through reopen().
    if (isOpen())
        return true;
    m_lastError.clear();
    if (!m_connection.isOpen())
        return fail(strings::text(QStringLiteral("dataNotConnected")));
    ++m_generation;
    Q_EMIT rowsAboutToBeReset();
    const bool ok = loadRows();
    // On failure the rows and fields are cleared, so views reset between the two signals and then
    // see an empty, inactive dataset.
    if (!ok) {
        m_rows.clear();
        m_fields.clear();
    }
    m_state = ok ? State::Browse : State::Inactive;
    // The first row becomes current, or -1 when the result has no rows.
    m_current = m_rows.isEmpty() ? -1 : 0;
    Q_EMIT rowsReset();
    if (!ok)
        return fail(m_lastError);
    Q_EMIT afterOpen();
    Q_EMIT currentRowChanged(m_current);
    return true;
}

bool Dataset::loadRows()
{
    // The key is looked up in the catalogue once per query text: detail lists are reopened on
    // every click on a meeting.
    if (!m_keyKnown && !m_text.updatableTable.isEmpty()) {
        // PostgreSQL folds unquoted names to lower case; its driver looks the name up as given.
        QSqlIndex primary = m_connection.database().primaryIndex(m_text.updatableTable);
        if (primary.isEmpty())
            primary = m_connection.database().primaryIndex(m_text.updatableTable.toLower());
        // Only a one-column primary key is used; a composite key leaves m_keyName empty, and the
        // dataset read-only.
        if (primary.count() == 1)
            m_keyName = primary.fieldName(0);
    }
    // Set even without an updatable table, so the catalogue is not asked again until setSql()
    // changes the text.
    m_keyKnown = true;
    // Values can be read later only by key, and found only among declared fields.
    m_readOnDemand = QBitArray(int(m_declared.size()));
    // A field is read on demand only when it is declared, named in setFieldsReadOnDemand(), and is
    // not the key. With declared fields (id, note), names ("note", "id") and key "id", only bit 1
    // is set.
    if (!m_keyName.isEmpty())
        for (int i = 0; i < m_declared.size(); ++i)
            m_readOnDemand.setBit(i, m_readOnDemandNames.contains(m_declared.at(i).name, Qt::CaseInsensitive)
                                         && m_declared.at(i).name.compare(m_keyName, Qt::CaseInsensitive) != 0);

    LoadedResult result;
    QString error;
    if (!loadResult(m_connection, m_text.sql, m_parameters, result, &error, m_readOnDemand)) {
        m_lastError = strings::text(QStringLiteral("dataQueryFailed")).arg(error, m_sql.simplified());
        return false;
    }
    m_fields = result.fields;
    if (!m_declared.isEmpty()) {
        // Declared fields must match the result column by column, in count and in name ignoring
        // case. On a match the declared definitions replace the loaded ones.
        if (m_declared.size() != m_fields.size()) {
            m_lastError = strings::text(QStringLiteral("dataColumnCount")).arg(
                QString::number(m_fields.size()), QString::number(m_declared.size()), m_sql.simplified());
            return false;
        }
        for (int i = 0; i < m_declared.size(); ++i) {
            if (m_declared.at(i).name.compare(m_fields.at(i).name, Qt::CaseInsensitive) != 0) {
                m_lastError = strings::text(QStringLiteral("dataColumnName"))
                                  .arg(m_fields.at(i).name, m_declared.at(i).name, m_sql.simplified());
                return false;
            }
        }
        m_fields = m_declared;
    }
    m_rows = std::move(result.rows);

    m_table.clear();
    // The key must also be among the selected fields. When the query leaves it out, no value could
    // be fetched later by key, so the on-demand bits are cleared and no table is set.
    m_keyField = m_keyName.isEmpty() ? -1 : fieldIndex(m_keyName);
    if (m_keyField < 0)
        m_readOnDemand.fill(false);
    if (m_keyField >= 0) {
        m_table = m_text.updatableTable;
        // The key field is made read-only so that an edit cannot change the identity used to write
        // the row back.
        m_fields[m_keyField].readOnly = true;
    }
    if (m_table.isEmpty())
        for (FieldDef &field : m_fields)
            field.readOnly = true;
    else
        m_writer = std::make_unique<TableWriter>(m_connection, m_table, m_fields, m_keyField);
    // The key index is told which field holds the key, or -1 when there is none.
    m_keyIndex.setKeyField(m_keyField);
    return true;
}

bool Dataset::close()
{
    if (!isOpen())
        return true;
    // A post that a handler cancelled has discarded the row; any other failure keeps it pending.
    if (!settlePendingRow())
        return false;
    ++m_generation;
    Q_EMIT rowsAboutToBeReset();
    m_state = State::Inactive;
    m_rows.clear();
    m_keyIndex.invalidate();
    m_buffer.clear();
    m_conflict = false;
    m_writer.reset();
    m_current = -1;
    Q_EMIT rowsReset();
    Q_EMIT afterClose();
    return true;
}

bool Dataset::reopen()
{
    return close() && open();
}

QVariant Dataset::storedValue(int row, int field) const
{
    // A row or field out of range gives an invalid QVariant.
    if (row < 0 || row >= m_rows.size() || field < 0 || field >= m_fields.size())
        return {};
    // A value read on demand is fetched by key the first time it is asked for; when the fetch
    // fails, it reads as invalid.
    if (isReadOnDemand(row, field) && !readValuesOnDemand(row))
        return {};
    return unpackValue(m_rows.at(row), field, m_fields.at(field).type);
}

QVariant Dataset::value(int row, int field) const
{
    // While a row is being edited or inserted, the current row shows the buffer rather than its
    // stored values.
    if (row == m_current && hasPendingRow())
        return m_buffer.value(field);
    return storedValue(row, field);
}

QVariantList Dataset::values(int row, const QBitArray &wanted) const
{
    QVariantList values(m_fields.size());
    this->values(row, wanted, values);
    return values;
}

void Dataset::values(int row, const QBitArray &wanted, QVariantList &into) const
{
    into.resize(m_fields.size());
    if (row == m_current && hasPendingRow()) {
        // Only wanted fields are written; the others keep whatever the caller left in into.
        for (int field = 0; field < m_fields.size() && field < wanted.size(); ++field)
            if (wanted.testBit(field))
                into[field] = m_buffer.value(field);
        return;
    }
    if (row < 0 || row >= m_rows.size()) {
        for (int field = 0; field < m_fields.size() && field < wanted.size(); ++field)
            if (wanted.testBit(field))
                into[field] = QVariant();
        return;
    }
    // One on-demand read fetches every such value of the row, so the loop stops at the first field
    // that needs it.
    for (int field = 0; field < m_readOnDemand.size() && field < wanted.size(); ++field) {
        if (wanted.testBit(field) && isReadOnDemand(row, field)) {
            readValuesOnDemand(row); // on failure the values read as null, and the error is told
            break;
        }
    }
    unpackValues(m_rows.at(row), m_fields, wanted, into);
}

QByteArray Dataset::packedRow(int row) const
{
    // The pending row is packed from the buffer again on each call.
    if (row == m_current && hasPendingRow())
        return packValues(m_buffer);
    if (row < 0 || row >= m_rows.size())
        return {};
    for (int field = 0; field < m_readOnDemand.size(); ++field) {
        if (isReadOnDemand(row, field)) {
            readValuesOnDemand(row); // on failure the values read as null, and the error is told
            break;
        }
    }
    return m_rows.at(row);
}

QVariant Dataset::value(int field) const
{
    return value(m_current, field);
}

QVariant Dataset::value(const QString &fieldName) const
{
    return value(m_current, fieldIndex(fieldName));
}

bool Dataset::checkBrowse()
{
    // Leaving a row that is being edited or inserted posts it first. A failed post keeps the
    // dataset on that row.
    if (m_state == State::Edit || m_state == State::Insert)
        return post();
    return isOpen();
}

void Dataset::moveTo(int row)
{
    if (row == m_current)
        return;
    m_current = row;
    Q_EMIT currentRowChanged(m_current);
}

bool Dataset::setCurrentRow(int row)
{
    // An index outside the rows fails without an error message. With 3 rows and row 2 current,
    // next() asks for row 3 and returns false, and first() or last() on no rows returns false.
    if (row < 0 || row >= m_rows.size())
        return false;
    if (row == m_current)
        return true;
    if (!checkBrowse())
        return false;
    moveTo(row);
    return true;
}

bool Dataset::first()
{
    return setCurrentRow(0);
}

bool Dataset::next()
{
    return setCurrentRow(m_current + 1);
}

bool Dataset::last()
{
    return setCurrentRow(int(m_rows.size()) - 1);
}

bool Dataset::locate(const QString &fieldName, const QVariant &sought)
{
    const int field = fieldIndex(fieldName);
    if (field < 0 || !isOpen())
        return false;
    // The key field is found through the key index instead of a scan.
    if (field == m_keyField) {
        const int row = rowOfKey(sought);
        return row >= 0 && setCurrentRow(row);
    }
    QVariant wanted = sought;
    // The sought value goes through the field's own conversion before comparing; a value that
    // conversion rejects finds nothing.
    if (!normaliseFieldValue(m_fields.at(field), wanted, nullptr))
        return false;
    for (int row = 0; row < m_rows.size(); ++row) {
        const QVariant candidate = value(row, field);
        // Nulls match only nulls. The search always starts at row 0, not at the current row, and
        // the first match becomes current.
        if (candidate.isNull() != wanted.isNull())
            continue;
        if (candidate.isNull() || candidate == wanted)
            return setCurrentRow(row);
    }
    return false;
}

void Dataset::startBuffer(bool fromCurrentRow)
{
    m_buffer = QVariantList(m_fields.size());
    // Editing starts from a copy of the stored values, while inserting starts with all fields
    // null.
    if (fromCurrentRow)
        for (int i = 0; i < m_fields.size(); ++i)
            m_buffer[i] = storedValue(m_current, i);
    m_modified = QBitArray(int(m_fields.size()));
}

bool Dataset::append()
{
    if (!isOpen())
        return fail(strings::text(QStringLiteral("dataQueryNotOpen")));
    if (isReadOnly())
        return fail(strings::text(QStringLiteral("dataQueryReadOnly")).arg(m_sql.simplified()));
    if (!checkBrowse())
        return false;
    const int row = int(m_rows.size());
    Q_EMIT rowAboutToBeAppended(row);
    // A row of nulls is stored at once, so views count the new row until it is posted or
    // discarded.
    m_rows.append(packValues(QVariantList(m_fields.size())));
    m_current = row; // the pending values belong to the new row from the moment it exists
    m_state = State::Insert;
    startBuffer(false);
    Q_EMIT rowAppended(row);
    Q_EMIT currentRowChanged(row);
    Q_EMIT afterInsert();
    return true;
}

bool Dataset::edit()
{
    // A dataset already editing or inserting stays so, and true is returned.
    if (m_state == State::Edit || m_state == State::Insert)
        return true;
    if (!isOpen())
        return fail(strings::text(QStringLiteral("dataQueryNotOpen")));
    if (isReadOnly())
        return fail(strings::text(QStringLiteral("dataQueryReadOnly")).arg(m_sql.simplified()));
    if (m_current < 0)
        return fail(strings::text(QStringLiteral("dataNoRowToEdit")));
    // What is written must be checked against what was read: every value is read first.
    if (!readValuesOnDemand(m_current))
        return false;
    m_state = State::Edit;
    m_conflict = false;
    startBuffer(true);
    Q_EMIT afterEdit();
    return true;
}

bool Dataset::setValue(const QString &fieldName, const QVariant &newValue)
{
    const int field = fieldIndex(fieldName);
    if (field < 0)
        return fail(strings::text(QStringLiteral("dataNoSuchField")).arg(fieldName));
    return setValue(field, newValue);
}

bool Dataset::setValue(int field, const QVariant &newValue)
{
    if (field < 0 || field >= m_fields.size())
        return fail(strings::text(QStringLiteral("dataNoFieldNumber")).arg(field));
    if (m_fields.at(field).readOnly)
        return fail(strings::text(QStringLiteral("dataFieldReadOnly")).arg(m_fields.at(field).name));
    // Setting a value while browsing starts an edit implicitly.
    if (m_state == State::Browse && !edit())
        return false;
    if (m_state != State::Edit && m_state != State::Insert)
        return fail(strings::text(QStringLiteral("dataQueryNotOpen")));
    QVariant normalised = newValue;
    QString error;
    if (!normaliseFieldValue(m_fields.at(field), normalised, &error))
        return fail(error);
    const QVariant &old = m_buffer.at(field);
    // An unchanged value (both null, or equal) is neither marked nor signalled.
    if (old.isNull() == normalised.isNull() && (old.isNull() || old == normalised))
        return true;
    m_buffer[field] = normalised;
    m_modified.setBit(field);
    Q_EMIT rowValuesChanged(m_current);
    Q_EMIT fieldChanged(m_fields.at(field).name);
    return true;
}

QString Dataset::rowDescription(int row) const
{
    return keyDescription(keyValue(row));
}

QString Dataset::keyDescription(const QVariant &key) const
{
    // For example, table "orders", key field "id" and key 42 give "orders id=42".
    return QStringLiteral("%1 %2=%3").arg(m_table, keyField(), key.toString());
}

void Dataset::discardInsertedRow()
{
    const int row = m_current;
    m_state = State::Browse;
    m_buffer.clear();
    removeRowAt(row);
    // After the inserted row is removed, the row at its place, or else the last row, becomes
    // current. An inserted row at index 3 of 4 leaves 3 rows, so row 2 becomes current, and -1
    // when none are left.
    moveTo(m_rows.isEmpty() ? -1 : std::min(row, int(m_rows.size()) - 1));
}

void Dataset::cancel()
{
    if (m_state == State::Insert) {
        discardInsertedRow();
        Q_EMIT afterCancel();
    } else if (m_state == State::Edit) {
        m_state = State::Browse;
        m_buffer.clear();
        Q_EMIT rowValuesChanged(m_current);
        // What the conflict was with is read now, so that the user can edit that and post again.
        if (std::exchange(m_conflict, false))
            refreshRow(m_current);
        Q_EMIT afterCancel();
    }
}

bool Dataset::post()
{
    // Outside Edit and Insert there is nothing to write, and post() only reports whether the
    // dataset is open.
    if (m_state != State::Edit && m_state != State::Insert)
        return isOpen();
    m_lastError.clear();
    PostGuard guard;
    Q_EMIT beforePost(&guard);
    // Cancel discards the pending row as cancel() does. Abandon keeps it pending, so the user can
    // change it and post again.
    if (guard.decision() == PostGuard::Decision::Cancel) {
        cancel();
        return false;
    }
    if (guard.decision() == PostGuard::Decision::Abandon)
        return false;
    // On a failed write the state and buffer stay as they were, so the row can be corrected and
    // posted again.
    if (!writePending())
        return fail(m_lastError);
    const bool inserted = m_state == State::Insert;
    m_state = State::Browse;
    m_conflict = false;
    m_rows[m_current] = packValues(m_buffer);
    // Only a newly inserted row is added to the key index; an edited row keeps its read-only key.
    if (inserted)
        m_keyIndex.keyed(m_rows, m_current);
    m_buffer.clear();
    Q_EMIT rowValuesChanged(m_current);
    Q_EMIT afterPost();
    return true;
}

} // namespace quorv::data
