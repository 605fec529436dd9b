#pragma once

#include "field.h"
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
// query is read-only. Posting an edit checks that nobody changed or deleted the row since it was
// read (optimistic locking): a conflict fails with a message and keeps the edit pending.
// Failures return false, set lastError() and emit errorOccurred().
class Dataset : public QObject
{
    Q_OBJECT
public:
    enum class State { Inactive, Browse, Edit, Insert };
    Q_ENUM(State)

    explicit Dataset(Connection &connection, QObject *parent = nullptr);
    ~Dataset() override;

    void setSql(const QString &sql);
    QString sql() const { return m_sql; }
    // Declared fields: the result's columns must match them in order (names compared without
    // case, as PostgreSQL folds them); they give the field names and types on either engine.
    void setFieldDefs(const FieldDefs &fields);
    void setReadOnly(bool readOnly) { m_forcedReadOnly = readOnly; }
    bool isReadOnly() const { return m_forcedReadOnly || m_table.isEmpty(); }
    QString tableName() const { return m_table; }
    QString keyField() const;

    int parameterCount() const { return int(m_parameters.size()); }
    QString parameterName(int position) const { return m_text.parameterNames.value(position); }
    QVariant parameter(int position) const { return m_parameters.value(position); }
    void setParameter(int position, const QVariant &value);

    bool open();
    void close();
    bool reopen();
    bool isOpen() const { return m_state != State::Inactive; }
    State state() const { return m_state; }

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
    bool locate(const QString &fieldName, const QVariant &sought);

    QVariant value(const QString &fieldName) const;
    QVariant value(int field) const;
    QVariant value(int row, int field) const;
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

    QString lastError() const { return m_lastError; }

Q_SIGNALS:
    void afterOpen();
    void afterClose();
    void afterInsert();
    void beforePost(quorv::data::PostGuard *guard);
    void afterPost();
    void afterEdit();
    void beforeDelete(quorv::data::PostGuard *guard);
    void afterDelete();
    void afterCancel();
    void fieldChanged(const QString &fieldName);
    void currentRowChanged(int row);
    void errorOccurred(const QString &message);

    // Structure of the rows, for item models.
    void rowsAboutToBeReset();
    void rowsReset();
    void rowAboutToBeAppended(int row);
    void rowAppended(int row);
    void rowAboutToBeRemoved(int row);
    void rowRemoved(int row);
    void rowValuesChanged(int row);

private:
    bool fail(const QString &message);
    bool loadRows();
    bool checkBrowse();
    void moveTo(int row);
    void startBuffer(bool fromCurrentRow);
    void discardInsertedRow();
    bool writePending();
    bool deleteRow(int row);
    QString rowDescription(int row) const;
    QVariant storedValue(int row, int field) const;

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
    std::unique_ptr<TableWriter> m_writer;

    State m_state = State::Inactive;
    QVector<QByteArray> m_rows;
    int m_current = -1;
    QVariantList m_buffer; // the pending row's values in edit and insert states
    QBitArray m_modified;
    QString m_lastError;
};

} // namespace quorv::data

Q_DECLARE_METATYPE(quorv::data::PostGuard *)
