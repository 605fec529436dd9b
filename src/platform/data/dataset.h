#pragma once

#include "field.h"
#include "rowkeyindex.h"
#include "sqltext.h"

#include <QByteArray>
#include <QBitArray>
#include <QObject>
#include <QVariant>
#include <QVector>

#include <memory>

namespace quorv::data {

class Connection;
class TableWriter;

// What a before-post or before-delete handler decides about the pending row.
class PostGuard
{
public:
    enum class Decision { Proceed, Cancel, Abandon };
    // Drop the pending row: an insert is discarded, an edit returns to the stored values.
    void cancel() { m_decision = Decision::Cancel; }
    // Stop this post; the row stays pending with what was typed.
    void abandon() { m_decision = Decision::Abandon; }
    Decision decision() const { return m_decision; }

private:
    Decision m_decision = Decision::Proceed;
};

// The result of a query held on the client with a current row, as data-aware windows use it.
// A plain "SELECT * FROM table …" is updatable through append/edit/post/cancel/delete; any other
// query is read-only. Posting an edit writes the columns it changed and checks that nobody changed
// those columns or deleted the row since it was read (optimistic locking): a conflict fails with a
// message and keeps the edit pending; cancelling it then reads the row again. A delete is announced
// (afterDelete) once it is committed, and when a transaction rolls back, the rows it wrote or
// deleted become again what the database holds. Changes made elsewhere are followed by key
// (refreshKey). Failures return false, set lastError() and emit errorOccurred().
class Dataset : public QObject
{
    Q_OBJECT
public:
    enum class State { Inactive, Browse, Edit, Insert };
    Q_ENUM(State)
    // What refreshKey() did.
    enum class RefreshOutcome {
        Unchanged, // the row is as held, or in neither the query nor the dataset
        Replaced,  // its values changed
        Added,     // it now belongs to the query and was appended
        Removed,   // it no longer belongs to the query and was taken out
        Deferred,  // it is being edited: what was typed and the values it was read with stay
        Failed,    // it could not be read; see lastError()
    };
    Q_ENUM(RefreshOutcome)

    explicit Dataset(Connection &connection, QObject *parent = nullptr);
    ~Dataset() override;

    // Both close the query first; false, with nothing changed, when its pending row cannot be stored.
    bool setSql(const QString &sql);
    QString sql() const { return m_sql; }
    Connection &connection() const { return m_connection; }
    // Declared fields: the result's columns must match them in order (names compared without
    // case, as PostgreSQL folds them); they give the field names and types on either engine.
    bool setFieldDefs(const FieldDefs &fields);
    void setReadOnly(bool readOnly) { m_forcedReadOnly = readOnly; }
    // Long texts of these declared fields stay in the database until a value of theirs is first
    // used (read, or edited): a query over years of minutes opens fast and holds little. Applies to
    // a query with declared fields and a key from the next open on. When such a value cannot be
    // read, it reads as null and errorOccurred() says why; edit() then fails.
    void setFieldsReadOnDemand(const QStringList &names);
    bool isReadOnly() const { return m_forcedReadOnly || m_table.isEmpty(); }
    QString tableName() const { return m_table; }
    QString keyField() const;

    int parameterCount() const { return int(m_parameters.size()); }
    QString parameterName(int position) const { return m_text.parameterNames.value(position); }
    QVariant parameter(int position) const { return m_parameters.value(position); }
    void setParameter(int position, const QVariant &value);

    bool open();
    // A pending row is stored first, through beforePost: when a handler abandons it or the write
    // fails, the query stays open with the row pending and close() returns false; a handler that
    // cancels the row discards it and the query closes.
    bool close();
    bool reopen();
    bool isOpen() const { return m_state != State::Inactive; }
    State state() const { return m_state; }
    // A row is being edited or inserted.
    bool hasPendingRow() const { return m_state == State::Edit || m_state == State::Insert; }
    // Posts the pending row, if any: true unless a row stays pending (a failed write, or a
    // handler that abandoned it). A row a handler cancels is gone, and that counts as settled.
    bool settlePendingRow() { return !hasPendingRow() || post() || !hasPendingRow(); }

    int fieldCount() const { return int(m_fields.size()); }
    const FieldDef &field(int index) const { return m_fields.at(index); }
    const FieldDefs &fields() const { return m_fields; }
    int fieldIndex(const QString &name) const;

    int recordCount() const { return int(m_rows.size()); }
    int currentRow() const { return m_current; }
    bool isEmpty() const { return m_rows.isEmpty(); }
    // Moving away from a pending row posts it first, as a data-aware window does; if that post
    // fails or is abandoned, the move does not happen.
    bool setCurrentRow(int row);
    bool first();
    bool next();
    bool last();
    bool atEnd() const { return m_rows.isEmpty() || m_current >= m_rows.size() - 1; }
    // On the key field this is a look-up by rowOfKey().
    bool locate(const QString &fieldName, const QVariant &sought);

    // The row that holds a key, -1 for none: a hash look-up, rebuilt only after rows were inserted
    // or removed in the middle.
    int rowOfKey(const QVariant &key) const;
    // The stored key of a row; invalid for a query without a key and for a row being inserted.
    QVariant keyValue(int row) const;

    QVariant value(const QString &fieldName) const;
    QVariant value(int field) const;
    QVariant value(int row, int field) const;
    // The values of the wanted fields of a row (by field index; the others null), read in one pass.
    QVariantList values(int row, const QBitArray &wanted) const;
    // The same into a list of fieldCount() entries kept by the caller from row to row, for reading
    // many rows; only the wanted entries are written.
    void values(int row, const QBitArray &wanted, QVariantList &into) const;
    // A row's values as one packed row (packedrow.h), for reading many rows without a QVariant per
    // value: what value() gives, the pending row's typed values included, long texts read first.
    QByteArray packedRow(int row) const;
    bool isNull(const QString &fieldName) const { return value(fieldName).isNull(); }
    // In browse state a write starts an edit of the current row first.
    bool setValue(const QString &fieldName, const QVariant &newValue);
    bool setValue(int field, const QVariant &newValue);

    bool append();
    bool edit();
    bool post();
    void cancel();
    bool deleteCurrent();
    // Deletes the given rows in one transaction, each with its before- and after-delete notifications.
    bool deleteRows(QList<int> rows);

    // Reads the row with this key again through the query's own text and parameters, so that a
    // change made elsewhere shows and the query's filter still holds: new values replace the held
    // ones, a row that now belongs to the query is appended (after a row being inserted, which stays
    // current), one that no longer does is taken out without delete notifications, the current row
    // staying on its record. The row being edited is left alone (Deferred): its post then finds a
    // conflicting change. Emits rowRefreshed() when something changed.
    RefreshOutcome refreshKey(const QVariant &key);
    // refreshKey() for the key of a stored row; false when the row cannot be read again or is
    // being edited.
    bool refreshRow(int row);
    // refreshKey() for many keys at once, read a few hundred in one statement: what a teammate's
    // import of thousands of rows needs. False (lastError()) when a part could not be read; the
    // parts read before stay.
    bool refreshKeys(const QVariantList &keys);

    QString lastError() const { return m_lastError; }
    // The pending edit's last post met a change made elsewhere to its columns, or the row's
    // deletion; cancel() then reads what the row holds now.
    bool hasConflict() const { return m_conflict; }

Q_SIGNALS:
    void afterOpen();
    void afterClose();
    void afterInsert();
    void beforePost(quorv::data::PostGuard *guard);
    void afterPost();
    void afterEdit();
    void beforeDelete(quorv::data::PostGuard *guard);
    // Once the delete is committed: after the caller's own transaction around it commits, and
    // never for a delete that is rolled back.
    void afterDelete();
    void afterCancel();
    void fieldChanged(const QString &fieldName);
    void currentRowChanged(int row);
    void errorOccurred(const QString &message);
    void rowRefreshed(const QVariant &key);

    // Structure of the rows, for item models. Rows come in at the end, except a row whose delete
    // was rolled back, which returns to its place.
    void rowsAboutToBeReset();
    void rowsReset();
    void rowAboutToBeAppended(int row);
    void rowAppended(int row);
    void rowAboutToBeRemoved(int row);
    void rowRemoved(int row);
    void rowValuesChanged(int row);

private:
    struct DeletedRow
    {
        int row;
        QVariant key;
        QByteArray values;
    };

    bool fail(const QString &message);
    bool loadRows();
    bool checkBrowse();
    void moveTo(int row);
    void startBuffer(bool fromCurrentRow);
    void discardInsertedRow();
    bool writePending();
    bool deleteRow(int row, QList<DeletedRow> &deleted);
    QString rowDescription(int row) const;
    QString keyDescription(const QVariant &key) const;
    QVariant storedValue(int row, int field) const;
    // Reads the values of a row that were left in the database at open into the row. The row's
    // values do not change, only where they are held: hence const.
    bool readValuesOnDemand(int row) const;
    bool isReadOnDemand(int row, int field) const;
    // The query's own text narrowed to the row of one key (its parameters, then the key).
    QString rowByKeySql() const;
    // The same for a number of keys.
    QString rowsByKeysSql(int keys) const;
    // Puts a row read again in its place: replaced, added at the end, or (values empty) taken out.
    RefreshOutcome applyRefreshed(int row, const QByteArray &values);
    // The key in the packed form the rows hold it in; empty for a value that cannot be a key.
    QByteArray packedKey(const QVariant &key) const;

    // Row structure with its signals; a current row after the place keeps its record.
    void insertRowAt(int row, const QByteArray &values);
    void removeRowAt(int row);
    // After the current row was removed the same index names the next record, so this is announced.
    void settleAfterRemovingCurrent(int row);
    void restoreDeleted(const QList<DeletedRow> &deleted, quint64 generation);

    Connection &m_connection;
    QString m_sql;
    SqlText m_text;
    FieldDefs m_declared;
    FieldDefs m_fields;
    QVariantList m_parameters;
    QString m_table;
    int m_keyField = -1;
    QString m_keyName;      // the updatable table's key column, as the catalogue names it
    bool m_keyKnown = false; // the catalogue was asked for this query text
    bool m_forcedReadOnly = false;
    QStringList m_readOnDemandNames;
    QBitArray m_readOnDemand; // by field, for the open query
    std::unique_ptr<TableWriter> m_writer;

    State m_state = State::Inactive;
    QVector<QByteArray> m_rows;
    RowKeyIndex m_keyIndex;
    quint64 m_generation = 0; // counts opens and closes: work undone later knows whether its rows are still here
    int m_current = -1;
    QVariantList m_buffer; // the pending row's values in edit and insert states
    QBitArray m_modified;
    bool m_conflict = false; // the pending edit met a change made elsewhere
    QString m_lastError;
};

} // namespace quorv::data

Q_DECLARE_METATYPE(quorv::data::PostGuard *)
