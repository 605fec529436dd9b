/*
 * Classifies a database's schema, refuses databases that cannot be used, and migrates a Quorv
 * database to the current version. inspectSchema sorts a database into a kind by its tables and
 * the version table's value. refusalOf turns that state into a message, or nothing. ensureSchema
 * runs every migration step above the stored version inside one transaction, writing the version
 * after each step. mayWriteSchemaInto, mayReadAsIs and openMeetingDatabase combine these checks
 * for the different ways a database is opened.
 */
#include "schemaversion.h"

#include <QFileInfo>

#include "meetingschema.h"

#include "i18n/programtexts.h"

#include <functional>

namespace quorv::db {

namespace {

using data::Connection;

// ensureSchema runs apply and then stores version in the version table.
struct MigrationStep
{
    int version; // the version the database has after the step
    std::function<bool(Connection &)> apply;
};

// Stops at the first failing statement. It writes VERSION 0, and ensureSchema's update right after
// this step sets it to 1.
bool createVersionOne(Connection &connection)
{
    for (const QString &statement : createStatements(connection.engine()))
        if (!connection.exec(statement))
            return false;
    return connection.exec(QStringLiteral("CREATE TABLE %1 (VERSION integer NOT NULL)").arg(QLatin1String(schemaVersionTable)))
           && connection.exec(QStringLiteral("INSERT INTO %1 (VERSION) VALUES (0)").arg(QLatin1String(schemaVersionTable)));
}

bool addChangeNotifications(Connection &connection)
{
    for (const QString &statement : changeNotificationStatements(connection.engine()))
        if (!connection.exec(statement))
            return false;
    return true;
}

bool addMeetingUids(Connection &connection)
{
    for (const QString &statement : meetingUidStatements(connection.engine()))
        if (!connection.exec(statement))
            return false;
    return true;
}

// Later changes of the schema add a step here; a step never changes what an earlier one made
// other than by moving it forward.
const QList<MigrationStep> &migrationSteps()
{
    // ensureSchema runs the steps in list order and skips those at or below the stored version, so
    // the list must stay in ascending version order.
    static const QList<MigrationStep> steps = {
        {1, createVersionOne},
        {2, addChangeNotifications}, // nothing to do on SQLite
        {meetingUidSchemaVersion, addMeetingUids},
    };
    return steps;
}

// Case-insensitive, so a table the engine reports in another case, such as quorv_schema, still
// matches.
bool containsTable(const QStringList &tables, const QString &name)
{
    return tables.contains(name, Qt::CaseInsensitive);
}

QString shown(const Connection &connection)
{
    return connection.target().displayName();
}

// Why a database in this state can be neither used nor brought up to date, or nothing.
QString refusalOf(const SchemaState &state, const Connection &connection)
{
    switch (state.kind) {
    case SchemaState::Kind::Unreadable:
        // Unreadable carries the engine's or the version check's error text.
        return i18n::text(QStringLiteral("dbCannotReadSchema")).arg(shown(connection), state.error);
    case SchemaState::Kind::Foreign:
        return i18n::text(QStringLiteral("dbForeignDatabase"))
            .arg(shown(connection), state.foreignTables.join(QLatin1String(", ")));
    case SchemaState::Kind::Quorv:
        // A version above currentSchemaVersion is refused; Quorv at or below it and Empty give no
        // refusal.
        if (state.version > currentSchemaVersion)
            return i18n::text(QStringLiteral("dbNewerSchema"))
                .arg(shown(connection))
                .arg(state.version)
                .arg(currentSchemaVersion);
        return {};
    case SchemaState::Kind::Empty:
        return {};
    }
    return {};
}

} // namespace

SchemaState inspectSchema(Connection &connection)
{
    SchemaState state;
    const QStringList tables = connection.tables();
    // The checks run in order: no tables at all is Empty, then no version table is Foreign, then
    // the version value is checked.
    if (tables.isEmpty()) {
        state.kind = SchemaState::Kind::Empty;
        return state;
    }
    if (!containsTable(tables, QLatin1String(schemaVersionTable))) {
        state.kind = SchemaState::Kind::Foreign;
        state.foreignTables = tables;
        return state;
    }
    const QVariant version = connection.scalar(QStringLiteral("SELECT VERSION FROM %1").arg(QLatin1String(schemaVersionTable)));
    // An invalid result with no error from the connection gets the missing-version text. The kind
    // is not set on this path.
    if (!version.isValid()) {
        state.error = connection.lastError().isEmpty() ? i18n::text(QStringLiteral("dbSchemaVersionMissing"))
                                                       : connection.lastError();
        return state;
    }
    // A version 0 or one that is no number was never written by Quorv: taking it for 0 would run
    // every step and fail on the tables that are there. Such a database is refused everywhere,
    // and db check says the same.
    bool isNumber = false;
    // The value is trimmed before parsing: " 2 " reads as 2, while "abc" fails the number test and
    // "0" fails the range test.
    state.version = version.toString().trimmed().toInt(&isNumber);
    if (!isNumber || state.version < 1) {
        // Only the first 40 characters of the stored value are quoted in the message.
        state.error = i18n::text(QStringLiteral("dbSchemaVersionInvalid")).arg(version.toString().left(40)).arg(currentSchemaVersion);
        state.version = 0;
        return state;
    }
    state.kind = SchemaState::Kind::Quorv;
    // Tables other than the version table and the stored tables are listed, but refusalOf refuses
    // only the Foreign kind, so extra tables do not refuse a Quorv database.
    for (const QString &table : tables) {
        bool ours = table.compare(QLatin1String(schemaVersionTable), Qt::CaseInsensitive) == 0;
        for (const TableDef &def : storedTables())
            ours = ours || table.compare(def.name, Qt::CaseInsensitive) == 0;
        if (!ours)
            state.foreignTables << table;
    }
    return state;
}

bool ensureSchema(Connection &connection, QString *error)
{
    const SchemaState state = inspectSchema(connection);
    if (const QString refusal = refusalOf(state, connection); !refusal.isEmpty()) {
        *error = refusal;
        return false;
    }
    // A database already at the current version returns before any transaction is started.
    if (state.kind == SchemaState::Kind::Quorv && state.version == currentSchemaVersion)
        return true;

    data::Transaction transaction(connection);
    if (!transaction.isActive()) {
        *error = i18n::text(QStringLiteral("dbCannotChange")).arg(shown(connection), connection.lastError());
        return false;
    }
    for (const MigrationStep &step : migrationSteps()) {
        if (step.version <= state.version)
            continue;
        // The version is written after each step inside the same transaction. For example, a
        // version 1 database runs step 2 and then the UID step, and commits only after both
        // succeed.
        if (!step.apply(connection)
            || !connection.exec(QStringLiteral("UPDATE %1 SET VERSION = ?").arg(QLatin1String(schemaVersionTable)),
                                {step.version})) {
            *error = i18n::text(QStringLiteral("dbCannotUpgrade"))
                         .arg(shown(connection))
                         .arg(step.version)
                         .arg(connection.lastError());
            return false;
        }
    }
    if (!transaction.commit()) {
        *error = i18n::text(QStringLiteral("dbCannotChange")).arg(shown(connection), connection.lastError());
        return false;
    }
    return true;
}

// Success without checking leaves error untouched.
bool mayWriteSchemaInto(const data::ConnectionTarget &target, QString *error)
{
    // Only an SQLite file is changed by opening it (its journal mode); a PostgreSQL database is
    // checked by ensureSchema before anything is written, without a second connection at start.
    if (target.engine != data::Engine::Sqlite || !QFileInfo::exists(target.filePath))
        return true;
    // The schema is inspected through a separate read-only connection, so that inspecting the file
    // does not change it.
    Connection reader;
    if (!reader.open(target, Connection::OpenMode::ReadOnly)) {
        *error = reader.lastError();
        return false;
    }
    *error = refusalOf(inspectSchema(reader), reader);
    return error->isEmpty();
}

bool mayReadAsIs(const SchemaState &state, const Connection &connection, QString *error)
{
    *error = refusalOf(state, connection);
    // On top of refusalOf, an older Quorv version is refused for reading as it is.
    if (error->isEmpty() && state.kind == SchemaState::Kind::Quorv && state.version < currentSchemaVersion)
        *error = i18n::text(QStringLiteral("dbOlderSchemaReadOnly"))
                     .arg(shown(connection))
                     .arg(state.version)
                     .arg(currentSchemaVersion);
    return error->isEmpty();
}

bool openMeetingDatabase(Connection &connection, const data::ConnectionTarget &target, Connection::OpenMode mode,
                         QString *error)
{
    // A read-only open skips the SQLite pre-check but still goes through ensureSchema.
    if (mode != Connection::OpenMode::ReadOnly && !mayWriteSchemaInto(target, error))
        return false;
    if (!connection.open(target, mode)) {
        *error = connection.lastError();
        return false;
    }
    if (!ensureSchema(connection, error)) {
        // On a schema failure the connection is closed, so the caller never keeps an open
        // connection whose schema was refused.
        connection.close();
        return false;
    }
    return true;
}

} // namespace quorv::db
