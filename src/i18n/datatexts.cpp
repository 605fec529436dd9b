#include "datatexts.h"

#include "platform/strings/datastrings.h"
#include "platform/strings/stringsstore.h"

#include <QFile>
#include <QHash>
#include <QStringList>

namespace quorv::i18n {

namespace {

// identity -> wording per language code, read once from the compiled-in table.
using Wordings = QHash<QString, QHash<QString, QString>>;

const Wordings &wordings()
{
    static const Wordings table = [] {
        Wordings read;
        QFile file(QStringLiteral(":/quorv/i18n/datatexts.tsv"));
        if (!file.open(QIODevice::ReadOnly))
            return read;
        const QStringList codes = {QStringLiteral("RU"), QStringLiteral("DE"), QStringLiteral("FR")};
        const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
        for (const QString &line : lines) {
            if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
                continue;
            const QStringList fields = line.split(QLatin1Char('\t'));
            for (int i = 0; i < codes.size() && i + 1 < fields.size(); ++i) {
                if (fields.at(i + 1) != QLatin1String("-"))
                    read[fields.first()][codes.at(i)] =
                        QString(fields.at(i + 1)).replace(QLatin1String("\\n"), QLatin1String("\n"));
            }
        }
        return read;
    }();
    return table;
}

} // namespace

void applyDataTexts(strings::StringsStore &store, const QString &code)
{
    const QStringList identities = strings::dataIdentities();
    for (const QString &identity : identities) {
        if (code == QLatin1String("EN")) {
            store.setOverride(identity, store.defaultText(identity));
            continue;
        }
        const QString wording = wordings().value(identity).value(code);
        if (!wording.isEmpty())
            store.setOverride(identity, wording);
    }
}

} // namespace quorv::i18n
