#pragma once

#include <QLocale>

namespace quorv::i18n {

// Windows language identifiers, the numbers by which the program's language choice names a
// system language: 1031 German (Germany), 1033 English (United States), 1049 Russian (Russia).
namespace LanguageId {
inline constexpr int German = 1031;
inline constexpr int English = 1033;
inline constexpr int French = 1036;
inline constexpr int Russian = 1049;
} // namespace LanguageId

// The Windows language identifier of a locale: the exact one for the common countries of a
// language (de-AT is 3079, not 1031), the language's main identifier when the country is not
// given or not known, and English (United States) for the "C" locale. 0 for a language Windows
// does not know.
int windowsLanguageId(const QLocale &locale);

// The user's interface language as a Windows identifier: the first of the locale's interface
// languages (LANGUAGE, LC_MESSAGES, LANG on Linux).
int systemInterfaceLanguageId();

} // namespace quorv::i18n
