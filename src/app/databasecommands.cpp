#include "databasecommands.h"

#include "commandline.h"
#include "db/databasecheck.h"
#include "db/databasecopy.h"
#include "db/schemaversion.h"
#include "i18n/programtexts.h"
#include "platform/data/connection.h"
#include "progressline.h"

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
    QString refusal;
    if (!db::mayWriteSchemaInto(*target, &refusal)) { // before anything is written to it
        call.err << refusal << Qt::endl;
        return 1;
    }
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
        call.out << i18n::text(QStringLiteral("dbCreatedSchema")).arg(db::currentSchemaVersion).arg(shown) << Qt::endl;
    else if (before.version < db::currentSchemaVersion)
        call.out << i18n::text(QStringLiteral("dbUpgradedSchema"))
                        .arg(shown)
                        .arg(before.version)
                        .arg(db::currentSchemaVersion)
                 << Qt::endl;
    else
        call.out << i18n::text(QStringLiteral("dbSchemaUpToDate")).arg(shown).arg(before.version) << Qt::endl;
    return 0;
}

int checkDatabase(const SubcommandCall &call)
{
    const auto target = targetOf(call.database, call.err);
    if (!target)
        return 1;
    // A check only reads: not a byte of the database changes, healthy, damaged or foreign.
    Connection connection;
    if (!connection.open(*target, Connection::OpenMode::ReadOnly)) {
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
        call.err << i18n::text(QStringLiteral("dbCopyUsage")) << Qt::endl;
        return 2;
    }
    const auto source = targetOf(call.database, call.err);
    const auto destination = targetOf(call.options.value(QStringLiteral("--to")), call.err);
    if (!source || !destination)
        return 1;
    if (source->toString() == destination->toString()) {
        call.err << i18n::text(QStringLiteral("dbCopySameDatabase")) << Qt::endl;
        return 1;
    }
    Connection from;
    if (!from.open(*source, Connection::OpenMode::ExistingOnly)) {
        call.err << from.lastError() << Qt::endl;
        return 1;
    }
    // The same file by another name (a link, "./", another spelling of the folder) is the same.
    if (destination->engine == data::Engine::Sqlite && !from.ownFileRefusal(destination->filePath).isEmpty()) {
        call.err << i18n::text(QStringLiteral("dbCopySameDatabase")) << Qt::endl;
        return 1;
    }
    // A target that is some other program's database is refused before anything is written to it.
    QString refusal;
    if (!db::mayWriteSchemaInto(*destination, &refusal)) {
        call.err << refusal << Qt::endl;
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
            line.keep(i18n::text(QStringLiteral("dbCopiedTable")).arg(table).arg(done));
        } else {
            line.show(i18n::text(QStringLiteral("dbCopyingTable")).arg(table).arg(done).arg(total));
        }
    };
    QString error;
    if (!db::copyDatabase(from, to, progress, &error)) {
        call.err << error << Qt::endl;
        return 1;
    }
    call.out
        << i18n::text(QStringLiteral("dbCopiedRows")).arg(copied).arg(source->displayName(), destination->displayName())
        << Qt::endl;
    return 0;
}

} // namespace

void addDatabaseCommands(SubcommandRegistry &registry)
{
    registry.add({{QStringLiteral("db"), QStringLiteral("init")},
                  QStringLiteral("db init"),
                  i18n::text(QStringLiteral("dbInitSummary")),
                  {},
                  0,
                  0,
                  initDatabase});
    registry.add({{QStringLiteral("db"), QStringLiteral("check")},
                  QStringLiteral("db check"),
                  i18n::text(QStringLiteral("dbCheckSummary")),
                  {},
                  0,
                  0,
                  checkDatabase});
    registry.add({{QStringLiteral("db"), QStringLiteral("copy")},
                  QStringLiteral("db copy --to TARGET"),
                  i18n::text(QStringLiteral("dbCopySummary")),
                  {QStringLiteral("--to")},
                  0,
                  0,
                  copyDatabase});
}

} // namespace quorv::app
