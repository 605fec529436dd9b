#include "messagecatalogue.h"

#include "languagetable.h"

namespace quorv::i18n {

namespace {

const LanguageTable &table()
{
    static const LanguageTable texts = [] {
        LanguageTable read =
            readLanguageTable(QStringLiteral(":/quorv/i18n/messages.tsv"),
                              {QStringLiteral("EN"), QStringLiteral("RU"), QStringLiteral("DE"), QStringLiteral("FR")});
        if (read.isEmpty())
            qFatal("The message catalogue is missing from the program's resources");
        return read;
    }();
    return texts;
}

} // namespace

const QStringList &MessageCatalogue::languages()
{
    static const QStringList codes = {QStringLiteral("RU"), QStringLiteral("EN"), QStringLiteral("DE"),
                                      QStringLiteral("FR")};
    return codes;
}

MessageCatalogue &MessageCatalogue::current()
{
    static MessageCatalogue catalogue;
    return catalogue;
}

bool MessageCatalogue::apply(const QString &code)
{
    if (!isLanguage(code))
        return false;
    for (auto it = table().cbegin(); it != table().cend(); ++it) {
        const auto text = it.value().constFind(code);
        if (text != it.value().cend())
            m_texts.insert(it.key(), *text);
    }
    m_language = code;
    return true;
}

QStringList MessageCatalogue::entries() const
{
    QStringList names = table().keys();
    names.sort();
    return names;
}

QString MessageCatalogue::textIn(const QString &code, const QString &entry)
{
    return table().value(entry).value(code);
}

} // namespace quorv::i18n
