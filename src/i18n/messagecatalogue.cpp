/*
 * Keeps the program's message entries in a strings store. The table is read once per process.
 * Construction registers every entry with an empty default, and apply writes one language's texts
 * as overrides. textIn reads the table directly and leaves every store alone.
 */
#include "messagecatalogue.h"

#include "languagetable.h"

#include "platform/strings/stringsstore.h"

namespace quorv::i18n {

namespace {

const LanguageTable &table()
{
    static const LanguageTable texts = [] {
        // Column order must match the resource's: EN, RU, DE, FR.
        LanguageTable read =
            readLanguageTable(QStringLiteral(":/quorv/i18n/messages.tsv"),
                              {QStringLiteral("EN"), QStringLiteral("RU"), QStringLiteral("DE"), QStringLiteral("FR")});
        // An unreadable or empty resource ends the process, because every entry would otherwise be
        // missing.
        if (read.isEmpty())
            qFatal("The message catalogue is missing from the program's resources");
        return read;
    }();
    return texts;
}

// The entries start empty, as nothing shows them before the first language is put into effect.
void registerEntries(strings::StringsStore &store)
{
    for (auto it = table().cbegin(); it != table().cend(); ++it)
        if (!store.isKnown(it.key()))
            store.registerDefault(it.key(), QString());
}

} // namespace

// m_own is declared before m_store, so the owned store exists by the time the reference binds to
// it.
MessageCatalogue::MessageCatalogue() : m_own(std::make_unique<strings::StringsStore>()), m_store(*m_own)
{
    registerEntries(m_store);
}

MessageCatalogue::MessageCatalogue(strings::StringsStore &store) : m_store(store)
{
    registerEntries(m_store);
}

MessageCatalogue::~MessageCatalogue() = default;

const QStringList &MessageCatalogue::languages()
{
    static const QStringList codes = {QStringLiteral("RU"), QStringLiteral("EN"), QStringLiteral("DE"),
                                      QStringLiteral("FR")};
    return codes;
}

MessageCatalogue &MessageCatalogue::current()
{
    // Built on first call on the process's store, then shared for the rest of the run.
    static MessageCatalogue catalogue(strings::StringsStore::instance());
    return catalogue;
}

bool MessageCatalogue::apply(const QString &code)
{
    if (!isLanguage(code))
        return false;
    for (auto it = table().cbegin(); it != table().cend(); ++it) {
        const auto text = it.value().constFind(code);
        if (text != it.value().cend())
            m_store.setOverride(it.key(), *text);
    }
    m_language = code;
    return true;
}

QString MessageCatalogue::text(const QString &entry) const
{
    return m_store.text(entry);
}

QStringList MessageCatalogue::entries() const
{
    QStringList names = table().keys();
    names.sort();
    return names;
}

QString MessageCatalogue::textIn(const QString &code, const QString &entry)
{
    // value() gives an empty hash for an unknown entry and an empty string for a missing language,
    // so either case returns empty.
    return table().value(entry).value(code);
}

} // namespace quorv::i18n
