/*
 * Copies a whole meeting database from one connection to another, with either engine on either
 * side. copyDatabase requires the source to be at the current schema and opens one transaction on
 * the target. Inside it, prepareTarget accepts a target at the current schema whose meeting tables
 * are empty, or gives an empty database the schema. Tables are then copied parent first by
 * copyTable. After each table whose first column is a counter, counterHighWater reads the highest
 * key the source ever issued and setCounterHighWater sets the target's counter to it. Any failure
 * returns false with a message and leaves the outer transaction uncommitted.
 */
#include "databasecopy.h"

#include "i18n/programtexts.h"
#include "meetingschema.h"
#include "platform/data/resultloader.h"
#include "schemaversion.h"

#include <QSqlError>
#include <QSqlQuery>

namespace quorv::db {

namespace {

using data::Connection;
using data::Engine;

// The highest key a table has ever handed out, deleted rows included.
qint64 counterHighWater(Connection &connection, const TableDef &table)
{
    // Starts from the largest key still present; max over an empty table is null and reads as 0.
    qint64 highest = connection.scalar(QStringLiteral("SELECT max(%1) FROM %2").arg(table.key(), table.name)).toLongLong();
    if (connection.engine() == Engine::Sqlite) {
        // With AUTOINCREMENT, SQLite keeps the largest key it has issued in sqlite_sequence, which
        // can exceed max() after deletions. A missing row reads as 0, so max() decides.
        const QVariant seq = connection.scalar(QStringLiteral("SELECT seq FROM sqlite_sequence WHERE name = ?"), {table.name});
        return std::max(highest, seq.toLongLong());
    }
    // PostgreSQL names the sequence behind a serial column. Names are lower-cased because unquoted
    // names are folded, and an empty result (no sequence) leaves max() as the answer.
    const QString sequence = connection.scalar(QStringLiteral("SELECT pg_get_serial_sequence(?, ?)"),
                                               {table.name.toLower(), table.key().toLower()}).toString();
    if (sequence.isEmpty())
        return highest;
    QSqlQuery query(connection.database());
    if (query.exec(QStringLiteral("SELECT last_value, is_called FROM %1").arg(sequence)) && query.next())
        highest = std::max(highest, query.value(0).toLongLong() - (query.value(1).toBool() ? 0 : 1));
    return highest;
}

bool setCounterHighWater(Connection &connection, const TableDef &table, qint64 value)
{
    // Zero or less means no key was ever issued, so there is nothing to carry over.
    if (value <= 0)
        return true;
    if (connection.engine() == Engine::Sqlite) {
        // The UPDATE changes nothing when sqlite_sequence has no row for the table, so a row is
        // inserted only if the lookup still finds none.
        if (!connection.exec(QStringLiteral("UPDATE sqlite_sequence SET seq = ? WHERE name = ?"), {value, table.name}))
            return false;
        if (connection.scalar(QStringLiteral("SELECT seq FROM sqlite_sequence WHERE name = ?"), {table.name}).isValid())
            return true;
        return connection.exec(QStringLiteral("INSERT INTO sqlite_sequence (name, seq) VALUES (?, ?)"), {table.name, value});
    }
    // setval with true marks the value as already issued, so the next key is the value plus one;
    // for example, 300 gives 301.
    return connection.scalar(QStringLiteral("SELECT setval(pg_get_serial_sequence(?, ?), ?, true)"),
                             {table.name.toLower(), table.key().toLower(), value})
        .isValid();
}

// A target that holds a Quorv schema of another version, a foreign schema or an unreadable one is
// refused; only a truly empty database has the schema created.
bool prepareTarget(Connection &target, QString *error)
{
    const SchemaState state = inspectSchema(target);
    if (state.kind == SchemaState::Kind::Quorv && state.version == currentSchemaVersion) {
        for (const TableDef &table : meetingTables()) {
            if (target.scalar(QStringLiteral("SELECT count(*) FROM %1").arg(table.name)).toLongLong() > 0) {
                *error =
                    i18n::text(QStringLiteral("dbCopyTargetHoldsData")).arg(target.target().displayName(), table.name);
                return false;
            }
        }
        return true;
    }
    if (state.kind != SchemaState::Kind::Empty) {
        *error = i18n::text(QStringLiteral("dbCopyTargetNotEmpty")).arg(target.target().displayName());
        return false;
    }
    return ensureSchema(target, error);
}

bool copyTable(Connection &source, Connection &target, const TableDef &table, const CopyProgress &progress,
               QString *error)
{
    // The count is read before copying and only sizes the progress reports.
    const qint64 total = source.scalar(QStringLiteral("SELECT count(*) FROM %1").arg(table.name)).toLongLong();
    QStringList names;
    QStringList marks;
    for (const auto &column : table.columns) {
        names << column.name;
        marks << QStringLiteral("?");
    }
    QSqlQuery reader(source.database());
    reader.setForwardOnly(true);
    // Forward-only lets large tables stream without the reader keeping earlier rows. Rows go out
    // in key order.
    if (!reader.exec(QStringLiteral("SELECT %1 FROM %2 ORDER BY %3").arg(names.join(QLatin1String(", ")), table.name, table.key()))) {
        *error = i18n::text(QStringLiteral("dbCopyCannotReadTable"))
                     .arg(table.name, source.target().displayName(), source.errorText(reader.lastError()));
        return false;
    }
    QSqlQuery writer(target.database());
    // Prepared once and rebound for each row; placeholder c matches reader column c, as both
    // follow table.columns.
    if (!writer.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                            .arg(table.name, names.join(QLatin1String(", ")), marks.join(QLatin1String(", "))))) {
        *error = target.errorText(writer.lastError());
        return false;
    }
    // Declared after the statements so that it is undone before they are freed: PostgreSQL frees
    // nothing inside a failed transaction.
    data::Transaction tableTransaction(target);
    qint64 done = 0;
    if (progress && total > 0) // an empty table is reported once, when it is done
        progress(table.name, 0, total);
    while (reader.next()) {
        for (int c = 0; c < table.columns.size(); ++c)
            writer.bindValue(c, data::toStorage(reader.value(c)));
        if (!writer.exec()) {
            *error = i18n::text(QStringLiteral("dbCopyCannotCopyRow"))
                         .arg(table.key(), reader.value(0).toString(), table.name, target.errorText(writer.lastError()));
            return false;
        }
        // The count only guides the progress: a damaged index can make it say 0 of 300 rows.
        if (progress && ++done % 2000 == 0 && done < total)
            progress(table.name, done, total);
    }
    // next() returns false both at the end and on a read error; lastError tells the two apart.
    if (reader.lastError().isValid()) {
        *error = source.errorText(reader.lastError());
        return false;
    }
    if (progress) // the rows copied, whatever the count said
        progress(table.name, done, done);
    if (!tableTransaction.commit()) {
        *error = target.lastError();
        return false;
    }
    return true;
}

} // namespace

bool copyDatabase(Connection &source, Connection &target, const CopyProgress &progress, QString *error)
{
    // Only a source at exactly the current schema version is copied; an older source is refused
    // rather than upgraded here.
    const SchemaState state = inspectSchema(source);
    if (state.kind != SchemaState::Kind::Quorv || state.version != currentSchemaVersion) {
        *error = i18n::text(QStringLiteral("dbCopySourceNotQuorv"))
                     .arg(source.target().displayName())
                     .arg(currentSchemaVersion);
        return false;
    }
    // The schema of a new target is made in the same transaction: a failed copy leaves it empty.
    data::Transaction transaction(target);
    // Without an active transaction, nothing is touched and the target's error is returned.
    if (!transaction.isActive()) {
        *error = target.lastError();
        return false;
    }
    if (!prepareTarget(target, error))
        return false;
    // Rooms and meetings before the rows that name them.
    const QList<TableDef> order = {meetingTable(QStringLiteral("RESOURCES")), meetingTable(QStringLiteral("MEETING")),
                                   meetingUidTable(), meetingTable(QStringLiteral("PARTICIPANT")),
                                   meetingTable(QStringLiteral("ASSIGNMENT")), meetingTable(QStringLiteral("ATTACHMENT"))};
    for (const TableDef &table : order) {
        if (!copyTable(source, target, table, progress, error))
            return false;
        // Only tables whose first column is a counter carry a high-water mark. It is read from the
        // source after that table's rows are in.
        const bool counted = table.columns.first().type == data::FieldType::Counter;
        if (counted && !setCounterHighWater(target, table, counterHighWater(source, table))) {
            *error = i18n::text(QStringLiteral("dbCopyCannotSetCounter")).arg(table.name, target.lastError());
            return false;
        }
    }
    // Nothing of the copy is kept unless this final commit succeeds.
    if (!transaction.commit()) {
        *error =
            i18n::text(QStringLiteral("dbCopyCannotFinish")).arg(target.target().displayName(), target.lastError());
        return false;
    }
    return true;
}

} // namespace quorv::db
