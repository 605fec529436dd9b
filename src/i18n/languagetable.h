#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

namespace quorv::i18n {

// Texts per language as the compiled-in tables hold them: a line per entry, the entry's name and
// one text per column, separated by tabs; lines starting with "#" are comments. A text of a single
// "-" means the language has none (the previous language's text stays); "\n" is a line break.
// entry -> language code -> text; a language without a text has no key.
using LanguageTable = QHash<QString, QHash<QString, QString>>;

// columns names the language code of each text column, in the file's order. An empty table when
// the resource cannot be read.
LanguageTable readLanguageTable(const QString &resource, const QStringList &columns);

} // namespace quorv::i18n
