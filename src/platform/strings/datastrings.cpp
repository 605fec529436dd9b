/*
 * Holds the English defaults of the database layer's messages in one table of identity and text
 * pairs. registerDataStrings hands that whole table to registerDefaults, and dataIdentities builds
 * its list from the same table. An entry added there is therefore both registered and listed, in
 * table order.
 */
#include "datastrings.h"

#include "stringsstore.h"

namespace quorv::strings {

namespace {

// Each %1, %2 and %3 marks a numbered place for a value given where the message is shown. The
// lower-case entries without a final stop, such as dataNotNumber, read as reasons that fit the %3
// of dataValueRefused: the value abc in a field Qty gives "The value "abc" cannot be stored in the
// field Qty: it is not a number." dataTextTooLong carries its own %1, the character limit.
// Adjacent literals, as in dataRowChangedByOther, join into one text, so each first piece ends in
// a space.
constexpr DefaultText dataDefaults[] = {
    // Opening a database
    {"dataNoTarget", "No database was given."},
    {"dataTargetNotUnderstood", "\"%1\" is neither a file path nor a postgresql:// URL."},
    {"dataBadUrl", "The database URL is not valid: %1"},
    {"dataUrlWithoutDatabase", "The database URL \"%1\" names no database (postgresql://host/dbname)."},
    {"dataFileMissing", "The database file \"%1\" does not exist."},
    {"dataFolderNotCreated", "Cannot create the folder \"%1\" for the database."},
    {"dataPathIsFolder", "\"%1\" is a folder, not a database file."},
    {"dataNotSqliteFile", "Cannot open the database \"%1\": it is not an SQLite database."},
    {"dataFileUnreadable", "Cannot open the database \"%1\": %2."},
    {"dataFileReadOnly", "The database file \"%1\" is read-only; Quorv needs to write to it."},
    {"dataFolderReadOnly", "The folder of the database file \"%1\" is not writable."},
    {"dataCannotOpenFile", "Cannot open the database \"%1\": %2"},
    {"dataNoWalMode", "Cannot open the database \"%1\": the file cannot be switched to WAL mode"},
    {"dataNoPostgreSqlDriver", "Cannot connect to %1: the PostgreSQL driver of Qt (QPSQL) is not installed."},
    {"dataCannotConnect", "Cannot connect to the PostgreSQL database %1: %2"},
    {"dataCannotUseServer", "Cannot use the PostgreSQL database %1: %2"},
    {"dataServerNotAnswering", "The PostgreSQL server of %1 stopped answering: no reply for %2 s, and it accepts no new connection either. Quorv closed the connection; what the server did not confirm was not stored."},
    {"dataNotRegularFile", "\"%1\" is not a database file but a pipe, a device or another special file: Quorv opens only ordinary files."},
    {"dataOutputIsDatabase", "\"%1\" is the open database %2 or one of its files: nothing was written over it. Choose another file."},
    {"dataMayOnlyRead", "You may only read the database %1: the server refused to store the change."},
    {"dataServerUnreachable", "The PostgreSQL server of %1 cannot be reached (%2); nothing was stored."},
    {"dataNoTransaction", "No transaction is open."},
    // Reading
    {"dataNotConnected", "The query cannot be opened: the database is not connected."},
    {"dataQueryFailed", "The query failed: %1\n%2"},
    {"dataParameterCount", "The query expects %1 parameters, %2 were given."},
    {"dataColumnCount", "The query returned %1 columns where %2 are declared: %3"},
    {"dataColumnName", "The query returned the column %1 where %2 is declared: %3"},
    {"dataQueryNotOpen", "The query is not open."},
    {"dataQueryHasNoKey", "The rows of this query cannot be read again by their key: %1"},
    {"dataCannotRereadRow", "Cannot read the row %1 again: %2"},
    // Values
    {"dataNoSuchField", "The query has no field %1."},
    {"dataNoFieldNumber", "The query has no field number %1."},
    {"dataFieldReadOnly", "The field %1 cannot be changed."},
    {"dataValueRefused", "The value \"%1\" cannot be stored in the field %2: %3."},
    {"dataNotWholeNumber", "it is not a whole number"},
    {"dataOutOfRange32", "it is out of the range of a 32-bit number"},
    {"dataNotNumber", "it is not a number"},
    {"dataTextTooLong", "it is longer than %1 characters"},
    {"dataNotDateTime", "it is not a date and time"},
    // Writing
    {"dataQueryReadOnly", "The query cannot be changed: %1"},
    {"dataNoRowToEdit", "There is no row to edit."},
    {"dataNoRowToDelete", "There is no row to delete."},
    {"dataCannotSaveRow", "Cannot save the row of table %1: %2"},
    {"dataRowRefersToMissing", "Cannot save the row of table %1: it refers to a row that does not exist (%2)."},
    {"dataRowChangedByOther", "The row %1 was changed by another user after it was read. Your changes are kept "
                              "and not saved; cancel them to see the stored row."},
    {"dataRowDeletedByOther", "The row %1 was deleted by another user after it was read. Your changes are kept "
                              "and not saved; cancel them to remove the row from the list."},
    {"dataCannotDeleteRow", "Cannot delete the row %1: %2"},
    {"dataRowGone", "The row %1 is no longer in the database: another user deleted it."},
};

} // namespace

// The store receives the whole table at once; nothing here filters or reorders its entries.
void registerDataStrings(StringsStore &store)
{
    registerDefaults(store, dataDefaults);
}

// Built from the same table as the registration, so the identities listed match the defaults
// registered, entry for entry.
QStringList dataIdentities()
{
    return identitiesOf(dataDefaults);
}

} // namespace quorv::strings
