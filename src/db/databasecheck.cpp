#include "databasecheck.h"

#include "meetingschema.h"
#include "schemaversion.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace quorv::db {

namespace {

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
            findings << QStringLiteral("%1 row %2 refers to a missing %3 row")
                            .arg(references.value(0).toString(), references.value(1).toString(),
                                 references.value(2).toString());
    }
    if (findings.isEmpty()) {
        report.lines << QStringLiteral("Integrity: ok");
    } else {
        report.lines << QStringLiteral("Integrity: %1 problem(s)").arg(findings.size());
        for (const QString &finding : findings)
            report.lines << QStringLiteral("  ") + finding;
        report.problems << findings;
    }
}

void checkColumns(data::Connection &connection, CheckReport &report)
{
    for (const TableDef &table : meetingTables()) {
        const QSqlRecord record = connection.database().record(table.name.toLower());
        const QSqlRecord upper = record.isEmpty() ? connection.database().record(table.name) : record;
        QStringList missing;
        for (const auto &column : table.columns)
            if (upper.indexOf(column.name) < 0 && upper.indexOf(column.name.toLower()) < 0)
                missing << column.name;
        if (upper.isEmpty())
            report.problems << QStringLiteral("The table %1 is missing.").arg(table.name);
        else if (!missing.isEmpty())
            report.problems << QStringLiteral("The table %1 lacks the columns %2.").arg(table.name, missing.join(QLatin1String(", ")));
    }
}

} // namespace

CheckReport checkDatabase(data::Connection &connection)
{
    CheckReport report;
    const bool sqlite = connection.engine() == data::Engine::Sqlite;
    report.lines << QStringLiteral("Database: %1").arg(connection.target().displayName());
    const QVariant engineVersion = connection.scalar(sqlite ? QStringLiteral("SELECT sqlite_version()")
                                                            : QStringLiteral("SHOW server_version"));
    report.lines << QStringLiteral("Engine: %1 %2").arg(sqlite ? QStringLiteral("SQLite") : QStringLiteral("PostgreSQL"),
                                                        engineVersion.toString());

    const SchemaState state = inspectSchema(connection);
    switch (state.kind) {
    case SchemaState::Kind::Empty:
        report.problems << QStringLiteral("The database is empty: it holds no Quorv schema (quorv db init creates it).");
        break;
    case SchemaState::Kind::Foreign:
        report.problems << QStringLiteral("The database is not a Quorv database: it holds other tables (%1).")
                               .arg(state.foreignTables.join(QLatin1String(", ")));
        break;
    case SchemaState::Kind::Unreadable:
        report.problems << QStringLiteral("The schema cannot be read: %1").arg(state.error);
        break;
    case SchemaState::Kind::Quorv:
        report.lines << QStringLiteral("Schema version: %1%2")
                            .arg(state.version)
                            .arg(state.version == currentSchemaVersion ? QStringLiteral(" (current)")
                                 : state.version > currentSchemaVersion
                                     ? QStringLiteral(" (newer than this program, %1)").arg(currentSchemaVersion)
                                     : QStringLiteral(" (older; opening it in Quorv brings it to %1)").arg(currentSchemaVersion));
        if (state.version > currentSchemaVersion)
            report.problems << QStringLiteral("The schema version %1 is newer than this program knows.").arg(state.version);
        if (!state.foreignTables.isEmpty())
            report.lines << QStringLiteral("Other tables: %1").arg(state.foreignTables.join(QLatin1String(", ")));
        break;
    }

    if (sqlite)
        checkSqliteIntegrity(connection, report);
    if (state.kind == SchemaState::Kind::Quorv) {
        checkColumns(connection, report);
        for (const TableDef &table : meetingTables()) {
            const QVariant count = connection.scalar(QStringLiteral("SELECT count(*) FROM %1").arg(table.name));
            if (count.isValid())
                report.lines << QStringLiteral("%1 %2 rows").arg(table.name + QLatin1Char(':'), -12).arg(count.toLongLong());
            else
                report.problems << QStringLiteral("Cannot count the rows of %1: %2").arg(table.name, connection.lastError());
        }
    }
    for (const QString &problem : std::as_const(report.problems))
        report.lines << QStringLiteral("Problem: ") + problem;
    report.lines << (report.problems.isEmpty() ? QStringLiteral("Result: ok")
                                               : QStringLiteral("Result: %1 problem(s)").arg(report.problems.size()));
    return report;
}

} // namespace quorv::db
