/*
 * Fills the language box, passes each change of its text to the switcher, refreshes the
 * selected-event label and picks the starting language. The constructor must run before
 * chooseAtStartup, which relies on the box having been emptied so that setting its text raises
 * currentTextChanged.
 */
#include "languagecontroller.h"

#include "languageswitcher.h"
#include "messagecatalogue.h"
#include "startuplanguage.h"

#include <QComboBox>
#include <QLabel>

namespace quorv::i18n {

LanguageController::LanguageController(const LanguageContext &context, LanguageSwitcher &switcher,
                                       MessageCatalogue &catalogue, QObject *parent)
    : QObject(parent), m_context(context), m_switcher(switcher), m_catalogue(catalogue)
{
    QComboBox *box = m_context.cbLang;
    // Editable with no insertion: typed text becomes the current text without adding an item, and
    // cbLangChange receives it as typed.
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->addItems(boxItems());
    // Empty until the start-up choice puts a language in, so that choice always raises a change.
    box->setCurrentIndex(-1);
    box->setEditText(QString());
    connect(box, &QComboBox::currentTextChanged, this, &LanguageController::cbLangChange);
}

QStringList LanguageController::boxItems()
{
    return {QStringLiteral("RU"), QStringLiteral("DE"), QStringLiteral("EN"), QStringLiteral("FR")};
}

QString LanguageController::currentText() const
{
    return m_context.cbLang->currentText();
}

void LanguageController::cbLangChange()
{
    m_switcher.setLanguage(m_context.cbLang->currentText());
    if (m_context.lbSelectedEvent)
        m_context.lbSelectedEvent->setText(m_catalogue.text(QStringLiteral("labelSelectedTask")));
}

void LanguageController::chooseAtStartup(const QVariant &stored, int systemLanguageId)
{
    QComboBox *box = m_context.cbLang;
    // Each setCurrentText that changes the text also fires cbLangChange through the connection
    // made in the constructor, so the switcher can be called more than once here.
    if (stored.typeId() == QMetaType::QString)
        box->setCurrentText(stored.toString());

    const StartupLanguage choice = chooseStartupLanguage(stored, systemLanguageId);
    m_langCode = choice.langCode;
    box->setCurrentText(choice.code);
    // French writes only the texts it has: English underneath keeps the rest from staying empty.
    if (choice.code == QLatin1String("FR"))
        m_switcher.SetEN();
    // Also called directly, because setCurrentText fires nothing when the box already shows the
    // chosen code; after SetEN for French, this call puts French back on top.
    m_switcher.setLanguage(choice.code);
    if (m_context.lbSelectedEvent)
        m_context.lbSelectedEvent->setText(m_catalogue.text(QStringLiteral("labelSelectedTask")));
}

} // namespace quorv::i18n
