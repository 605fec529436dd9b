#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

namespace quorv::i18n {

// The program's own texts by entry name ("msgInfo", "textDateNotCompleted", …), in the language
// last put into effect. Entries start empty. A language that lacks an entry (French lacks a few)
// leaves it as the previous language set it, so switching never blanks a text.
class MessageCatalogue
{
public:
    // The codes that name a language: "RU", "EN", "DE", "FR".
    static const QStringList &languages();
    static bool isLanguage(const QString &code) { return languages().contains(code); }

    // The catalogue the running program shows its texts from.
    static MessageCatalogue &current();

    // Writes the language's entries; false (and nothing changed) for a code that names no language.
    bool apply(const QString &code);
    QString language() const { return m_language; }
    QString text(const QString &entry) const { return m_texts.value(entry); }
    QStringList entries() const;

    // The entry's text in one language, without touching any catalogue (for documents made
    // without a window, in the language the caller asks for); empty when the language lacks it.
    static QString textIn(const QString &code, const QString &entry);

private:
    QHash<QString, QString> m_texts;
    QString m_language;
};

} // namespace quorv::i18n
