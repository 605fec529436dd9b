#include "startuplanguage.h"

#include "windowslanguage.h"

namespace quorv::i18n {

StartupLanguage chooseStartupLanguage(const QVariant &stored, int systemLanguageId)
{
    // A failed read is the integer -1, never text: only a stored string can name a language.
    const QString text = stored.typeId() == QMetaType::QString ? stored.toString() : QString();
    if (text == QLatin1String("RU"))
        return {LanguageId::Russian, text};
    if (text == QLatin1String("EN"))
        return {LanguageId::English, text};
    if (text == QLatin1String("DE"))
        return {LanguageId::German, text};
    // A user who chose French gets French again, not the system's language.
    if (text == QLatin1String("FR"))
        return {LanguageId::French, text};

    switch (systemLanguageId) {
    case LanguageId::German:
        return {systemLanguageId, QStringLiteral("DE")};
    case LanguageId::Russian:
        return {systemLanguageId, QStringLiteral("RU")};
    default:
        return {systemLanguageId, QStringLiteral("EN")};
    }
}

} // namespace quorv::i18n
