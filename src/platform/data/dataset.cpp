#include "dataset.h"

#include "connection.h"
#include "packedrow.h"
#include "resultloader.h"
#include "tablewriter.h"

#include <QSqlDriver>
#include <QSqlIndex>

#include <algorithm>
#include <memory>

namespace quorv::data {

Dataset::Dataset(Connection &connection, QObject *parent) : QObject(parent), m_connection(connection)
{
}

Dataset::~Dataset() = default;

void Dataset::setSql(const QString &sql)
{
    close();
    m_sql = sql;
    m_text = SqlText::prepare(sql);
    m_parameters = QVariantList(m_text.parameterNames.size());
    m_keyKnown = false;
    m_keyName.clear();
}

void Dataset::setFieldDefs(const FieldDefs &fields)
{
    close();
    m_declared = fields;
}

QString Dataset::keyField() const
{
    return m_keyField >= 0 ? m_fields.at(m_keyField).name : QString();
}

void Dataset::setParameter(int position, const QVariant &value)
{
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
    for (int i = 0; i < m_fields.size(); ++i)
        if (m_fields.at(i).name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

bool Dataset::open()
{
    if (isOpen())
        return true;
    m_lastError.clear();
    if (!m_connection.isOpen())
        return fail(QStringLiteral("The query cannot be opened: the database is not connected."));
    Q_EMIT rowsAboutToBeReset();
    const bool ok = loadRows();
    if (!ok) {
        m_rows.clear();
        m_fields.clear();
    }
    m_state = ok ? State::Browse : State::Inactive;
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
    LoadedResult result;
    QString error;
    if (!loadResult(m_connection, m_text.sql, m_parameters, result, &error)) {
        m_lastError = QStringLiteral("The query failed: %1\n%2").arg(error, m_sql.simplified());
        return false;
    }
    m_fields = result.fields;
    if (!m_declared.isEmpty()) {
        if (m_declared.size() != m_fields.size()) {
            m_lastError = QStringLiteral("The query returned %1 columns where %2 are declared: %3")
                              .arg(m_fields.size())
                              .arg(m_declared.size())
                              .arg(m_sql.simplified());
            return false;
        }
        for (int i = 0; i < m_declared.size(); ++i) {
            if (m_declared.at(i).name.compare(m_fields.at(i).name, Qt::CaseInsensitive) != 0) {
                m_lastError = QStringLiteral("The query returned the column %1 where %2 is declared: %3")
                                  .arg(m_fields.at(i).name, m_declared.at(i).name, m_sql.simplified());
                return false;
            }
        }
        m_fields = m_declared;
    }
    m_rows = std::move(result.rows);

    // The key is looked up in the catalogue once per query text: detail lists are reopened on
    // every click on a meeting.
    if (!m_keyKnown && !m_text.updatableTable.isEmpty()) {
        // PostgreSQL folds unquoted names to lower case; its driver looks the name up as given.
        QSqlIndex primary = m_connection.database().primaryIndex(m_text.updatableTable);
        if (primary.isEmpty())
            primary = m_connection.database().primaryIndex(m_text.updatableTable.toLower());
        if (primary.count() == 1)
            m_keyName = primary.fieldName(0);
    }
    m_keyKnown = true;
    m_table.clear();
    m_keyField = m_keyName.isEmpty() ? -1 : fieldIndex(m_keyName);
    if (m_keyField >= 0) {
        m_table = m_text.updatableTable;
        m_fields[m_keyField].readOnly = true;
    }
    if (m_table.isEmpty())
        for (FieldDef &field : m_fields)
            field.readOnly = true;
    else
        m_writer = std::make_unique<TableWriter>(m_connection, m_table, m_fields, m_keyField);
    return true;
}

void Dataset::close()
{
    if (!isOpen())
        return;
    Q_EMIT rowsAboutToBeReset();
    m_state = State::Inactive;
    m_rows.clear();
    m_buffer.clear();
    m_writer.reset();
    m_current = -1;
    Q_EMIT rowsReset();
    Q_EMIT afterClose();
}

bool Dataset::reopen()
{
    close();
    return open();
}

QVariant Dataset::storedValue(int row, int field) const
{
    if (row < 0 || row >= m_rows.size() || field < 0 || field >= m_fields.size())
        return {};
    return unpackValue(m_rows.at(row), field, m_fields.at(field).type);
}

QVariant Dataset::value(int row, int field) const
{
    if (row == m_current && (m_state == State::Edit || m_state == State::Insert))
        return m_buffer.value(field);
    return storedValue(row, field);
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
    QVariant wanted = sought;
    if (!normaliseFieldValue(m_fields.at(field), wanted, nullptr))
        return false;
    for (int row = 0; row < m_rows.size(); ++row) {
        const QVariant candidate = value(row, field);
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
    if (fromCurrentRow)
        for (int i = 0; i < m_fields.size(); ++i)
            m_buffer[i] = storedValue(m_current, i);
    m_modified = QBitArray(int(m_fields.size()));
}

bool Dataset::append()
{
    if (!isOpen())
        return fail(QStringLiteral("The query is not open."));
    if (isReadOnly())
        return fail(QStringLiteral("The query cannot be changed: %1").arg(m_sql.simplified()));
    if (!checkBrowse())
        return false;
    const int row = int(m_rows.size());
    Q_EMIT rowAboutToBeAppended(row);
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
    if (m_state == State::Edit || m_state == State::Insert)
        return true;
    if (!isOpen())
        return fail(QStringLiteral("The query is not open."));
    if (isReadOnly())
        return fail(QStringLiteral("The query cannot be changed: %1").arg(m_sql.simplified()));
    if (m_current < 0)
        return fail(QStringLiteral("There is no row to edit."));
    m_state = State::Edit;
    startBuffer(true);
    Q_EMIT afterEdit();
    return true;
}

bool Dataset::setValue(const QString &fieldName, const QVariant &newValue)
{
    const int field = fieldIndex(fieldName);
    if (field < 0)
        return fail(QStringLiteral("The query has no field %1.").arg(fieldName));
    return setValue(field, newValue);
}

bool Dataset::setValue(int field, const QVariant &newValue)
{
    if (field < 0 || field >= m_fields.size())
        return fail(QStringLiteral("The query has no field number %1.").arg(field));
    if (m_fields.at(field).readOnly)
        return fail(QStringLiteral("The field %1 cannot be changed.").arg(m_fields.at(field).name));
    if (m_state == State::Browse && !edit())
        return false;
    if (m_state != State::Edit && m_state != State::Insert)
        return fail(QStringLiteral("The query is not open."));
    QVariant normalised = newValue;
    QString error;
    if (!normaliseFieldValue(m_fields.at(field), normalised, &error))
        return fail(error);
    const QVariant &old = m_buffer.at(field);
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
    const QVariant key = m_keyField >= 0 ? storedValue(row, m_keyField) : QVariant();
    return QStringLiteral("%1 %2=%3").arg(m_table, keyField(), key.toString());
}

void Dataset::discardInsertedRow()
{
    const int row = m_current;
    m_state = State::Browse;
    m_buffer.clear();
    Q_EMIT rowAboutToBeRemoved(row);
    m_rows.removeAt(row);
    Q_EMIT rowRemoved(row);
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
        Q_EMIT afterCancel();
    }
}

bool Dataset::post()
{
    if (m_state != State::Edit && m_state != State::Insert)
        return isOpen();
    m_lastError.clear();
    PostGuard guard;
    Q_EMIT beforePost(&guard);
    if (guard.decision() == PostGuard::Decision::Cancel) {
        cancel();
        return false;
    }
    if (guard.decision() == PostGuard::Decision::Abandon)
        return false;
    if (!writePending())
        return fail(m_lastError);
    m_state = State::Browse;
    m_rows[m_current] = packValues(m_buffer);
    m_buffer.clear();
    Q_EMIT rowValuesChanged(m_current);
    Q_EMIT afterPost();
    return true;
}

bool Dataset::writePending()
{
    TableWriter &writer = *m_writer;
    Transaction transaction(m_connection);
    if (!transaction.isActive()) {
        m_lastError = QStringLiteral("Cannot save the row of table %1: %2").arg(m_table, m_connection.lastError());
        return false;
    }
    TableWriter::Outcome outcome;
    if (m_state == State::Insert) {
        QVariant key;
        outcome = writer.insert(m_buffer, m_modified, &key);
        if (outcome == TableWriter::Outcome::Done)
            m_buffer[m_keyField] = key;
    } else if (m_modified.count(true) == 0) {
        outcome = TableWriter::Outcome::Done;
    } else {
        QVariantList original;
        for (int i = 0; i < m_fields.size(); ++i)
            original << unpackRaw(m_rows.at(m_current), i);
        outcome = writer.update(original, m_buffer, m_modified);
    }
    switch (outcome) {
    case TableWriter::Outcome::Done:
        if (transaction.commit())
            return true;
        m_lastError = QStringLiteral("Cannot save the row of table %1: %2").arg(m_table, m_connection.lastError());
        return false;
    case TableWriter::Outcome::Changed:
        m_lastError = QStringLiteral("The row %1 was changed by another user after it was read. "
                                     "Your changes are kept and not saved; cancel them to see the stored row.")
                          .arg(rowDescription(m_current));
        return false;
    case TableWriter::Outcome::Deleted:
        m_lastError = QStringLiteral("The row %1 was deleted by another user after it was read. "
                                     "Your changes are kept and not saved.")
                          .arg(rowDescription(m_current));
        return false;
    case TableWriter::Outcome::Failed:
        m_lastError = writer.lastErrorIsForeignKeyViolation()
                          ? QStringLiteral("Cannot save the row of table %1: it refers to a row that does not exist (%2).")
                                .arg(m_table, writer.lastError())
                          : QStringLiteral("Cannot save the row of table %1: %2").arg(m_table, writer.lastError());
        return false;
    }
    return false;
}

bool Dataset::deleteCurrent()
{
    if (m_current < 0)
        return fail(QStringLiteral("There is no row to delete."));
    return deleteRows({m_current});
}

bool Dataset::deleteRow(int row)
{
    PostGuard guard;
    moveTo(row);
    Q_EMIT beforeDelete(&guard);
    if (guard.decision() != PostGuard::Decision::Proceed)
        return false;
    TableWriter &writer = *m_writer;
    // A row that somebody else deleted already is gone, as the user wanted.
    if (writer.remove(storedValue(row, m_keyField)) == TableWriter::Outcome::Failed) {
        m_lastError = QStringLiteral("Cannot delete the row %1: %2").arg(rowDescription(row), writer.lastError());
        return false;
    }
    Q_EMIT rowAboutToBeRemoved(row);
    m_rows.removeAt(row);
    Q_EMIT rowRemoved(row);
    // The same index may now hold another record, so the change is announced in any case.
    m_current = m_rows.isEmpty() ? -1 : std::min(row, int(m_rows.size()) - 1);
    Q_EMIT currentRowChanged(m_current);
    Q_EMIT afterDelete();
    return true;
}

bool Dataset::deleteRows(QList<int> rows)
{
    if (!isOpen())
        return fail(QStringLiteral("The query is not open."));
    if (isReadOnly())
        return fail(QStringLiteral("The query cannot be changed: %1").arg(m_sql.simplified()));
    if (m_state == State::Insert) {
        // Deleting the row being inserted only discards it.
        const int pending = m_current;
        discardInsertedRow();
        rows.removeAll(pending);
        for (int &row : rows)
            if (row > pending)
                --row;
    } else if (m_state == State::Edit) {
        cancel();
    }
    std::sort(rows.begin(), rows.end(), std::greater<>());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    m_lastError.clear();
    Transaction transaction(m_connection);
    if (!transaction.isActive())
        return fail(m_connection.lastError());
    // Rows are kept in memory only after the transaction commits, so a failure leaves both sides as they were.
    const QVector<QByteArray> before = m_rows;
    const int current = m_current;
    bool ok = true;
    for (int row : rows) {
        if (row < 0 || row >= m_rows.size())
            continue;
        if (!deleteRow(row)) {
            ok = false;
            break;
        }
    }
    if (ok && transaction.commit())
        return true;
    const bool abandoned = !ok && m_lastError.isEmpty();
    const QString error = m_lastError.isEmpty() ? m_connection.lastError() : m_lastError;
    Q_EMIT rowsAboutToBeReset();
    m_rows = before;
    m_current = current;
    Q_EMIT rowsReset();
    Q_EMIT currentRowChanged(m_current);
    return abandoned ? false : fail(error);
}

} // namespace quorv::data
