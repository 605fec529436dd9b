/*
 * Puts one language code into effect across the interface: the holiday location, the calendar and
 * grid texts, then the application-level texts. setLanguage maps the code to one of four Set
 * procedures. Each procedure ends in MakeAppInterface, which records the code and emits
 * languageChanged only after all writes. The calendar and grid writers default to lambdas on the
 * process's strings store; the caption writer stays empty until set, and an empty writer is
 * skipped.
 */
#include "languageswitcher.h"

#include "toolkittexts.h"
#include "messagecatalogue.h"
#include "programtexts.h"
#include "qttranslation.h"
#include "suitetexts.h"
#include "platform/calendar/holidays.h"
#include "platform/strings/stringsstore.h"

namespace quorv::i18n {

LanguageSwitcher::LanguageSwitcher(MessageCatalogue &catalogue, scheduler::Holidays *holidays, QObject *parent)
    : QObject(parent), m_catalogue(catalogue), m_holidays(holidays),
      m_schedulerTexts([](const QString &code) { applySchedulerTexts(strings::StringsStore::instance(), code); }),
      m_gridTexts([](const QString &code) { applyGridTexts(strings::StringsStore::instance(), code); })
{
}

void LanguageSwitcher::SetRUS()
{
    showHolidays(Russia);
    MakeScheduler(QStringLiteral("RU"));
    MakeGrid(QStringLiteral("RU"));
    MakeAppInterface(QStringLiteral("RU"));
}

void LanguageSwitcher::SetEN()
{
    showHolidays(USA);
    MakeScheduler(QStringLiteral("EN"));
    MakeGrid(QStringLiteral("EN"));
    MakeAppInterface(QStringLiteral("EN"));
}

void LanguageSwitcher::SetDe()
{
    showHolidays(Deutschland);
    MakeScheduler(QStringLiteral("DE"));
    MakeGrid(QStringLiteral("DE"));
    MakeAppInterface(QStringLiteral("DE"));
}

void LanguageSwitcher::SetFR()
{
    // French has no calendar or grid texts and no holidays of its own.
    MakeAppInterface(QStringLiteral("FR"));
}

bool LanguageSwitcher::setLanguage(const QString &code)
{
    // The batch lives until return, so every write of the chosen procedure falls inside it. An
    // unknown code still creates the batch but writes nothing.
    const strings::StringsStore::ChangeBatch batch(strings::StringsStore::instance());
    if (code == QLatin1String("RU"))
        SetRUS();
    else if (code == QLatin1String("EN"))
        SetEN();
    else if (code == QLatin1String("DE"))
        SetDe();
    else if (code == QLatin1String("FR"))
        SetFR();
    else
        return false;
    return true;
}

void LanguageSwitcher::showHolidays(HolidayLocation location)
{
    if (!m_holidays)
        return;
    // Every location is set, so exactly one is visible afterwards. A null Holidays pointer makes
    // the call do nothing, and SetFR never calls it, so the previous location stays.
    for (int index : {Deutschland, USA, Russia})
        m_holidays->setLocationVisible(index, index == location);
}

void LanguageSwitcher::MakeScheduler(const QString &code)
{
    if (m_schedulerTexts)
        m_schedulerTexts(code);
}

void LanguageSwitcher::MakeGrid(const QString &code)
{
    if (m_gridTexts)
        m_gridTexts(code);
}

void LanguageSwitcher::MakeAppInterface(const QString &code)
{
    // The catalogue's return value is ignored: every code reaching here is one of the four it
    // accepts.
    m_catalogue.apply(code);
    applyToolkitTexts(strings::StringsStore::instance(), code);
    applyProgramTexts(strings::StringsStore::instance(), code);
    applyQtTranslation(code);
    if (m_interfaceCaptions)
        m_interfaceCaptions(code);
    // The code is stored and the signal sent last, so a slot reading language() or any text
    // already sees the new language.
    m_language = code;
    Q_EMIT languageChanged(code);
}

} // namespace quorv::i18n
