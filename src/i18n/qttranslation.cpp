/*
 * Swaps Qt's own translation for the given language code, keeping at most one installed.
 */
#include "qttranslation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include <memory>

namespace quorv::i18n {

void applyQtTranslation(const QString &code)
{
    // Owns the installed translator across calls; reset deletes it after it is removed from the
    // application.
    static std::unique_ptr<QTranslator> installed;
    if (!QCoreApplication::instance())
        return;
    if (installed) {
        QCoreApplication::removeTranslator(installed.get());
        installed.reset();
    }
    // For "EN" or a code that is not two letters, the previous translator has already been removed
    // and none replaces it.
    if (code == QLatin1String("EN") || code.size() != 2)
        return;
    auto translator = std::make_unique<QTranslator>();
    // "DE" loads "qtbase_de" from Qt's translations directory. If loading or installing fails, the
    // temporary translator is destroyed and none is left installed.
    if (translator->load(QStringLiteral("qtbase_") + code.toLower(), QLibraryInfo::path(QLibraryInfo::TranslationsPath))
        && QCoreApplication::installTranslator(translator.get()))
        installed = std::move(translator);
}

} // namespace quorv::i18n
