#pragma once

#include "platform/calendar/recurrencepattern.h"

#include <QStackedWidget>

#include <array>

class QCheckBox;
class QComboBox;
class QRadioButton;
class QSpinBox;

namespace quorv::strings {
class StringsStore;
}

namespace quorv::scheduler {

// The four pages of the recurrence editor, one per frequency: every n days or every weekday;
// every n weeks on chosen days; monthly on a day or on the nth (weekday kind); yearly on a day of
// a month or on the nth (weekday kind) of a month. It reads and writes the frequency-dependent
// part of a RecurrencePattern; the end of the series is the editor's.
class RecurrenceEditorPages : public QStackedWidget
{
    Q_OBJECT

public:
    explicit RecurrenceEditorPages(strings::StringsStore &strings, QWidget *parent = nullptr);

    // Shows `pattern`; parts it does not use start from the series' first day.
    void setPattern(const RecurrencePattern &pattern, const QDate &seriesStart);
    // The pattern of the page for `frequency` (end and exceptions left at their defaults).
    RecurrencePattern pattern(RecurrencePattern::Frequency frequency) const;

private:
    struct NthChoice
    {
        QComboBox *week = nullptr;
        QComboBox *kind = nullptr;
    };

    QWidget *createDailyPage(strings::StringsStore &strings);
    QWidget *createWeeklyPage(strings::StringsStore &strings);
    QWidget *createMonthlyPage(strings::StringsStore &strings);
    QWidget *createYearlyPage(strings::StringsStore &strings);
    NthChoice createNthChoice(strings::StringsStore &strings, QWidget *parent);
    static void showNth(const NthChoice &choice, int weekOfMonth, RecurrencePattern::Weekdays weekdays);
    static void readNth(const NthChoice &choice, RecurrencePattern &pattern);
    QSpinBox *createSpinBox(const QString &objectName, int maximum, QWidget *parent) const;
    QComboBox *createMonthBox(const QString &objectName, QWidget *parent) const;
    // Day and month names in the strings store's locale.
    void writeDayAndMonthNames();
    // The day (1 = Monday) a weekday kind stands for; 0 for a kind of several days.
    static int dayOfKind(int kind);

    strings::StringsStore &m_strings;

    QRadioButton *m_dailyEvery = nullptr;
    QRadioButton *m_dailyWorkdays = nullptr;
    QSpinBox *m_dailyInterval = nullptr;

    QSpinBox *m_weeklyInterval = nullptr;
    std::array<QCheckBox *, 7> m_weekdays{};

    QRadioButton *m_monthlyByDay = nullptr;
    QSpinBox *m_monthlyDay = nullptr;
    QSpinBox *m_monthlyDayInterval = nullptr;
    QRadioButton *m_monthlyByNth = nullptr;
    NthChoice m_monthlyNth;
    QSpinBox *m_monthlyNthInterval = nullptr;

    QRadioButton *m_yearlyByDay = nullptr;
    QComboBox *m_yearlyMonth = nullptr;
    QSpinBox *m_yearlyDay = nullptr;
    QRadioButton *m_yearlyByNth = nullptr;
    NthChoice m_yearlyNth;
    QComboBox *m_yearlyNthMonth = nullptr;
    // Shown nowhere, kept so that "every n years" comes back out as it went in.
    int m_yearlyInterval = 1;
};

} // namespace quorv::scheduler
