#pragma once

#include <QObject>
#include <QString>

#include <functional>

namespace quorv::scheduler {
class Holidays;
}

namespace quorv::i18n {

class MessageCatalogue;

// Puts a language into effect: the holiday location shown on the calendar, the calendar's and the
// grids' built-in texts, the message catalogue, the data toolkit's messages and the captions of the
// program's own interface.
// French writes only the catalogue and the captions it has; everything else stays as the language
// before it left it, so no text is ever blank.
class LanguageSwitcher : public QObject
{
    Q_OBJECT

public:
    // Holiday locations, in the order the calendar lists them.
    enum HolidayLocation { Deutschland = 0, USA = 1, Russia = 2 };

    // Writes texts of one language ("RU", "EN", "DE", "FR") into a part of the interface.
    using TextWriter = std::function<void(const QString &code)>;

    LanguageSwitcher(MessageCatalogue &catalogue, scheduler::Holidays *holidays, QObject *parent = nullptr);

    // The calendar's texts and the grids' texts (the process's strings store unless set otherwise)
    // and the interface captions (set by the window that owns them; skipped until then).
    void setSchedulerTexts(TextWriter writer) { m_schedulerTexts = std::move(writer); }
    void setGridTexts(TextWriter writer) { m_gridTexts = std::move(writer); }
    void setInterfaceCaptions(TextWriter writer) { m_interfaceCaptions = std::move(writer); }

    void SetRUS();
    void SetEN();
    void SetDe();
    void SetFR();
    // Runs the procedure of a language code; false, and nothing done, for any other text.
    bool setLanguage(const QString &code);

    // The code last put into effect; empty before the first.
    QString language() const { return m_language; }

Q_SIGNALS:
    void languageChanged(const QString &code);

private:
    void showHolidays(HolidayLocation location);
    void MakeScheduler(const QString &code);
    void MakeGrid(const QString &code);
    // The catalogue first, then the captions, since some captions copy catalogue entries.
    void MakeAppInterface(const QString &code);

    MessageCatalogue &m_catalogue;
    scheduler::Holidays *m_holidays;
    TextWriter m_schedulerTexts;
    TextWriter m_gridTexts;
    TextWriter m_interfaceCaptions;
    QString m_language;
};

} // namespace quorv::i18n
