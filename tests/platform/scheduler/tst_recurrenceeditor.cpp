/*
 * Tests RecurrenceEditor, a dialog that shows a RecurrencePattern as widget choices and builds a
 * pattern back from them. init gives every test function a new StringsStore filled by
 * registerCalendarStrings, and each test builds its own editor on that store. setPattern always
 * gets a series start date along with the pattern. The tests then read pattern() back unchanged,
 * or drive child widgets found by object name and compare the result with a parsed RRULE. The last
 * test checks that accept() keeps the dialog open and passes a message to the handler while the
 * rule is invalid.
 */
#include "platform/scheduler/recurrenceeditor.h"
#include "platform/strings/calendarstrings.h"
#include "platform/strings/stringsstore.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>

#include <memory>

using quorv::scheduler::RecurrenceEditor;
using quorv::scheduler::RecurrencePattern;
using quorv::strings::StringsStore;

namespace {

// Finds a child widget by both type and object name. A missing name, or a name on a widget of
// another type, aborts the whole run through qFatal instead of failing one test, so a renamed
// widget in the editor shows up here at once.
template <typename T> T *field(const QWidget &editor, const char *name)
{
    auto *widget = editor.findChild<T *>(QString::fromLatin1(name));
    if (!widget)
        qFatal("no field %s", name);
    return widget;
}

// The pattern of an RRULE value, so that rules compare whatever the order of their parts.
RecurrencePattern ruleOf(const QString &rule)
{
    // The choicesMakeTheRule rows leave out the "RRULE:" prefix, so it is added here before
    // parsing. A row that does not parse stops the run rather than comparing against an empty
    // pattern.
    const std::optional<RecurrencePattern> pattern = RecurrencePattern::fromText(QStringLiteral("RRULE:") + rule);
    if (!pattern)
        qFatal("unreadable rule %s", qPrintable(rule));
    return *pattern;
}

void choose(QComboBox *box, int value)
{
    // findData returns -1 when no item carries the value, and setCurrentIndex(-1) clears the
    // selection. A wrong value therefore makes the later pattern comparison fail instead of
    // keeping the old choice.
    box->setCurrentIndex(box->findData(value));
}

} // namespace

class RecurrenceEditorTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();

    void ruleComesBackAsItWent_data();
    void ruleComesBackAsItWent();
    void choicesMakeTheRule_data();
    void choicesMakeTheRule();
    void newRuleStartsFromTheSeriesStart();
    void invalidRuleIsRefused();

private:
    // init runs before every test function, so each test gets a new store. The editors get only
    // the raw pointer and are locals, so the store outlives them.
    std::unique_ptr<StringsStore> m_strings;
};

void RecurrenceEditorTest::init()
{
    m_strings = std::make_unique<StringsStore>();
    quorv::strings::registerCalendarStrings(*m_strings);
}

void RecurrenceEditorTest::ruleComesBackAsItWent_data()
{
    QTest::addColumn<QString>("text");
    // Rows cover each frequency with and without INTERVAL, COUNT and UNTIL ends, negative
    // BYMONTHDAY and BYSETPOS meaning "last", and sets of weekdays.
    QTest::newRow("every third day") << "RRULE:FREQ=DAILY;INTERVAL=3";
    QTest::newRow("every weekday") << "RRULE:FREQ=DAILY;BYDAY=MO,TU,WE,TH,FR";
    QTest::newRow("weekly on three days") << "RRULE:FREQ=WEEKLY;BYDAY=MO,WE,FR";
    QTest::newRow("fortnightly, ten times") << "RRULE:FREQ=WEEKLY;INTERVAL=2;BYDAY=TU;COUNT=10";
    QTest::newRow("weekend, until a day") << "RRULE:FREQ=WEEKLY;BYDAY=SA,SU;UNTIL=20270131T235959";
    QTest::newRow("monthly on the 15th") << "RRULE:FREQ=MONTHLY;BYMONTHDAY=15";
    QTest::newRow("every second month on the 31st") << "RRULE:FREQ=MONTHLY;INTERVAL=2;BYMONTHDAY=31";
    QTest::newRow("monthly on the last day") << "RRULE:FREQ=MONTHLY;BYMONTHDAY=-1";
    QTest::newRow("third Thursday") << "RRULE:FREQ=MONTHLY;BYDAY=TH;BYSETPOS=3";
    QTest::newRow("last workday") << "RRULE:FREQ=MONTHLY;BYDAY=MO,TU,WE,TH,FR;BYSETPOS=-1;COUNT=10";
    QTest::newRow("first weekend day") << "RRULE:FREQ=MONTHLY;BYDAY=SA,SU;BYSETPOS=1";
    QTest::newRow("yearly on 8 March") << "RRULE:FREQ=YEARLY;BYMONTH=3;BYMONTHDAY=8";
    QTest::newRow("every second year") << "RRULE:FREQ=YEARLY;INTERVAL=2;BYMONTH=7;BYMONTHDAY=4";
    QTest::newRow("fourth Thursday of November") << "RRULE:FREQ=YEARLY;BYMONTH=11;BYDAY=TH;BYSETPOS=4";
    // Exceptions are separate EXDATE lines joined to the rule by newlines; the round trip has to
    // keep them as well.
    QTest::newRow("with exceptions") << "RRULE:FREQ=WEEKLY;BYDAY=MO\nEXDATE:20261221T100000\nEXDATE:20261228T100000";
}

void RecurrenceEditorTest::ruleComesBackAsItWent()
{
    QFETCH(QString, text);
    QString error;
    const std::optional<RecurrencePattern> stored = RecurrencePattern::fromText(text, &error);
    QVERIFY2(stored, qPrintable(error));
    RecurrenceEditor editor(m_strings.get());
    // The series start, Monday 7 December 2026, does not match most rows (the 15th, Thursdays,
    // March). The loaded rule must still come back as it was and not be rebuilt from the start
    // date.
    editor.setPattern(*stored, QDate(2026, 12, 7));
    QCOMPARE(editor.pattern(), *stored);
    // Beyond value equality, the text written from the editor's pattern must equal the text of the
    // stored one.
    QCOMPARE(editor.pattern().toText(), stored->toText());
    QVERIFY(editor.validationError().isEmpty());
}

void RecurrenceEditorTest::choicesMakeTheRule_data()
{
    QTest::addColumn<QString>("choice");
    QTest::addColumn<QString>("rule");
    QTest::newRow("every 2 days") << "daily-2"
                                  << "FREQ=DAILY;INTERVAL=2";
    QTest::newRow("every weekday") << "workdays"
                                   << "FREQ=DAILY;BYDAY=MO,TU,WE,TH,FR";
    QTest::newRow("Tuesdays and Thursdays") << "tue-thu"
                                            << "FREQ=WEEKLY;BYDAY=TU,TH";
    QTest::newRow("last weekday of the month, 10 times") << "last-workday"
                                                         << "FREQ=MONTHLY;BYDAY=MO,TU,WE,TH,FR;BYSETPOS=-1;COUNT=10";
    QTest::newRow("last day of the month") << "last-day"
                                           << "FREQ=MONTHLY;BYMONTHDAY=-1";
    QTest::newRow("25 December until 2030") << "christmas"
                                            << "FREQ=YEARLY;BYMONTH=12;BYMONTHDAY=25;UNTIL=20301231T235959";
}

void RecurrenceEditorTest::choicesMakeTheRule()
{
    QFETCH(QString, choice);
    QFETCH(QString, rule);
    RecurrenceEditor editor(m_strings.get());
    // As newRuleStartsFromTheSeriesStart shows, the default for a start date is weekly on that
    // weekday. Here that is weekly on Monday, which is why the tue-thu case unchecks weekday1 and
    // every case starts from a weekly rule.
    editor.setPattern(RecurrencePattern::defaultFor(QDateTime(QDate(2026, 12, 7), QTime(10, 0))), QDate(2026, 12, 7));
    if (choice == "daily-2") {
        field<QRadioButton>(editor, "scxDaily")->click();
        field<QSpinBox>(editor, "dailyInterval")->setValue(2);
    } else if (choice == "workdays") {
        field<QRadioButton>(editor, "scxDaily")->click();
        field<QRadioButton>(editor, "dailyWorkdays")->click();
    } else if (choice == "tue-thu") {
        field<QCheckBox>(editor, "weekday1")->setChecked(false); // 7 December is a Monday
        field<QCheckBox>(editor, "weekday2")->setChecked(true);
        field<QCheckBox>(editor, "weekday4")->setChecked(true);
    } else if (choice == "last-workday") {
        field<QRadioButton>(editor, "scxMonthly")->click();
        field<QRadioButton>(editor, "monthlyByNth")->click();
        choose(field<QComboBox>(editor, "monthlyNthWeek"), -1);
        choose(field<QComboBox>(editor, "monthlyNthKind"), int(RecurrencePattern::WorkDays));
        field<QRadioButton>(editor, "endAfter")->click();
        field<QSpinBox>(editor, "count")->setValue(10);
    } else if (choice == "last-day") {
        field<QRadioButton>(editor, "scxMonthly")->click();
        field<QRadioButton>(editor, "monthlyByNth")->click();
        choose(field<QComboBox>(editor, "monthlyNthWeek"), -1);
        choose(field<QComboBox>(editor, "monthlyNthKind"), int(RecurrencePattern::AllDays));
    } else if (choice == "christmas") {
        field<QRadioButton>(editor, "scxYearly")->click();
        choose(field<QComboBox>(editor, "yearlyMonth"), 12);
        field<QSpinBox>(editor, "yearlyDay")->setValue(25);
        field<QRadioButton>(editor, "endBy")->click();
        // An end date of 31 December 2030 must become UNTIL=20301231T235959, the last second of
        // that day, so the final day still counts.
        field<QDateEdit>(editor, "until")->setDate(QDate(2030, 12, 31));
    }
    QCOMPARE(editor.pattern(), ruleOf(rule));
}

void RecurrenceEditorTest::newRuleStartsFromTheSeriesStart()
{
    // Friday 18 December 2026, the third Friday of the month.
    RecurrenceEditor editor(m_strings.get());
    const QDate start(2026, 12, 18);
    // 18 December 2026 is the third Friday (4, 11, 18). Each frequency switch below fills the new
    // pattern from this date: BYDAY=FR for weekly, BYMONTHDAY=18 for monthly, BYSETPOS=3 for the
    // nth-weekday form, and BYMONTH=12 with BYMONTHDAY=18 for yearly.
    editor.setPattern(RecurrencePattern::defaultFor(start.startOfDay()), start);
    QCOMPARE(editor.pattern(), ruleOf(QStringLiteral("FREQ=WEEKLY;BYDAY=FR")));
    field<QRadioButton>(editor, "scxMonthly")->click();
    QCOMPARE(editor.pattern(), ruleOf(QStringLiteral("FREQ=MONTHLY;BYMONTHDAY=18")));
    field<QRadioButton>(editor, "monthlyByNth")->click();
    QCOMPARE(editor.pattern(), ruleOf(QStringLiteral("FREQ=MONTHLY;BYDAY=FR;BYSETPOS=3")));
    field<QRadioButton>(editor, "scxYearly")->click();
    QCOMPARE(editor.pattern(), ruleOf(QStringLiteral("FREQ=YEARLY;BYMONTH=12;BYMONTHDAY=18")));
}

void RecurrenceEditorTest::invalidRuleIsRefused()
{
    RecurrenceEditor editor(m_strings.get());
    QStringList messages;
    // Collecting the messages lets the test count the refusals without any message box appearing.
    editor.setMessageHandler([&](const QString &message) { messages << message; });
    editor.setPattern(RecurrencePattern::defaultFor(QDateTime(QDate(2026, 12, 7), QTime(10, 0))), QDate(2026, 12, 7));
    // The dialog has to be shown so that isVisible reveals whether accept() closed it.
    editor.show();
    field<QCheckBox>(editor, "weekday1")->setChecked(false); // a weekly rule on no day
    // A weekly rule with no weekday is refused, and the dialog stays open.
    editor.accept();
    QVERIFY(editor.isVisible());
    field<QCheckBox>(editor, "weekday3")->setChecked(true);
    field<QRadioButton>(editor, "endBy")->click();
    // The series starts on 7 December, so an end on 6 December is refused even now that Wednesday
    // is checked.
    field<QDateEdit>(editor, "until")->setDate(QDate(2026, 12, 6)); // ends before it begins
    editor.accept();
    QVERIFY(editor.isVisible());
    // Both refusals report the same scxWrongPattern text, once each.
    QCOMPARE(messages, QStringList(2, m_strings->text(QStringLiteral("scxWrongPattern"))));
    // An end date equal to the start day is allowed, so this accept() closes the dialog with the
    // Accepted result.
    field<QDateEdit>(editor, "until")->setDate(QDate(2026, 12, 7));
    editor.accept();
    QVERIFY(!editor.isVisible());
    QCOMPARE(editor.result(), int(QDialog::Accepted));
}

QTEST_MAIN(RecurrenceEditorTest)
#include "tst_recurrenceeditor.moc"
