#include "messagecatalogue.h"

#include <QFile>

namespace quorv::i18n {

namespace {

// entry → one text per language, in the order of languages(); a null text where a language lacks it.
using Table = QHash<QString, QStringList>;

const Table &table()
{
    static const Table texts = [] {
        Table result;
        QFile file(QStringLiteral(":/quorv/i18n/messages.tsv"));
        if (!file.open(QIODevice::ReadOnly))
            qFatal("The message catalogue is missing from the program's resources");
        const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
        for (const QString &line : lines) {
            if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
                continue;
            QStringList fields = line.split(QLatin1Char('\t'));
            const QString entry = fields.takeFirst();
            // The file's columns are EN, RU, DE, FR.
            const QStringList order = {QStringLiteral("EN"), QStringLiteral("RU"), QStringLiteral("DE"), QStringLiteral("FR")};
            QStringList perLanguage;
            for (const QString &code : MessageCatalogue::languages()) {
                const QString text = fields.value(order.indexOf(code));
                perLanguage << (text == QLatin1String("-") ? QString() : text);
            }
            result.insert(entry, perLanguage);
        }
        return result;
    }();
    return texts;
}

} // namespace

const QStringList &MessageCatalogue::languages()
{
    static const QStringList codes = {QStringLiteral("RU"), QStringLiteral("EN"), QStringLiteral("DE"), QStringLiteral("FR")};
    return codes;
}

MessageCatalogue &MessageCatalogue::current()
{
    static MessageCatalogue catalogue;
    return catalogue;
}

bool MessageCatalogue::apply(const QString &code)
{
    const qsizetype column = languages().indexOf(code);
    if (column < 0)
        return false;
    for (auto it = table().cbegin(); it != table().cend(); ++it)
        if (!it.value().at(column).isNull())
            m_texts.insert(it.key(), it.value().at(column));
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
    const qsizetype column = languages().indexOf(code);
    return column < 0 ? QString() : table().value(entry).value(column);
}

} // namespace quorv::i18n
