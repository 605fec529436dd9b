/*
 * Parses a tab-separated language table resource into entry, then language code, then text. Blank
 * lines and lines starting with '#' are skipped.
 */
#include "languagetable.h"

#include <QFile>

namespace quorv::i18n {

LanguageTable readLanguageTable(const QString &resource, const QStringList &columns)
{
    LanguageTable table;
    QFile file(resource);
    if (!file.open(QIODevice::ReadOnly))
        return table;
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    for (const QString &line : lines) {
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QStringList fields = line.split(QLatin1Char('\t'));
        // Indexing creates the entry even for a line holding only a name, which leaves an entry
        // with no texts. A repeated name merges, and its later texts overwrite earlier ones.
        QHash<QString, QString> &texts = table[fields.first()];
        // Extra fields are ignored and missing ones add no key. With columns EN,RU,DE, the line
        // "x\tHi\t-" stores only EN "Hi".
        for (int column = 0; column < columns.size() && column + 1 < fields.size(); ++column) {
            const QString &text = fields.at(column + 1);
            if (text != QLatin1String("-"))
                texts.insert(columns.at(column), QString(text).replace(QLatin1String("\\n"), QLatin1String("\n")));
        }
    }
    return table;
}

} // namespace quorv::i18n
