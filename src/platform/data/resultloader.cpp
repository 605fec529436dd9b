/*
 * Runs a query and turns its result into field definitions plus packed rows, by one of two paths
 * that readResult picks: the SQLite C interface when the connection has a handle, or Qt's
 * QSqlQuery otherwise. Both paths derive a FieldType for each column and call fieldsRead once.
 * They then encode each row with one reused PackedRowWriter and hand it to rowRead, stopping as
 * soon as rowRead returns false. Long texts in columns flagged in readOnDemand are written as
 * read-on-demand markers instead of their contents. loadResult is readResult with callbacks that
 * gather the fields and every row into a LoadedResult.
 */
#include "resultloader.h"

#include "connection.h"
#include "packedrow.h"
#include "platform/strings/stringsstore.h"

#include <QDateTime>
#include <QScopeGuard>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>

#include <sqlite3.h>

namespace quorv::data {

namespace {

// Matches substrings of the upper-cased declaration in a fixed order, and the first match wins:
// "VARCHAR(40)" reaches the CHAR test, takes the 40 between the parentheses as its size and gives
// Text, while a bare "VARCHAR" leaves size 0 and gives Memo. A null declaration gives Variant.
FieldType typeFromDeclaration(const char *declared, int *size)
{
    *size = 0;
    if (!declared)
        return FieldType::Variant;
    const QByteArray type = QByteArray(declared).toUpper();
    // INT is tested before every other kind, so INTEGER and BIGINT become Integer here.
    if (type.contains("INT"))
        return FieldType::Integer;
    if (type.contains("DATE") || type.contains("TIME"))
        return FieldType::DateTime;
    if (type.contains("CHAR")) {
        const qsizetype open = type.indexOf('(');
        if (open >= 0)
            *size = type.mid(open + 1, type.indexOf(')') - open - 1).trimmed().toInt();
        return *size > 0 ? FieldType::Text : FieldType::Memo;
    }
    if (type.contains("TEXT") || type.contains("CLOB"))
        return FieldType::Memo;
    if (type.contains("BLOB"))
        return FieldType::Blob;
    if (type.contains("REAL") || type.contains("FLOA") || type.contains("DOUB"))
        return FieldType::Float;
    return FieldType::Variant;
}

// Strings start as Memo; readGeneric turns one into sized Text when the driver reports a length
// for it.
FieldType typeFromMetaType(int typeId)
{
    switch (typeId) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::Bool:
        return FieldType::Integer;
    case QMetaType::Double:
        return FieldType::Float;
    case QMetaType::QDateTime:
    case QMetaType::QDate:
        return FieldType::DateTime;
    case QMetaType::QByteArray:
        return FieldType::Blob;
    case QMetaType::QString:
        return FieldType::Memo;
    default:
        return FieldType::Variant;
    }
}

// Binds each parameter by position, counting from 1 as SQLite does, after passing it through
// toStorage. The value's type picks the SQLite call, and anything that is not null, bytes, a
// double or integer-like is bound as UTF-8 text. SQLITE_TRANSIENT makes SQLite take its own copy,
// because the local QByteArray dies at the end of the iteration. The first failing bind stops the
// loop with false.
bool bindSqlite(sqlite3_stmt *statement, const QVariantList &parameters)
{
    for (int i = 0; i < parameters.size(); ++i) {
        const QVariant value = toStorage(parameters.at(i));
        int rc = SQLITE_OK;
        if (value.isNull()) {
            rc = sqlite3_bind_null(statement, i + 1);
        } else if (value.typeId() == QMetaType::QByteArray) {
            const QByteArray bytes = value.toByteArray();
            rc = sqlite3_bind_blob64(statement, i + 1, bytes.constData(), sqlite3_uint64(bytes.size()), SQLITE_TRANSIENT);
        } else if (value.typeId() == QMetaType::Double) {
            rc = sqlite3_bind_double(statement, i + 1, value.toDouble());
        } else if (value.typeId() == QMetaType::Int || value.typeId() == QMetaType::LongLong
                   || value.typeId() == QMetaType::UInt || value.typeId() == QMetaType::Bool) {
            rc = sqlite3_bind_int64(statement, i + 1, value.toLongLong());
        } else {
            const QByteArray text = value.toString().toUtf8();
            rc = sqlite3_bind_text64(statement, i + 1, text.constData(), sqlite3_uint64(text.size()),
                                     SQLITE_TRANSIENT, SQLITE_UTF8);
        }
        if (rc != SQLITE_OK)
            return false;
    }
    return true;
}

bool readSqlite(sqlite3 *db, const QString &sql, const QVariantList &parameters, const ResultReader &reader,
                QString *error, const QBitArray &readOnDemand)
{
    sqlite3_stmt *statement = nullptr;
    const QByteArray text = sql.toUtf8();
    // Only the first statement in sql is compiled; any text after it is ignored.
    if (sqlite3_prepare_v2(db, text.constData(), int(text.size()), &statement, nullptr) != SQLITE_OK) {
        *error = QString::fromUtf8(sqlite3_errmsg(db));
        return false;
    }
    // Finalizes the statement on every return below, including the one taken when rowRead stops
    // the reading.
    auto finish = qScopeGuard([statement] { sqlite3_finalize(statement); });
    // The statement's parameter count must equal the number given before anything is bound; a
    // mismatch and a failed bind both produce the same count message.
    if (sqlite3_bind_parameter_count(statement) != parameters.size() || !bindSqlite(statement, parameters)) {
        *error = strings::text(QStringLiteral("dataParameterCount"))
                     .arg(QString::number(sqlite3_bind_parameter_count(statement)), QString::number(parameters.size()));
        return false;
    }
    const int columns = sqlite3_column_count(statement);
    FieldDefs fields;
    for (int c = 0; c < columns; ++c) {
        FieldDef field;
        field.name = QString::fromUtf8(sqlite3_column_name(statement, c));
        // SQLite reports a declared type only for a column taken straight from a table; an
        // expression column gets null and so Variant.
        field.type = typeFromDeclaration(sqlite3_column_decltype(statement, c), &field.size);
        fields << field;
    }
    if (reader.fieldsRead)
        reader.fieldsRead(fields);
    PackedRowWriter writer;
    int rc;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        // One writer serves every row: clear() empties it before the row's columns are added.
        writer.clear();
        for (int c = 0; c < columns; ++c) {
            switch (sqlite3_column_type(statement, c)) {
            case SQLITE_INTEGER:
                writer.addInteger(sqlite3_column_int64(statement, c));
                break;
            case SQLITE_FLOAT:
                writer.addFloat(sqlite3_column_double(statement, c));
                break;
            case SQLITE_TEXT: {
                // A text becomes a marker only when its column is flagged and it is longer than
                // readOnDemandThreshold bytes: in a flagged column a 300-byte text stays in the
                // database, while a 256-byte one is kept. Columns past the end of readOnDemand
                // count as unflagged.
                if (c < readOnDemand.size() && readOnDemand.testBit(c)
                    && sqlite3_column_bytes(statement, c) > readOnDemandThreshold) {
                    writer.addReadOnDemand();
                    break;
                }
                // sqlite3_column_bytes is asked after sqlite3_column_text, so it counts the bytes
                // of the UTF-8 text. That pointer stays valid only until the next step, and the
                // row reaches rowRead before that step.
                const auto *utf8 = reinterpret_cast<const char *>(sqlite3_column_text(statement, c));
                writer.addBorrowedText(utf8, sqlite3_column_bytes(statement, c));
                break;
            }
            case SQLITE_BLOB: {
                const auto *bytes = static_cast<const char *>(sqlite3_column_blob(statement, c));
                writer.addBorrowedBlob(bytes, sqlite3_column_bytes(statement, c));
                break;
            }
            // SQLITE_NULL falls here.
            default:
                writer.addNull();
                break;
            }
        }
        // Stopping by the callback returns false and leaves error as it was.
        if (!reader.rowRead(writer.row()))
            return false;
    }
    // Anything but SQLITE_DONE is an engine error partway through, and rows before it were already
    // delivered.
    if (rc != SQLITE_DONE) {
        *error = QString::fromUtf8(sqlite3_errmsg(db));
        return false;
    }
    return true;
}

// Keeps the same contract through QSqlQuery. Forward-only lets the driver drop rows already
// passed, and the fields come from the record after exec.
bool readGeneric(Connection &connection, const QString &sql, const QVariantList &parameters, const ResultReader &reader,
                 QString *error, const QBitArray &readOnDemand)
{
    if (!connection.isOpen()) { // the server went away and has not come back yet
        *error = connection.errorText({});
        return false;
    }
    QSqlQuery query(connection.database());
    query.setForwardOnly(true);
    if (!query.prepare(sql)) {
        *error = connection.errorText(query.lastError());
        return false;
    }
    for (const QVariant &value : parameters)
        query.addBindValue(toStorage(value));
    if (!query.exec()) {
        *error = connection.errorText(query.lastError());
        return false;
    }
    const QSqlRecord record = query.record();
    FieldDefs fields;
    for (int c = 0; c < record.count(); ++c) {
        const QSqlField column = record.field(c);
        FieldDef field;
        field.name = column.name();
        field.type = typeFromMetaType(column.metaType().id());
        // A string column with a reported length becomes Text of that size; without one it stays
        // Memo.
        if (field.type == FieldType::Memo && column.length() > 0) {
            field.type = FieldType::Text;
            field.size = column.length();
        }
        fields << field;
    }
    if (reader.fieldsRead)
        reader.fieldsRead(fields);
    PackedRowWriter writer;
    while (query.next()) {
        writer.clear();
        for (int c = 0; c < record.count(); ++c) {
            const QVariant value = query.value(c);
            // A character counts at least one byte: a text of more characters is longer in bytes.
            if (c < readOnDemand.size() && readOnDemand.testBit(c) && value.typeId() == QMetaType::QString
                && value.toString().size() > readOnDemandThreshold)
                writer.addReadOnDemand();
            else
                writer.addVariant(value);
        }
        if (!reader.rowRead(writer.row()))
            return false;
    }
    // next() also returns false on a failed fetch, so lastError tells that apart from the end of
    // the rows.
    if (query.lastError().isValid()) {
        *error = connection.errorText(query.lastError());
        return false;
    }
    return true;
}

} // namespace

// A null of any type becomes an invalid QVariant, and a date is taken at the start of its day and
// stored like a date/time. Every other value passes through unchanged.
QVariant toStorage(const QVariant &value)
{
    if (value.isNull())
        return QVariant();
    if (value.typeId() == QMetaType::QDateTime)
        return dateTimeToStorage(value.toDateTime());
    if (value.typeId() == QMetaType::QDate)
        return dateTimeToStorage(value.toDate().startOfDay());
    return value;
}

bool readResult(Connection &connection, const QString &sql, const QVariantList &parameters, const ResultReader &reader,
                QString *error, const QBitArray &readOnDemand)
{
    // A connection with a SQLite handle is read through the C interface; any other goes through
    // Qt's driver.
    if (sqlite3 *db = connection.sqliteHandle())
        return readSqlite(db, sql, parameters, reader, error, readOnDemand);
    return readGeneric(connection, sql, parameters, reader, error, readOnDemand);
}

bool loadResult(Connection &connection, const QString &sql, const QVariantList &parameters, LoadedResult &result,
                QString *error, const QBitArray &readOnDemand)
{
    // Emptied first, so after a failure result holds only what was read before it.
    result = {};
    const ResultReader reader{[&result](const FieldDefs &fields) { result.fields = fields; },
                              [&result](const QByteArray &row) {
                                  // Keeps each row in the order it came and never stops the
                                  // reading.
                                  result.rows.append(row);
                                  return true;
                              }};
    return readResult(connection, sql, parameters, reader, error, readOnDemand);
}

} // namespace quorv::data
