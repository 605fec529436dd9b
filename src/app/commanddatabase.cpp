/*
 * Turns the command line's database text into a target and opens it, refusing in order an
 * unparsable target, an empty SQLite file, a schema that may not be written, a failed open, a
 * database with no schema, and a schema that cannot be read as it is or brought up to date. Each
 * refusal writes its reason to the call's error stream, and the refusals after a successful open
 * close the connection first.
 */
#include "commanddatabase.h"

#include "commandline.h"
#include "db/schemaversion.h"
#include "i18n/programtexts.h"
#include "platform/data/connection.h"

#include <QDir>
#include <QFileInfo>
#include <QTextStream>

namespace quorv::app {

bool openCommandDatabase(const SubcommandCall &call, data::Connection &connection, DatabaseAccess access,
                         MissingDatabase missing)
{
    QString error;
    const auto target = data::ConnectionTarget::parse(call.database, &error);
    if (!target) {
        call.err << error << Qt::endl;
        return false;
    }
    const QString shown = target->engine == data::Engine::Sqlite ? QDir::toNativeSeparators(target->filePath)
                                                                 : target->displayName();
    const bool sqlite = target->engine == data::Engine::Sqlite;
    const bool reads = access == DatabaseAccess::Reads;
    // A missing file is created only when writing to the default SQLite database with
    // CreateDefault; a path named with --database that does not exist is opened with ExistingOnly
    // and fails.
    const bool create = !reads && sqlite && missing == MissingDatabase::CreateDefault && call.databaseIsDefault
                        && !QFileInfo::exists(target->filePath);
    // An empty file is refused before SQLite writes its header into it.
    if (sqlite && QFileInfo(target->filePath).isFile() && QFileInfo(target->filePath).size() == 0) {
        call.err << i18n::text(QStringLiteral("dbNotQuorvEmpty")).arg(shown, call.database) << Qt::endl;
        return false;
    }
    // Another program's database, or a newer or unreadable one, is refused before it is opened
    // for writing (which would switch an SQLite file to its write-ahead log).
    if (!reads && !db::mayWriteSchemaInto(*target, &error)) {
        call.err << error << Qt::endl;
        return false;
    }
    using Mode = data::Connection::OpenMode;
    const auto mode = reads ? Mode::ReadOnly : create ? Mode::CreateIfMissing : Mode::ExistingOnly;
    if (!connection.open(*target, mode)) {
        call.err << connection.lastError() << Qt::endl;
        return false;
    }
    // A database just created skips inspection and the empty check below, and goes straight to
    // ensureSchema.
    const db::SchemaState state = create ? db::SchemaState{} : db::inspectSchema(connection);
    if (!create && state.kind == db::SchemaState::Kind::Empty) {
        connection.close();
        call.err << i18n::text(QStringLiteral("dbNotQuorvEmpty")).arg(shown, call.database) << Qt::endl;
        return false;
    }
    // Reads only accept the schema as it stands; writes go through ensureSchema.
    if (reads ? !db::mayReadAsIs(state, connection, &error) : !db::ensureSchema(connection, &error)) {
        connection.close();
        call.err << error << Qt::endl;
        return false;
    }
    return true;
}

} // namespace quorv::app
