#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace quorv::xls {

// Writes a new OLE2 compound file at path holding one stream, given as consecutive pieces. The
// file appears only when it is complete: it is written under a temporary name in the target's
// folder and renamed into place; on failure nothing is left behind and error says why.
bool writeCompoundFile(const QString &path, const QString &streamName, const QList<QByteArray> &pieces, QString *error);

} // namespace quorv::xls
