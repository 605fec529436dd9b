// The part of Dataset that writes to the database, and what follows the transaction it wrote in:
// deletes are announced once committed, and a rollback brings the rows back to what the database holds.
#include "dataset.h"

#include "connection.h"
#include "packedrow.h"
#include "platform/strings/stringsstore.h"
#include "tablewriter.h"

#include <QPointer>

#include <algorithm>
#include <functional>
#include <memory>

namespace quorv::data {

bool Dataset::writePending()
{
    TableWriter &writer = *m_writer;
    Transaction transaction(m_connection);
    if (!transaction.isActive()) {
        m_lastError = strings::text(QStringLiteral("dataCannotSaveRow")).arg(m_table, m_connection.lastError());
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
        if (transaction.commit()) {
            // Inside the caller's transaction the row is what the database holds only if that commits.
            m_connection.runAfterRollback([self = QPointer<Dataset>(this), key = m_buffer.value(m_keyField)] {
                if (self && self->isOpen())
                    self->refreshKey(key);
            });
            return true;
        }
        m_lastError = strings::text(QStringLiteral("dataCannotSaveRow")).arg(m_table, m_connection.lastError());
        return false;
    case TableWriter::Outcome::Changed:
        m_conflict = true;
        m_lastError = strings::text(QStringLiteral("dataRowChangedByOther")).arg(rowDescription(m_current));
        return false;
    case TableWriter::Outcome::Deleted:
        m_conflict = true;
        m_lastError = strings::text(QStringLiteral("dataRowDeletedByOther")).arg(rowDescription(m_current));
        return false;
    case TableWriter::Outcome::Failed:
        m_lastError = writer.lastErrorIsForeignKeyViolation()
                          ? strings::text(QStringLiteral("dataRowRefersToMissing")).arg(m_table, writer.lastError())
                          : strings::text(QStringLiteral("dataCannotSaveRow")).arg(m_table, writer.lastError());
        return false;
    }
    return false;
}

bool Dataset::deleteCurrent()
{
    if (m_current < 0)
        return fail(strings::text(QStringLiteral("dataNoRowToDelete")));
    return deleteRows({m_current});
}

bool Dataset::deleteRow(int row, QList<DeletedRow> &deleted)
{
    PostGuard guard;
    moveTo(row);
    Q_EMIT beforeDelete(&guard);
    if (guard.decision() != PostGuard::Decision::Proceed)
        return false;
    TableWriter &writer = *m_writer;
    const QVariant key = keyValue(row);
    // A row that somebody else deleted already is gone, as the user wanted.
    if (writer.remove(key) == TableWriter::Outcome::Failed) {
        m_lastError = strings::text(QStringLiteral("dataCannotDeleteRow")).arg(keyDescription(key), writer.lastError());
        return false;
    }
    deleted.append({row, key, m_rows.at(row)});
    removeRowAt(row);
    settleAfterRemovingCurrent(row);
    m_connection.runAfterCommit([self = QPointer<Dataset>(this)] {
        if (self)
            Q_EMIT self->afterDelete();
    });
    return true;
}

bool Dataset::deleteRows(QList<int> rows)
{
    if (!isOpen())
        return fail(strings::text(QStringLiteral("dataQueryNotOpen")));
    if (isReadOnly())
        return fail(strings::text(QStringLiteral("dataQueryReadOnly")).arg(m_sql.simplified()));
    // The rows are named by their keys from here on: dropping a pending row may move them.
    QVariantList keys;
    for (int row : std::as_const(rows))
        if (row >= 0 && row < m_rows.size() && !(m_state == State::Insert && row == m_current))
            keys << keyValue(row);
    if (m_state == State::Insert)
        discardInsertedRow(); // deleting while inserting drops the row being inserted
    else if (m_state == State::Edit)
        cancel();
    rows.clear();
    for (const QVariant &key : std::as_const(keys))
        if (const int row = rowOfKey(key); row >= 0)
            rows << row;
    // From the last row up, so that the rows still to go keep their places.
    std::sort(rows.begin(), rows.end(), std::greater<>());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());

    m_lastError.clear();
    bool ok = true;
    QString error;
    {
        Transaction transaction(m_connection);
        if (!transaction.isActive())
            return fail(m_connection.lastError());
        // Rows leave memory at once, for the views; a rollback of this transaction or of one around
        // it puts them back.
        auto deleted = std::make_shared<QList<DeletedRow>>();
        m_connection.runAfterRollback([self = QPointer<Dataset>(this), deleted, generation = m_generation] {
            if (self)
                self->restoreDeleted(*deleted, generation);
        });
        for (int row : std::as_const(rows)) {
            if (!deleteRow(row, *deleted)) {
                ok = false;
                break;
            }
        }
        if (ok && !transaction.commit()) {
            ok = false;
            m_lastError = m_connection.lastError();
        }
        error = m_lastError;
    }
    if (ok)
        return true;
    if (!error.isEmpty()) // a handler that abandoned the delete has had its say
        fail(error);
    return false;
}

void Dataset::restoreDeleted(const QList<DeletedRow> &deleted, quint64 generation)
{
    if (!isOpen())
        return;
    // The rows were read again since: whether a row belongs to them now is the query's to say.
    if (generation != m_generation) {
        for (const DeletedRow &gone : deleted)
            refreshKey(gone.key);
        return;
    }
    // The last deleted first, so that each returns to the place it left.
    for (auto it = deleted.crbegin(); it != deleted.crend(); ++it)
        if (rowOfKey(it->key) < 0)
            insertRowAt(std::min(it->row, int(m_rows.size())), it->values);
}

} // namespace quorv::data
