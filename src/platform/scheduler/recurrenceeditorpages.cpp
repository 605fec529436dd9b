/*
 * Builds the four stacked pages of the recurrence editor and moves a RecurrencePattern into and
 * out of their widgets. The constructor adds the pages in frequency order, so setPattern() picks
 * the page with setCurrentIndex(int(frequency)) and the caller asks pattern() for the page it has
 * chosen. setPattern() fills every page, not only the pattern's own, taking values from the series
 * start where the pattern says nothing, so switching frequency shows sensible defaults. Weekday
 * and month names come from the strings store's locale and are rewritten whenever the store
 * changes; the other words are bound through bindText.
 */
#include "platform/scheduler/recurrenceeditorpages.h"

#include "platform/strings/boundtext.h"
#include "platform/strings/stringsstore.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace quorv::scheduler {

namespace {

using Pattern = RecurrencePattern;

// A row of widgets and words, left-aligned.
QHBoxLayout *addRow(QVBoxLayout *page, std::initializer_list<QWidget *> widgets)
{
    // The row has no parent of its own; addLayout() below hands it to the page. The trailing
    // stretch keeps the widgets to the left.
    auto *row = new QHBoxLayout;
    for (QWidget *widget : widgets)
        row->addWidget(widget);
    row->addStretch();
    page->addLayout(row);
    return row;
}

// A word between the fields; its shortcut goes to `buddy`, or is dropped when there is none.
QLabel *word(strings::StringsStore &strings, const char *identity, QWidget *parent, QWidget *buddy = nullptr)
{
    auto *label = new QLabel(parent);
    label->setBuddy(buddy);
    strings::bindText(label, QString::fromLatin1(identity), strings);
    return label;
}

QRadioButton *radio(strings::StringsStore &strings, const char *identity, const QString &objectName, QWidget *parent)
{
    auto *button = new QRadioButton(parent);
    button->setObjectName(objectName);
    strings::bindText(button, QString::fromLatin1(identity), strings);
    return button;
}

// When `value` is missing, the box falls back to its first item. For example, a weekOfMonth of 5
// is not among the week items (1, 2, 3, 4, -1), so "first" is shown.
void selectData(QComboBox *box, int value)
{
    const int index = box->findData(value);
    box->setCurrentIndex(index >= 0 ? index : 0);
}

} // namespace

RecurrenceEditorPages::RecurrenceEditorPages(strings::StringsStore &strings, QWidget *parent)
    : QStackedWidget(parent), m_strings(strings)
{
    // Page order follows RecurrencePattern::Frequency.
    addWidget(createDailyPage(strings));
    addWidget(createWeeklyPage(strings));
    addWidget(createMonthlyPage(strings));
    addWidget(createYearlyPage(strings));
    // This runs only after all four pages exist, because it writes to m_weekdays, both nth kind
    // boxes and both month boxes, which are null until then.
    writeDayAndMonthNames();
    // The bound words follow through the editor; the names follow the language's locale here.
    connect(&strings, &strings::StringsStore::changed, this, &RecurrenceEditorPages::writeDayAndMonthNames);
}

void RecurrenceEditorPages::writeDayAndMonthNames()
{
    const QLocale locale = m_strings.locale();
    for (int day = 0; day < 7; ++day)
        m_weekdays[std::size_t(day)]->setText(locale.dayName(day + 1, QLocale::LongFormat));
    for (const NthChoice *choice : {&m_monthlyNth, &m_yearlyNth})
        for (int index = 0; index < choice->kind->count(); ++index)
            if (const int day = dayOfKind(choice->kind->itemData(index).toInt()); day > 0)
                choice->kind->setItemText(index, locale.dayName(day, QLocale::LongFormat));
    for (QComboBox *box : {m_yearlyMonth, m_yearlyNthMonth})
        for (int index = 0; index < box->count(); ++index)
            box->setItemText(index, locale.standaloneMonthName(box->itemData(index).toInt()));
}

// Matches a single bit. For example, kind 4 = 1 << 2 gives day 3 (Wednesday), while kind 3 (two
// bits set) matches no day and gives 0.
int RecurrenceEditorPages::dayOfKind(int kind)
{
    for (int day = 1; day <= 7; ++day)
        if (kind == 1 << (day - 1))
            return day;
    return 0;
}

QWidget *RecurrenceEditorPages::createDailyPage(strings::StringsStore &strings)
{
    auto *page = new QWidget(this);
    auto *layout = new QVBoxLayout(page);
    m_dailyEvery = radio(strings, "scxEvery", QStringLiteral("dailyEvery"), page);
    // Both spin boxes start at 1 (see createSpinBox), so a daily interval stays within 1..999.
    m_dailyInterval = createSpinBox(QStringLiteral("dailyInterval"), 999, page);
    addRow(layout, {m_dailyEvery, m_dailyInterval, word(strings, "scxDays", page)});
    m_dailyWorkdays = radio(strings, "scxEveryWeekDay", QStringLiteral("dailyWorkdays"), page);
    addRow(layout, {m_dailyWorkdays});
    layout->addStretch();
    // One radio is checked from the start, so the page always has exactly one choice; the two
    // radios are auto-exclusive because they share the page as their parent.
    m_dailyEvery->setChecked(true);
    return page;
}

QWidget *RecurrenceEditorPages::createWeeklyPage(strings::StringsStore &strings)
{
    auto *page = new QWidget(this);
    auto *layout = new QVBoxLayout(page);
    m_weeklyInterval = createSpinBox(QStringLiteral("weeklyInterval"), 99, page);
    // The label gets the spin box as its buddy, so its shortcut moves focus to the interval.
    addRow(layout, {word(strings, "scxRecurEvery", page, m_weeklyInterval), m_weeklyInterval,
                    word(strings, "scxWeeksOn", page)});
    // Four days a row, so the dialog stays narrow.
    auto *days = new QGridLayout;
    for (int day = 0; day < 7; ++day) {
        m_weekdays[std::size_t(day)] = new QCheckBox(page);
        m_weekdays[std::size_t(day)]->setObjectName(QStringLiteral("weekday%1").arg(day + 1));
        // The row is day / 4 and the column is day % 4: Monday to Thursday fill row 0, and Friday
        // to Sunday fill row 1, columns 0..2. For example, index 5 (Saturday) goes to row 1,
        // column 1.
        days->addWidget(m_weekdays[std::size_t(day)], day / 4, day % 4);
    }
    // The stretch in column 4 keeps the four checkbox columns packed to the left.
    days->setColumnStretch(4, 1);
    layout->addLayout(days);
    layout->addStretch();
    return page;
}

QWidget *RecurrenceEditorPages::createMonthlyPage(strings::StringsStore &strings)
{
    auto *page = new QWidget(this);
    auto *layout = new QVBoxLayout(page);
    m_monthlyByDay = radio(strings, "scxDay", QStringLiteral("monthlyByDay"), page);
    m_monthlyDay = createSpinBox(QStringLiteral("monthlyDay"), 31, page);
    m_monthlyDayInterval = createSpinBox(QStringLiteral("monthlyDayInterval"), 99, page);
    addRow(layout, {m_monthlyByDay, m_monthlyDay, word(strings, "scxOfEvery", page), m_monthlyDayInterval,
                    word(strings, "scxMonths", page)});
    m_monthlyByNth = radio(strings, "scxThe", QStringLiteral("monthlyByNth"), page);
    // createNthChoice() returns unnamed boxes because the monthly and yearly pages share it, so
    // the names are set here.
    m_monthlyNth = createNthChoice(strings, page);
    m_monthlyNth.week->setObjectName(QStringLiteral("monthlyNthWeek"));
    m_monthlyNth.kind->setObjectName(QStringLiteral("monthlyNthKind"));
    m_monthlyNthInterval = createSpinBox(QStringLiteral("monthlyNthInterval"), 99, page);
    addRow(layout, {m_monthlyByNth, m_monthlyNth.week, m_monthlyNth.kind, word(strings, "scxOfEvery", page),
                    m_monthlyNthInterval, word(strings, "scxMonths", page)});
    layout->addStretch();
    m_monthlyByDay->setChecked(true);
    return page;
}

QWidget *RecurrenceEditorPages::createYearlyPage(strings::StringsStore &strings)
{
    auto *page = new QWidget(this);
    auto *layout = new QVBoxLayout(page);
    // The yearly page has no interval widget; m_yearlyInterval carries the interval through.
    m_yearlyByDay = radio(strings, "scxEvery", QStringLiteral("yearlyByDay"), page);
    m_yearlyMonth = createMonthBox(QStringLiteral("yearlyMonth"), page);
    m_yearlyDay = createSpinBox(QStringLiteral("yearlyDay"), 31, page);
    addRow(layout, {m_yearlyByDay, m_yearlyMonth, m_yearlyDay});
    m_yearlyByNth = radio(strings, "scxThe", QStringLiteral("yearlyByNth"), page);
    m_yearlyNth = createNthChoice(strings, page);
    m_yearlyNth.week->setObjectName(QStringLiteral("yearlyNthWeek"));
    m_yearlyNth.kind->setObjectName(QStringLiteral("yearlyNthKind"));
    m_yearlyNthMonth = createMonthBox(QStringLiteral("yearlyNthMonth"), page);
    addRow(layout, {m_yearlyByNth, m_yearlyNth.week, m_yearlyNth.kind, word(strings, "scxOf", page), m_yearlyNthMonth});
    layout->addStretch();
    m_yearlyByDay->setChecked(true);
    return page;
}

RecurrenceEditorPages::NthChoice RecurrenceEditorPages::createNthChoice(strings::StringsStore &strings, QWidget *parent)
{
    // Both boxes belong to the calling page. The week items hold 1..4 and -1 for "last", which
    // readNth() and setPattern() interpret.
    NthChoice choice{new QComboBox(parent), new QComboBox(parent)};
    const std::array<std::pair<const char *, int>, 5> weeks = {
        {{"scxFirst", 1}, {"scxSecond", 2}, {"scxThird", 3}, {"scxFourth", 4}, {"scxLast", -1}}};
    for (const auto &[identity, week] : weeks) {
        choice.week->addItem(QString(), week);
        strings::bindItemText(choice.week, choice.week->count() - 1, QString::fromLatin1(identity), strings);
    }
    // The kind box holds these three bound kinds first, then seven single days whose data is 1 <<
    // (day - 1), e.g. Friday = 16. The single days stay without text until writeDayAndMonthNames()
    // names them.
    const std::array<std::pair<const char *, int>, 3> kinds = {{{"scxDay1", int(Pattern::AllDays)},
                                                                 {"scxWeekday", int(Pattern::WorkDays)},
                                                                 {"scxWeekendday", int(Pattern::WeekendDays)}}};
    for (const auto &[identity, kind] : kinds) {
        choice.kind->addItem(QString(), kind);
        strings::bindItemText(choice.kind, choice.kind->count() - 1, QString::fromLatin1(identity), strings);
    }
    for (int day = 1; day <= 7; ++day)
        choice.kind->addItem(QString(), 1 << (day - 1)); // named by writeDayAndMonthNames
    return choice;
}

void RecurrenceEditorPages::showNth(const NthChoice &choice, int weekOfMonth, Pattern::Weekdays weekdays)
{
    selectData(choice.week, weekOfMonth);
    // A weekdays value with no matching item, such as Monday together with Wednesday, falls back
    // to the first kind.
    selectData(choice.kind, int(weekdays));
}

void RecurrenceEditorPages::readNth(const NthChoice &choice, Pattern &pattern)
{
    pattern.weekOfMonth = choice.week->currentData().toInt();
    pattern.weekdays = Pattern::Weekdays(choice.kind->currentData().toInt());
    // "The last day" is the month's last day, kept in its plain form.
    if (pattern.weekOfMonth == -1 && pattern.weekdays == Pattern::AllDays) {
        pattern.weekOfMonth = 0;
        pattern.weekdays = {};
        pattern.dayOfMonth = -1;
    }
}

void RecurrenceEditorPages::setPattern(const Pattern &pattern, const QDate &seriesStart)
{
    // An invalid series start falls back to today, so every derived default below has a date to
    // work from.
    const QDate start = seriesStart.isValid() ? seriesStart : QDate::currentDate();
    // The interval is clamped to at least 1, the spin boxes' minimum.
    const int interval = std::max(1, pattern.interval);
    const Pattern::Weekdays startWeekday(Pattern::weekdayOf(start));
    // This is the start's week of the month, capped at 4. For example, the 8th gives (8 - 1) / 7 +
    // 1 = 2, and the 30th gives 5, which is capped to 4.
    const int startWeek = std::min(4, (start.day() - 1) / 7 + 1);
    // The nth form applies when a week of the month is set, or when dayOfMonth is -1 (the month's
    // last day).
    const bool byNth = pattern.weekOfMonth != 0 || pattern.dayOfMonth == -1;
    const int nthWeek = pattern.dayOfMonth == -1 ? -1 : (pattern.weekOfMonth != 0 ? pattern.weekOfMonth : startWeek);
    // The pattern's own weekdays are shown only together with a week of the month; otherwise the
    // start's weekday is used.
    const Pattern::Weekdays nthKind = pattern.dayOfMonth == -1 ? Pattern::Weekdays(Pattern::AllDays)
                                      : (pattern.weekOfMonth != 0 && pattern.weekdays) ? pattern.weekdays
                                                                                       : startWeekday;
    // A dayOfMonth of -1 (or 0) leaves the by-day fields on the start's day.
    const int day = pattern.dayOfMonth > 0 ? pattern.dayOfMonth : start.day();
    // A month outside 1..12 falls back to the start's month.
    const int month = pattern.month >= 1 && pattern.month <= 12 ? pattern.month : start.month();
    using Frequency = Pattern::Frequency;
    const Frequency frequency = pattern.frequency;

    // Each page not matching the pattern's frequency gets interval 1 and the start's values.
    m_dailyInterval->setValue(frequency == Frequency::Daily ? interval : 1);
    (frequency == Frequency::Daily && pattern.weekdays == Pattern::WorkDays ? m_dailyWorkdays : m_dailyEvery)
        ->setChecked(true);

    m_weeklyInterval->setValue(frequency == Frequency::Weekly ? interval : 1);
    // For example, a weekly pattern with no weekdays, on a series starting on a Tuesday, checks
    // only the Tuesday box.
    const Pattern::Weekdays weekly =
        frequency == Frequency::Weekly && pattern.weekdays ? pattern.weekdays : startWeekday;
    for (int index = 0; index < 7; ++index)
        m_weekdays[std::size_t(index)]->setChecked(weekly.testFlag(Pattern::Weekday(1 << index)));

    const bool monthly = frequency == Frequency::Monthly;
    (monthly && byNth ? m_monthlyByNth : m_monthlyByDay)->setChecked(true);
    m_monthlyDay->setValue(monthly ? day : start.day());
    m_monthlyDayInterval->setValue(monthly ? interval : 1);
    m_monthlyNthInterval->setValue(monthly ? interval : 1);
    showNth(m_monthlyNth, monthly ? nthWeek : startWeek, monthly ? nthKind : startWeekday);

    const bool yearly = frequency == Frequency::Yearly;
    (yearly && byNth ? m_yearlyByNth : m_yearlyByDay)->setChecked(true);
    // The value is kept here only so that pattern(Yearly) returns it unchanged.
    m_yearlyInterval = yearly ? interval : 1;
    selectData(m_yearlyMonth, yearly ? month : start.month());
    selectData(m_yearlyNthMonth, yearly ? month : start.month());
    m_yearlyDay->setValue(yearly ? day : start.day());
    showNth(m_yearlyNth, yearly ? nthWeek : startWeek, yearly ? nthKind : startWeekday);

    // The page index equals int(frequency) because of the order of addWidget() in the constructor.
    setCurrentIndex(int(frequency));
}

Pattern RecurrenceEditorPages::pattern(Pattern::Frequency frequency) const
{
    // The result starts from a default pattern; only the fields of the chosen page are set.
    Pattern result;
    result.frequency = frequency;
    switch (frequency) {
    case Pattern::Frequency::Daily:
        // The workdays choice leaves the interval at its default and ignores the interval spin
        // box.
        if (m_dailyWorkdays->isChecked())
            result.weekdays = Pattern::WorkDays;
        else
            result.interval = m_dailyInterval->value();
        break;
    case Pattern::Frequency::Weekly:
        result.interval = m_weeklyInterval->value();
        for (int index = 0; index < 7; ++index)
            result.weekdays.setFlag(Pattern::Weekday(1 << index), m_weekdays[std::size_t(index)]->isChecked());
        break;
    case Pattern::Frequency::Monthly:
        if (m_monthlyByNth->isChecked()) {
            result.interval = m_monthlyNthInterval->value();
            readNth(m_monthlyNth, result);
        } else {
            result.interval = m_monthlyDayInterval->value();
            result.dayOfMonth = m_monthlyDay->value();
        }
        break;
    case Pattern::Frequency::Yearly:
        // The interval is the one setPattern() kept, since the page shows none.
        result.interval = m_yearlyInterval;
        if (m_yearlyByNth->isChecked()) {
            result.month = m_yearlyNthMonth->currentData().toInt();
            readNth(m_yearlyNth, result);
        } else {
            result.month = m_yearlyMonth->currentData().toInt();
            result.dayOfMonth = m_yearlyDay->value();
        }
        break;
    }
    return result;
}

QSpinBox *RecurrenceEditorPages::createSpinBox(const QString &objectName, int maximum, QWidget *parent) const
{
    auto *box = new QSpinBox(parent);
    box->setObjectName(objectName);
    // The minimum of 1 keeps an interval, or a day of the month, from being 0.
    box->setRange(1, maximum);
    return box;
}

QComboBox *RecurrenceEditorPages::createMonthBox(const QString &objectName, QWidget *parent) const
{
    auto *box = new QComboBox(parent);
    box->setObjectName(objectName);
    // The item data is the month number; the text is written later, in the store's locale.
    for (int month = 1; month <= 12; ++month)
        box->addItem(QString(), month); // named by writeDayAndMonthNames
    return box;
}

} // namespace quorv::scheduler
