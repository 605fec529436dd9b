#include "databasecommands.h"

#include "commandline.h"
#include "db/databasecheck.h"
#include "db/databasecopy.h"
#include "db/schemaversion.h"
#include "i18n/programtexts.h"
#include "platform/data/connection.h"
#include "progressline.h"

#include <QTextStream>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>

#include <unistd.h>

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
    // The source is only read: not a byte of it changes, whatever it holds.
    Connection from;
    if (!from.open(*source, Connection::OpenMode::ReadOnly)) {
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
    // A new SQLite target is written under a name of its own beside it and takes its name only
    // when complete: a refused, failed or killed copy leaves no target behind. A PostgreSQL
    // target is written in one transaction.
    data::ConnectionTarget writing = *destination;
    const bool renameWhenDone = destination->engine == data::Engine::Sqlite && !QFileInfo::exists(destination->filePath);
    if (renameWhenDone) {
        const QFileInfo final(destination->filePath);
        writing.filePath = final.absoluteDir().filePath(
            QStringLiteral(".%1.copying-%2").arg(final.fileName()).arg(QCoreApplication::applicationPid()));
    }
    const auto removeUnfinished = [&] {
        if (renameWhenDone)
            for (const char *suffix : {"", "-wal", "-shm", "-journal"})
                QFile::remove(writing.filePath + QLatin1String(suffix));
    };
    Connection to;
    if (!to.open(writing, Connection::OpenMode::CreateIfMissing)) {
        call.err << to.lastError() << Qt::endl;
        removeUnfinished();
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
        to.close();
        removeUnfinished();
        return 1;
    }
    if (renameWhenDone) {
        to.close(); // its write-ahead log goes into the file first
        // rename() does not replace a target that appeared meanwhile: link and unlink do not.
        const QByteArray from8 = QFile::encodeName(writing.filePath);
        const QByteArray to8 = QFile::encodeName(destination->filePath);
        if (::link(from8.constData(), to8.constData()) != 0) {
            call.err << i18n::text(QStringLiteral("dbCopyCannotFinish"))
                            .arg(destination->displayName(), QString::fromLocal8Bit(std::strerror(errno)))
                     << Qt::endl;
            removeUnfinished();
            return 1;
        }
        removeUnfinished();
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
