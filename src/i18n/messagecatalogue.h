#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <memory>

namespace quorv::strings {
class StringsStore;
}

namespace quorv::i18n {

// The program's own texts by entry name ("msgInfo", "textDateNotCompleted", …), in the language
// last put into effect, kept in the strings store with every other text. Entries start empty. A
// language that lacks an entry (French lacks a few) leaves it as the previous language set it, so
// switching never blanks a text.
class MessageCatalogue
{
public:
    // A catalogue with a store of its own, apart from the running program's texts.
    MessageCatalogue();
    explicit MessageCatalogue(strings::StringsStore &store);
    ~MessageCatalogue();
    MessageCatalogue(const MessageCatalogue &) = delete;
    MessageCatalogue &operator=(const MessageCatalogue &) = delete;

    // The codes that name a language: "RU", "EN", "DE", "FR".
    static const QStringList &languages();
    static bool isLanguage(const QString &code) { return languages().contains(code); }

    // The catalogue the running program shows its texts from, in the process's strings store.
    static MessageCatalogue &current();

    // Writes the language's entries; false (and nothing changed) for a code that names no language.
    bool apply(const QString &code);
    QString language() const { return m_language; }
    QString text(const QString &entry) const;
    QStringList entries() const;

    // The entry's text in one language, without touching any catalogue (for documents made
    // without a window, in the language the caller asks for); empty when the language lacks it.
    static QString textIn(const QString &code, const QString &entry);

private:
    std::unique_ptr<strings::StringsStore> m_own;
    strings::StringsStore &m_store;
    QString m_language;
};

// An entry of the running program's catalogue, in the interface language.
inline QString catalogueText(const char *entry)
{
    return MessageCatalogue::current().text(QString::fromLatin1(entry));
}

} // namespace quorv::i18n
