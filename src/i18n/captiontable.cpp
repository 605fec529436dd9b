/*
 * Turns the caption table, read once from a resource, into a sorted list of element, property and
 * text for one language code.
 */
#include "captiontable.h"

#include "languagetable.h"

#include <algorithm>
#include <tuple>

namespace quorv::i18n {

namespace {

// Keyed "element.Property": the reader keys a line by its first field.
const LanguageTable &captions()
{
    // Read on first use and kept for the program's life; a function-local static is initialised
    // only once.
    static const LanguageTable table =
        readLanguageTable(QStringLiteral(":/quorv/i18n/captions.tsv"),
                          {QStringLiteral("EN"), QStringLiteral("RU"), QStringLiteral("DE"), QStringLiteral("FR")});
    return table;
}

} // namespace

QList<Caption> captionsOf(const QString &code)
{
    QList<Caption> result;
    for (auto entry = captions().cbegin(); entry != captions().cend(); ++entry) {
        const auto text = entry.value().constFind(code);
        const qsizetype dot = entry.key().lastIndexOf(QLatin1Char('.'));
        // Skips keys the language lacks and keys with no dot or a leading one; splitting at the
        // last dot makes "a.b.Caption" element "a.b", property "Caption".
        if (text == entry.value().cend() || dot <= 0)
            continue;
        result.append({entry.key().left(dot), entry.key().mid(dot + 1), *text});
    }
    std::sort(result.begin(), result.end(), [](const Caption &a, const Caption &b) {
        return std::tie(a.element, a.property) < std::tie(b.element, b.property);
    });
    return result;
}

} // namespace quorv::i18n
