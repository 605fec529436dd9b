#pragma once

#include <QString>
#include <QVariant>

namespace quorv::i18n {

// The interface language chosen while the main window is created.
struct StartupLanguage
{
    // The Windows language identifier behind the choice (langCode): the stored language's, or the
    // system's when nothing usable was stored.
    int langCode = 0;
    // The code the language box shows and whose language is put into effect.
    QString code;
};

// The choice from the stored "Language" value (a ReadRegistryParam result: text, or -1 when the
// store could not deliver it) and the system's interface language. A stored "RU", "EN", "DE" or
// "FR" wins; anything else leaves it to the system: German (1031) and Russian (1049) are kept,
// every other system language, other German and Russian countries included, gives English.
StartupLanguage chooseStartupLanguage(const QVariant &stored, int systemLanguageId);

} // namespace quorv::i18n
