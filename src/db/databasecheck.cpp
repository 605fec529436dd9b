/*
 * Builds a report on a meeting database for an administrator, and tells whether the connected
 * account may write to it. checkDatabase names the database and its engine version, classifies the
 * schema with inspectSchema, and runs SQLite's integrity and foreign-key checks on SQLite only.
 * For a recognised schema it then compares each table's columns with the tables of the stored
 * version and counts each table's rows. Findings gather in report.problems, while report.lines
 * holds the readable text, ending with every problem repeated and a verdict. accountMayChange asks
 * PostgreSQL for table privileges and lets every other engine pass.
 */
#include "databasecheck.h"

#include "meetingschema.h"
#include "schemaversion.h"

#include "i18n/programtexts.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace quorv::db {

namespace {

// Gathers findings from SQLite's integrity check, which returns the single row "ok" for a sound
// file, and from its foreign-key check, which returns one row per dangling reference (child table,
// rowid, parent table). A failed integrity run is itself a finding; a failed foreign-key run adds
// nothing.
void checkSqliteIntegrity(data::Connection &connection, CheckReport &report)
{
    QSqlQuery integrity(connection.database());
    QStringList findings;
    if (!integrity.exec(QStringLiteral("PRAGMA integrity_check"))) {
        findings << data::describe(integrity.lastError());
    } else {
        while (integrity.next())
            if (integrity.value(0).toString() != QLatin1String("ok"))
                findings << integrity.value(0).toString();
    }
    QSqlQuery references(connection.database());
    if (references.exec(QStringLiteral("PRAGMA foreign_key_check"))) {
        while (references.next())
            findings << i18n::text(QStringLiteral("dbCheckMissingReference"))
                            .arg(references.value(0).toString(), references.value(1).toString(),
                                 references.value(2).toString());
    }
    // Findings feed both lists: a count with an indented list in lines, and each finding again in
    // problems, so the final verdict counts every one of them.
    if (findings.isEmpty()) {
        report.lines << i18n::text(QStringLiteral("dbCheckIntegrityOk"));
    } else {
        report.lines << i18n::text(QStringLiteral("dbCheckIntegrityProblems")).arg(findings.size());
        for (const QString &finding : findings)
            report.lines << QStringLiteral("  ") + finding;
        report.problems << findings;
    }
}

// The tables a database of that schema version holds: the UID table came with a later version.
QList<TableDef> tablesOfVersion(int version)
{
    return version >= meetingUidSchemaVersion ? storedTables() : meetingTables();
}

void checkColumns(data::Connection &connection, const QList<TableDef> &tables, CheckReport &report)
{
    for (const TableDef &table : tables) {
        // The lower-case name is tried first because PostgreSQL folds unquoted names; the schema's
        // own spelling is the fallback. Columns are matched in either spelling too.
        const QSqlRecord record = connection.database().record(table.name.toLower());
        const QSqlRecord upper = record.isEmpty() ? connection.database().record(table.name) : record;
        QStringList missing;
        for (const auto &column : table.columns)
            if (upper.indexOf(column.name) < 0 && upper.indexOf(column.name.toLower()) < 0)
                missing << column.name;
        // An empty record means the table is absent, which is reported instead of its columns.
        if (upper.isEmpty())
            report.problems << i18n::text(QStringLiteral("dbCheckTableMissing")).arg(table.name);
        else if (!missing.isEmpty())
            report.problems << i18n::text(QStringLiteral("dbCheckTableLacksColumns"))
                                   .arg(table.name, missing.join(QLatin1String(", ")));
    }
}

} // namespace

CheckReport checkDatabase(data::Connection &connection)
{
    CheckReport report;
    // The engine decides both the version query and whether the SQLite-only integrity checks run.
    const bool sqlite = connection.engine() == data::Engine::Sqlite;
    report.lines << i18n::text(QStringLiteral("dbCheckDatabase")).arg(connection.target().displayName());
    const QVariant engineVersion = connection.scalar(sqlite ? QStringLiteral("SELECT sqlite_version()")
                                                            : QStringLiteral("SELECT current_setting('server_version')"));
    report.lines << i18n::text(QStringLiteral("dbCheckEngine"))
                        .arg(sqlite ? QStringLiteral("SQLite") : QStringLiteral("PostgreSQL"),
                             engineVersion.toString());

    // Only a schema recognised as Quorv goes on to the column and row-count checks; an empty,
    // foreign or unreadable one is a problem by itself.
    const SchemaState state = inspectSchema(connection);
    switch (state.kind) {
    case SchemaState::Kind::Empty:
        report.problems << i18n::text(QStringLiteral("dbCheckEmpty"));
        break;
    case SchemaState::Kind::Foreign:
        report.problems
            << i18n::text(QStringLiteral("dbCheckForeign")).arg(state.foreignTables.join(QLatin1String(", ")));
        break;
    case SchemaState::Kind::Unreadable:
        report.problems << i18n::text(QStringLiteral("dbCheckSchemaUnreadable")).arg(state.error);
        break;
    case SchemaState::Kind::Quorv:
        // The version line says whether the stored version equals, exceeds or trails the
        // program's. Only a newer one is also counted as a problem; an older one is only noted.
        report.lines << i18n::text(QStringLiteral("dbCheckSchemaVersion"))
                            .arg(state.version)
                            .arg(state.version == currentSchemaVersion
                                     ? i18n::text(QStringLiteral("dbCheckVersionCurrent"))
                                 : state.version > currentSchemaVersion
                                     ? i18n::text(QStringLiteral("dbCheckVersionNewer")).arg(currentSchemaVersion)
                                     : i18n::text(QStringLiteral("dbCheckVersionOlder")).arg(currentSchemaVersion));
        if (state.version > currentSchemaVersion)
            report.problems << i18n::text(QStringLiteral("dbCheckSchemaTooNew")).arg(state.version);
        // Tables of other programs beside a Quorv schema are listed but are not problems.
        if (!state.foreignTables.isEmpty())
            report.lines
                << i18n::text(QStringLiteral("dbCheckOtherTables")).arg(state.foreignTables.join(QLatin1String(", ")));
        break;
    }

    if (sqlite)
        checkSqliteIntegrity(connection, report);
    if (state.kind == SchemaState::Kind::Quorv) {
        // The table set follows the stored version, so an older database is not blamed for lacking
        // the UID table.
        const QList<TableDef> tables = tablesOfVersion(state.version);
        checkColumns(connection, tables, report);
        for (const TableDef &table : tables) {
            // A count that comes back invalid becomes a problem carrying the connection's error.
            // The table name with its colon is padded to 12 characters, left-aligned by the
            // negative width, so the counts line up.
            const QVariant count = connection.scalar(QStringLiteral("SELECT count(*) FROM %1").arg(table.name));
            if (count.isValid())
                report.lines << i18n::text(QStringLiteral("dbCheckRowCount"))
                                    .arg(table.name + QLatin1Char(':'), -12)
                                    .arg(count.toLongLong());
            else
                report.problems
                    << i18n::text(QStringLiteral("dbCheckCannotCount")).arg(table.name, connection.lastError());
        }
    }
    // Problems are repeated at the end, after every check has run, so the reader finds them
    // together whatever step raised them.
    for (const QString &problem : std::as_const(report.problems))
        report.lines << i18n::text(QStringLiteral("dbCheckProblem")).arg(problem);
    report.lines << (report.problems.isEmpty()
                         ? i18n::text(QStringLiteral("dbCheckResultOk"))
                         : i18n::text(QStringLiteral("dbCheckResultProblems")).arg(report.problems.size()));
    return report;
}

bool accountMayChange(data::Connection &connection)
{
    if (connection.engine() != data::Engine::PostgreSql)
        return true;
    QStringList tables;
    // Builds one-column rows such as ('MEETING'),('ASSIGNMENT'). bool_and over them is true only
    // when the account holds INSERT, UPDATE and DELETE on every stored table.
    for (const TableDef &table : storedTables())
        tables << QStringLiteral("('%1')").arg(table.name);
    const QVariant may = connection.scalar(
        QStringLiteral("SELECT bool_and(has_table_privilege(t, 'INSERT') AND has_table_privilege(t, 'UPDATE') "
                       "AND has_table_privilege(t, 'DELETE')) FROM (VALUES %1) AS tables(t)")
            .arg(tables.join(QLatin1Char(','))));
    // A failed look changes nothing: the writes themselves then say what the server refuses.
    return !may.isValid() || may.toBool();
}

} // namespace quorv::db
