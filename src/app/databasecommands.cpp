#include "databasecommands.h"

#include "commandline.h"
#include "progressline.h"
#include "db/databasecheck.h"
#include "db/databasecopy.h"
#include "db/schemaversion.h"
#include "platform/data/connection.h"

#include <QTextStream>

namespace quorv::app {

namespace {

using data::Connection;
using data::ConnectionTarget;

std::optional<ConnectionTarget> targetOf(const QString &text, QTextStream &err)
{
    QString error;
    auto target = ConnectionTarget::parse(text, &error);
    if (!target)
        err << error << Qt::endl;
    return target;
}

int initDatabase(const SubcommandCall &call)
{
    const auto target = targetOf(call.database, call.err);
    if (!target)
        return 1;
    Connection connection;
    if (!connection.open(*target, Connection::OpenMode::CreateIfMissing)) {
        call.err << connection.lastError() << Qt::endl;
        return 1;
    }
    const db::SchemaState before = db::inspectSchema(connection);
    QString error;
    if (!db::ensureSchema(connection, &error)) {
        call.err << error << Qt::endl;
        return 1;
    }
    const QString shown = target->displayName();
    if (before.kind == db::SchemaState::Kind::Empty)
        call.out << QStringLiteral("Created the Quorv schema (version %1) in %2.").arg(db::currentSchemaVersion).arg(shown) << Qt::endl;
    else if (before.version < db::currentSchemaVersion)
        call.out << QStringLiteral("Brought %1 from schema version %2 to %3.").arg(shown).arg(before.version).arg(db::currentSchemaVersion) << Qt::endl;
    else
        call.out << QStringLiteral("%1 already holds the Quorv schema (version %2); nothing to do.").arg(shown).arg(before.version) << Qt::endl;
    return 0;
}

int checkDatabase(const SubcommandCall &call)
{
    const auto target = targetOf(call.database, call.err);
    if (!target)
        return 1;
    Connection connection;
    if (!connection.open(*target, Connection::OpenMode::ExistingOnly)) {
        call.err << connection.lastError() << Qt::endl;
        return 1;
    }
    const db::CheckReport report = db::checkDatabase(connection);
    for (const QString &line : report.lines)
        call.out << line << Qt::endl;
    return report.problems.isEmpty() ? 0 : 1;
}

int copyDatabase(const SubcommandCall &call)
{
    if (!call.options.contains(QStringLiteral("--to"))) {
        call.err << QStringLiteral("Usage: quorv db copy --to TARGET (a new SQLite file or an empty PostgreSQL database)") << Qt::endl;
        return 2;
    }
    const auto source = targetOf(call.database, call.err);
    const auto destination = targetOf(call.options.value(QStringLiteral("--to")), call.err);
    if (!source || !destination)
        return 1;
    if (source->toString() == destination->toString()) {
        call.err << QStringLiteral("The source and the target are the same database.") << Qt::endl;
        return 1;
    }
    Connection from;
    if (!from.open(*source, Connection::OpenMode::ExistingOnly)) {
        call.err << from.lastError() << Qt::endl;
        return 1;
    }
    Connection to;
    if (!to.open(*destination, Connection::OpenMode::CreateIfMissing)) {
        call.err << to.lastError() << Qt::endl;
        return 1;
    }
    // Each table keeps one line, in a log too; the rows in between only show on a terminal.
    ProgressLine line(call.err);
    qint64 copied = 0;
    auto progress = [&](const QString &table, qint64 done, qint64 total) {
        if (done == total) {
            copied += done;
            line.keep(QStringLiteral("Copied %1: %2 rows").arg(table).arg(done));
        } else {
            line.show(QStringLiteral("Copying %1: %2 of %3 rows").arg(table).arg(done).arg(total));
        }
    };
    QString error;
    if (!db::copyDatabase(from, to, progress, &error)) {
        call.err << error << Qt::endl;
        return 1;
    }
    call.out << QStringLiteral("Copied %1 rows from %2 to %3.").arg(copied).arg(source->displayName(), destination->displayName())
             << Qt::endl;
    return 0;
}

} // namespace

void addDatabaseCommands(SubcommandRegistry &registry)
{
    registry.add({{QStringLiteral("db"), QStringLiteral("init")},
                  QStringLiteral("db init"),
                  QStringLiteral("create the schema in a new database"),
                  {}, 0, 0, initDatabase});
    registry.add({{QStringLiteral("db"), QStringLiteral("check")},
                  QStringLiteral("db check"),
                  QStringLiteral("print the schema version, an integrity check and the row counts"),
                  {}, 0, 0, checkDatabase});
    registry.add({{QStringLiteral("db"), QStringLiteral("copy")},
                  QStringLiteral("db copy --to TARGET"),
                  QStringLiteral("copy every row into a new, empty database (SQLite or PostgreSQL)"),
                  {QStringLiteral("--to")}, 0, 0, copyDatabase});
}

} // namespace quorv::app
