/*
 * Writes a per-language override for each data-toolkit message identity into a strings store,
 * taking the wordings from a table read once.
 */
#include "datatexts.h"

#include "languagetable.h"

#include "platform/strings/datastrings.h"
#include "platform/strings/stringsstore.h"

namespace quorv::i18n {

namespace {

const LanguageTable &wordings()
{
    static const LanguageTable table =
        readLanguageTable(QStringLiteral(":/quorv/i18n/datatexts.tsv"),
                          {QStringLiteral("RU"), QStringLiteral("DE"), QStringLiteral("FR")});
    return table;
}

} // namespace

void applyDataTexts(strings::StringsStore &store, const QString &code)
{
    const QStringList identities = strings::dataIdentities();
    for (const QString &identity : identities) {
        // The table has no English column, so English sets the store's default text as the
        // override.
        if (code == QLatin1String("EN")) {
            store.setOverride(identity, store.defaultText(identity));
            continue;
        }
        const QString wording = wordings().value(identity).value(code);
        // An empty or missing wording leaves whatever the store already holds for that identity.
        if (!wording.isEmpty())
            store.setOverride(identity, wording);
    }
}

} // namespace quorv::i18n
