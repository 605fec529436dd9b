#pragma once

#include <QObject>
#include <QPointer>
#include <QVariant>

class QComboBox;
class QLabel;

namespace quorv::i18n {

class LanguageSwitcher;
class MessageCatalogue;

// The widgets the language controller works on: the language box of the ribbon and the label
// above the selected meeting's subject.
struct LanguageContext
{
    QComboBox *cbLang = nullptr;
    QLabel *lbSelectedEvent = nullptr;
};

// The language box: its list, its change handler and the choice of the language at start.
// The box's text is the current language and the only language state kept; it is saved as typed.
class LanguageController : public QObject
{
    Q_OBJECT

public:
    LanguageController(const LanguageContext &context, LanguageSwitcher &switcher, MessageCatalogue &catalogue,
                       QObject *parent = nullptr);

    // The codes the box offers, in order.
    static QStringList boxItems();

    // The last step of the main window's creation: the stored "Language" value (a ReadRegistryParam
    // result) and the system's interface language decide the language, which is put into effect.
    void chooseAtStartup(const QVariant &stored, int systemLanguageId);
    // The Windows language identifier chosen at start.
    int langCode() const { return m_langCode; }
    QString currentText() const;

public Q_SLOTS:
    // Puts the language the box names into effect; any text sets the selected-event label anew.
    void cbLangChange();

private:
    LanguageContext m_context;
    LanguageSwitcher &m_switcher;
    MessageCatalogue &m_catalogue;
    int m_langCode = 0;
};

} // namespace quorv::i18n
