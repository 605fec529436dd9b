#pragma once

#include <QList>
#include <QString>
#include <QVariant>

namespace quorv::data {

// The kind of value a field holds; it decides how stored values are read and how written ones are normalised.
enum class FieldType {
    Counter,  // 32-bit key assigned by the database, read-only
    Integer,
    Float,
    Text,     // bounded text; size gives the bound in characters (0 = none)
    Memo,     // text of any length
    DateTime, // local wall-clock time to the second
    Blob,
    Variant,  // an expression whose type the engine does not declare
};

struct FieldDef
{
    QString name;
    FieldType type = FieldType::Variant;
    int size = 0;          // the character bound of Text fields, 0 for none
    bool readOnly = false; // counters, expressions of joins

    static FieldDef counter(const QString &name) { return {name, FieldType::Counter, 0, true}; }
    static FieldDef integer(const QString &name) { return {name, FieldType::Integer, 0, false}; }
    static FieldDef text(const QString &name, int size = 255) { return {name, FieldType::Text, size, false}; }
    static FieldDef memo(const QString &name) { return {name, FieldType::Memo, 0, false}; }
    static FieldDef dateTime(const QString &name) { return {name, FieldType::DateTime, 0, false}; }
    static FieldDef blob(const QString &name) { return {name, FieldType::Blob, 0, false}; }
};

using FieldDefs = QList<FieldDef>;

// The text form in which date/time values are stored and compared: "YYYY-MM-DD HH:MM:SS".
QString dateTimeToStorage(const QDateTime &value);
QDateTime dateTimeFromStorage(const QString &text);

// Brings a value into the form the field stores: whole numbers for integers, seconds-precise local
// date/times, text within its bound. Returns false with a message for a value the field cannot hold.
bool normaliseFieldValue(const FieldDef &field, QVariant &value, QString *error);

} // namespace quorv::data
