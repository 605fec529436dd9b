/*
 * Turns a QLocale into a Windows language identifier. An exact language and country pair is looked
 * up in a fixed list first. Otherwise the identifier is built from the language's primary number
 * with the main sublanguage bits. The system function applies this to the first interface language
 * of the system locale.
 */
#include "windowslanguage.h"

#include <QHash>

namespace quorv::i18n {

namespace {

struct Sublanguage
{
    // Compared with the locale's language and territory together; both must match.
    QLocale::Language language;
    QLocale::Territory territory;
    // Returned as is on a match.
    int id;
};

// The identifiers of the countries where the program's languages and their neighbours are
// spoken; a country not listed falls back to the language's main identifier below.
constexpr Sublanguage sublanguages[] = {
    {QLocale::English, QLocale::UnitedStates, 1033},   {QLocale::English, QLocale::UnitedKingdom, 2057},
    {QLocale::English, QLocale::Australia, 3081},      {QLocale::English, QLocale::Canada, 4105},
    {QLocale::English, QLocale::NewZealand, 5129},     {QLocale::English, QLocale::Ireland, 6153},
    {QLocale::English, QLocale::SouthAfrica, 7177},    {QLocale::English, QLocale::India, 16393},
    {QLocale::German, QLocale::Germany, 1031},         {QLocale::German, QLocale::Switzerland, 2055},
    {QLocale::German, QLocale::Austria, 3079},         {QLocale::German, QLocale::Luxembourg, 4103},
    {QLocale::German, QLocale::Liechtenstein, 5127},   {QLocale::Russian, QLocale::Russia, 1049},
    {QLocale::Russian, QLocale::Moldova, 2073},        {QLocale::French, QLocale::France, 1036},
    {QLocale::French, QLocale::Belgium, 2060},         {QLocale::French, QLocale::Canada, 3084},
    {QLocale::French, QLocale::Switzerland, 4108},     {QLocale::French, QLocale::Luxembourg, 5132},
};

// Primary language identifiers with the main sublanguage (1) in the upper bits.
int mainIdentifier(QLocale::Language language)
{
    static const QHash<int, int> primary = {
        {QLocale::German, 0x07},     {QLocale::English, 0x09},   {QLocale::Spanish, 0x0A},
        {QLocale::French, 0x0C},     {QLocale::Italian, 0x10},   {QLocale::Japanese, 0x11},
        {QLocale::Dutch, 0x13},      {QLocale::Polish, 0x15},    {QLocale::Portuguese, 0x16},
        {QLocale::Russian, 0x19},    {QLocale::Swedish, 0x1D},   {QLocale::Turkish, 0x1F},
        {QLocale::Ukrainian, 0x22},  {QLocale::Belarusian, 0x23}, {QLocale::Kazakh, 0x3F},
        {QLocale::Chinese, 0x04},    {QLocale::Czech, 0x05},     {QLocale::Finnish, 0x0B},
    };
    // Languages not in the hash give 0, which is returned unchanged.
    const int id = primary.value(language, 0);
    // The sublanguage 1 shifted into bits 10 and up: German 0x07 gives 1024 | 7 = 1031.
    return id == 0 ? 0 : (1 << 10) | id;
}

} // namespace

int windowsLanguageId(const QLocale &locale)
{
    // The C locale names no language, so it is treated as English (United States).
    if (locale.language() == QLocale::C)
        return LanguageId::English;
    for (const Sublanguage &entry : sublanguages) {
        if (entry.language == locale.language() && entry.territory == locale.territory())
            return entry.id;
    }
    // An unlisted country falls back to the language's main identifier; a missing country never
    // matches a listed pair.
    return mainIdentifier(locale.language());
}

int systemInterfaceLanguageId()
{
    const QStringList languages = QLocale::system().uiLanguages();
    // With no interface languages reported, the system locale itself is used.
    return windowsLanguageId(languages.isEmpty() ? QLocale::system() : QLocale(languages.first()));
}

} // namespace quorv::i18n
