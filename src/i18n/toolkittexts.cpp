/*
 * Writes the toolkit's data, engine and widget messages for a language into the strings store.
 * English restores every default; the other languages come from a compiled-in table.
 */
#include "toolkittexts.h"

#include "languagetable.h"

#include "platform/strings/datastrings.h"
#include "platform/strings/enginestrings.h"
#include "platform/strings/stringsstore.h"
#include "platform/strings/toolkitstrings.h"

namespace quorv::i18n {

namespace {

const LanguageTable &toolkitWordings()
{
    static const LanguageTable table =
        readLanguageTable(QStringLiteral(":/quorv/i18n/toolkittexts.tsv"),
                          {QStringLiteral("RU"), QStringLiteral("DE"), QStringLiteral("FR")});
    return table;
}

} // namespace

void applyToolkitTexts(strings::StringsStore &store, const QString &code)
{
    const QStringList identities =
        strings::dataIdentities() + strings::engineIdentities() + strings::toolkitIdentities();
    for (const QString &identity : identities) {
        if (code == QLatin1String("EN")) {
            // This writes the default back as an override, undoing whatever an earlier language
            // wrote.
            store.setOverride(identity, store.defaultText(identity));
            continue;
        }
        // An identity the table lacks, or a "-" in its column, leaves the current override.
        const auto wording = toolkitWordings().value(identity).constFind(code);
        if (wording != toolkitWordings().value(identity).cend())
            store.setOverride(identity, *wording);
    }
}

} // namespace quorv::i18n
