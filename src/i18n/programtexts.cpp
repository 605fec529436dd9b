/*
 * Supplies the program's subsystem messages from a compiled-in table. English texts become store
 * defaults; apply writes one language's wordings as overrides.
 */
#include "programtexts.h"

#include "languagetable.h"

#include "platform/strings/stringsstore.h"

namespace quorv::i18n {

namespace {

const LanguageTable &programWordings()
{
    // Read once on first use; the columns follow the file's order: EN, RU, DE, FR.
    static const LanguageTable table =
        readLanguageTable(QStringLiteral(":/quorv/i18n/programtexts.tsv"),
                          {QStringLiteral("EN"), QStringLiteral("RU"), QStringLiteral("DE"), QStringLiteral("FR")});
    return table;
}

} // namespace

void registerProgramTexts(strings::StringsStore &store)
{
    for (auto it = programWordings().cbegin(); it != programWordings().cend(); ++it)
        store.registerDefault(it.key(), it.value().value(QStringLiteral("EN")));
}

void applyProgramTexts(strings::StringsStore &store, const QString &code)
{
    for (auto it = programWordings().cbegin(); it != programWordings().cend(); ++it) {
        const auto wording = it.value().constFind(code);
        if (wording != it.value().cend())
            store.setOverride(it.key(), *wording);
    }
}

QStringList programTextIdentities()
{
    QStringList identities = programWordings().keys();
    identities.sort();
    return identities;
}

QString text(const QString &identity)
{
    // The static initializer registers the defaults on the first call only, so later calls just
    // read the store.
    static const bool registered = [] {
        registerProgramTexts(strings::StringsStore::instance());
        return true;
    }();
    Q_UNUSED(registered);
    return strings::StringsStore::instance().text(identity);
}

} // namespace quorv::i18n
