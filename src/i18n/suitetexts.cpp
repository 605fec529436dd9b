/*
 * Applies the calendar and grid texts of EN, RU or DE from two compiled-in tables. Each table is
 * read once, on its function's first call, and its rows are applied in file order. The calendar
 * function also sets the locale for day and month names.
 */
#include "suitetexts.h"

#include "languagetable.h"

#include "platform/strings/stringsstore.h"

#include <QFile>
#include <QLocale>

namespace quorv::i18n {

namespace {

const QStringList &suiteLanguages()
{
    // Column order of both tables in their files.
    static const QStringList codes = {QStringLiteral("EN"), QStringLiteral("RU"), QStringLiteral("DE")};
    return codes;
}

// A table's rows in the file's order, since a later row for the same identity wins.
struct SuiteTable
{
    QStringList identities;
    LanguageTable texts;
};

SuiteTable readSuiteTable(const QString &resource)
{
    SuiteTable table;
    // The same file is read twice: once for the texts, once for the row order, which the hash does
    // not keep.
    table.texts = readLanguageTable(resource, suiteLanguages());
    QFile file(resource);
    if (file.open(QIODevice::ReadOnly))
        for (const QByteArray &line : file.readAll().split('\n'))
            if (!line.isEmpty() && !line.startsWith('#'))
                table.identities << QString::fromUtf8(line.left(line.indexOf('\t')));
    return table;
}

void applyTable(const SuiteTable &table, strings::StringsStore &store, const QString &code)
{
    if (!suiteLanguages().contains(code))
        return;
    for (const QString &identity : table.identities) {
        // A repeated identity appears twice here but maps to one merged text, so it gets the same
        // override twice.
        const QHash<QString, QString> &texts = table.texts[identity];
        const auto text = texts.constFind(code);
        if (text != texts.cend())
            store.setOverride(identity, *text);
    }
}

} // namespace

void applySchedulerTexts(strings::StringsStore &store, const QString &code)
{
    static const SuiteTable table = readSuiteTable(QStringLiteral(":/quorv/i18n/calendar.tsv"));
    // The check is repeated here so that "FR" or an unknown code does not fall into the English
    // locale branch below.
    if (!suiteLanguages().contains(code))
        return;
    applyTable(table, store, code);
    if (code == QLatin1String("RU"))
        store.setLocale(QLocale(QLocale::Russian, QLocale::Russia));
    else if (code == QLatin1String("DE"))
        store.setLocale(QLocale(QLocale::German, QLocale::Germany));
    else
        store.setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
}

void applyGridTexts(strings::StringsStore &store, const QString &code)
{
    static const SuiteTable table = readSuiteTable(QStringLiteral(":/quorv/i18n/grids.tsv"));
    applyTable(table, store, code);
}

} // namespace quorv::i18n
