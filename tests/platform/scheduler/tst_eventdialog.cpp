/*
 * Tests EventDialog as a round trip between a SchedulerEvent and its widgets. Each test builds a
 * dialog on a strings store that init registers anew, loads an event with setEvent, changes
 * widgets found by object name and reads the result back with event(). The recurrence editor and
 * the error message go through replaceable runner and handler functions, so no modal window or
 * message box opens. budgetMeeting fills nearly every field, so a field the dialog drops shows up
 * as a mismatch.
 */
#include "platform/scheduler/eventdialog.h"
#include "platform/scheduler/recurrenceeditor.h"
#include "platform/strings/calendarstrings.h"
#include "platform/strings/stringsstore.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QTimeEdit>

#include <memory>

using quorv::scheduler::EventDialog;
using quorv::scheduler::RecurrenceEditor;
using quorv::scheduler::SchedulerEvent;
using quorv::scheduler::SchedulerResource;
using quorv::strings::StringsStore;

namespace {

QList<SchedulerResource> rooms()
{
    // Two rooms with ids 1 and 2 and distinct colours.
    return {{1, QStringLiteral("Room A"), Qt::red, 0}, {2, QStringLiteral("Room B"), Qt::blue, 1}};
}

SchedulerEvent budgetMeeting()
{
    // The reminder at 9:45 is the start less its 15-minute lead.
    SchedulerEvent event;
    event.id = 7;
    event.caption = QStringLiteral("Budget 2027");
    event.location = QStringLiteral("Second floor");
    event.message = QStringLiteral("1. Figures\n2. Questions");
    event.start = QDateTime(QDate(2026, 12, 14), QTime(10, 0));
    event.finish = QDateTime(QDate(2026, 12, 14), QTime(11, 30));
    event.resourceId = 2;
    event.state = SchedulerEvent::OutOfOffice;
    event.labelColor = 3;
    event.options = SchedulerEvent::ReminderOn;
    event.reminderMinutesBeforeStart = 15;
    event.reminderDate = QDateTime(QDate(2026, 12, 14), QTime(9, 45));
    // A custom field, which must survive the round trip as well.
    event.customFields.insert(QStringLiteral("MEET_MOM"), QStringLiteral("<p>minutes</p>"));
    event.taskComplete = 30;
    return event;
}

template <typename T> T *field(const QWidget &dialog, const char *name)
{
    // Looks a widget up by object name; qFatal stops the whole run when it is missing instead of
    // failing later on a null pointer.
    auto *widget = dialog.findChild<T *>(QString::fromLatin1(name));
    if (!widget)
        qFatal("no field %s", name);
    return widget;
}

} // namespace

class EventDialogTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // QtTest runs init before each test function, so overrides set by one test never reach the
    // next.
    void init();

    void eventComesBackUnchanged_data();
    void eventComesBackUnchanged();
    void editsReachTheEvent();
    void allDayEventsEndOnTheirLastDay();
    void endBeforeStartIsRefused_data();
    void endBeforeStartIsRefused();
    void recurrenceIsEditedInItsOwnDialog();
    void textsComeFromTheStringsStore();

private:
    std::unique_ptr<StringsStore> m_strings;
};

void EventDialogTest::init()
{
    m_strings = std::make_unique<StringsStore>();
    quorv::strings::registerCalendarStrings(*m_strings);
}

void EventDialogTest::eventComesBackUnchanged_data()
{
    QTest::addColumn<SchedulerEvent>("event");
    QTest::newRow("timed, every field") << budgetMeeting();
    SchedulerEvent allDay = budgetMeeting();
    allDay.options = SchedulerEvent::AllDay;
    // All-day from the start of one day to the start of the day three later: three whole days.
    allDay.start = QDate(2026, 12, 21).startOfDay();
    allDay.finish = QDate(2026, 12, 24).startOfDay();
    QTest::newRow("all day, three days") << allDay;
    SchedulerEvent seconds = budgetMeeting();
    // Seconds that the time editors may not show must still come back.
    seconds.start = seconds.start.addSecs(17);
    seconds.finish = seconds.finish.addSecs(-3);
    QTest::newRow("times with seconds") << seconds;
    SchedulerEvent unknownRoom = budgetMeeting();
    // Id 99 matches neither room in rooms().
    unknownRoom.resourceId = 99;
    QTest::newRow("unknown resource") << unknownRoom;
    SchedulerEvent noRoom = budgetMeeting();
    noRoom.resourceId = QVariant();
    QTest::newRow("no resource") << noRoom;
    SchedulerEvent oddLead = budgetMeeting();
    // 25 minutes is not among the offered lead times.
    oddLead.reminderMinutesBeforeStart = 25;
    QTest::newRow("lead time not offered") << oddLead;
    SchedulerEvent backwards = budgetMeeting();
    backwards.finish = backwards.start.addSecs(-3600);
    QTest::newRow("stored finish before start") << backwards;
    SchedulerEvent series = budgetMeeting();
    series.eventType = SchedulerEvent::Pattern;
    // A weekly rule with one excluded date.
    series.recurrenceInfo = QStringLiteral("RRULE:FREQ=WEEKLY;BYDAY=MO;COUNT=5\nEXDATE:20261221T100000");
    QTest::newRow("series") << series;
    SchedulerEvent badRule = series;
    // A rule string that cannot be read must be kept as given.
    badRule.recurrenceInfo = QStringLiteral("RRULE:FREQ=FORTNIGHTLY;;;");
    QTest::newRow("unreadable rule") << badRule;
    SchedulerEvent noLabel = budgetMeeting();
    noLabel.labelColor = 0;
    QTest::newRow("no label") << noLabel;
    SchedulerEvent unknownChoices = budgetMeeting();
    unknownChoices.labelColor = 15;
    // Values beyond the offered choices, and a negative lead.
    unknownChoices.state = SchedulerEvent::BusyState(9);
    unknownChoices.reminderMinutesBeforeStart = -5;
    QTest::newRow("label, state and lead time out of range") << unknownChoices;
}

void EventDialogTest::eventComesBackUnchanged()
{
    QFETCH(SchedulerEvent, event);
    EventDialog dialog(m_strings.get());
    dialog.setResources(rooms());
    // Loading and reading back without touching a widget must reproduce the event exactly, with no
    // validation error even for the backwards times.
    dialog.setEvent(event);
    QCOMPARE(dialog.event(), event);
    QVERIFY(dialog.validationError().isEmpty());
}

void EventDialogTest::editsReachTheEvent()
{
    EventDialog dialog(m_strings.get());
    dialog.setResources(rooms());
    SchedulerEvent event = budgetMeeting();
    // With options cleared the reminder starts off, so checking it below is a change.
    event.options = {};
    dialog.setEvent(event);

    field<QLineEdit>(dialog, "subject")->setText(QStringLiteral("Budget 2028"));
    field<QLineEdit>(dialog, "location")->setText(QStringLiteral("Canteen"));
    // The label index becomes labelColor directly: index 10 gives 10.
    field<QComboBox>(dialog, "label")->setCurrentIndex(10);
    field<QComboBox>(dialog, "resource")->setCurrentIndex(1);
    // Index 0 of the show-time-as list is expected to read back as Free.
    field<QComboBox>(dialog, "showTimeAs")->setCurrentIndex(0);
    field<QTimeEdit>(dialog, "startTime")->setTime(QTime(13, 0));
    field<QDateEdit>(dialog, "endDate")->setDate(QDate(2026, 12, 15));
    field<QTimeEdit>(dialog, "endTime")->setTime(QTime(9, 0));
    field<QCheckBox>(dialog, "reminder")->setChecked(true);
    auto *lead = field<QComboBox>(dialog, "reminderTime");
    // Selects the entry whose data is 60 minutes.
    lead->setCurrentIndex(lead->findData(60));
    field<QPlainTextEdit>(dialog, "message")->setPlainText(QStringLiteral("Nothing"));

    SchedulerEvent expected = event;
    expected.caption = QStringLiteral("Budget 2028");
    expected.location = QStringLiteral("Canteen");
    expected.labelColor = 10;
    expected.resourceId = 1;
    expected.state = SchedulerEvent::Free;
    expected.start = QDateTime(QDate(2026, 12, 14), QTime(13, 0));
    expected.finish = QDateTime(QDate(2026, 12, 15), QTime(9, 0));
    expected.options = SchedulerEvent::ReminderOn;
    expected.reminderMinutesBeforeStart = 60;
    // The reminder date follows the new start: 13:00 less 60 minutes is 12:00.
    expected.reminderDate = QDateTime(QDate(2026, 12, 14), QTime(12, 0));
    expected.message = QStringLiteral("Nothing");
    QCOMPARE(dialog.event(), expected);
}

void EventDialogTest::allDayEventsEndOnTheirLastDay()
{
    EventDialog dialog(m_strings.get());
    dialog.setEvent(budgetMeeting());
    // Checking all-day hides the time editors.
    field<QCheckBox>(dialog, "allDay")->setChecked(true);
    QVERIFY(field<QTimeEdit>(dialog, "startTime")->isHidden());
    // The end date is the day after the start, so the event covers two days.
    field<QDateEdit>(dialog, "endDate")->setDate(QDate(2026, 12, 15));
    const SchedulerEvent event = dialog.event();
    QVERIFY(event.isAllDay());
    QCOMPARE(event.start, QDate(2026, 12, 14).startOfDay());
    QCOMPARE(event.finish, QDate(2026, 12, 16).startOfDay()); // the end is the midnight after the last day
}

void EventDialogTest::endBeforeStartIsRefused_data()
{
    QTest::addColumn<bool>("allDay");
    QTest::addColumn<QDate>("endDate");
    QTest::addColumn<QTime>("endTime");
    QTest::addColumn<bool>("refused");
    QTest::newRow("an hour before") << false << QDate(2026, 12, 14) << QTime(9, 0) << true;
    QTest::newRow("the day before") << false << QDate(2026, 12, 13) << QTime(11, 0) << true;
    // An end equal to the start is accepted.
    QTest::newRow("at the start") << false << QDate(2026, 12, 14) << QTime(10, 0) << false;
    // All-day on the start's own day is accepted, since the stored end is the following midnight.
    QTest::newRow("all day, same day") << true << QDate(2026, 12, 14) << QTime(0, 0) << false;
    QTest::newRow("all day, day before") << true << QDate(2026, 12, 13) << QTime(0, 0) << true;
}

void EventDialogTest::endBeforeStartIsRefused()
{
    QFETCH(bool, allDay);
    QFETCH(QDate, endDate);
    QFETCH(QTime, endTime);
    QFETCH(bool, refused);
    // Overrides the message so the handler's text can be matched exactly.
    m_strings->setOverride(QStringLiteral("scxWrongTimeBounds"), QStringLiteral("Das Ende liegt vor dem Beginn."));
    EventDialog dialog(m_strings.get());
    QStringList messages;
    // Replaces the message box with a recorder.
    dialog.setMessageHandler([&](const QString &message) { messages << message; });
    dialog.setEvent(budgetMeeting());
    field<QCheckBox>(dialog, "allDay")->setChecked(allDay);
    field<QDateEdit>(dialog, "endDate")->setDate(endDate);
    field<QTimeEdit>(dialog, "endTime")->setTime(endTime);
    // Shown so the test can tell whether OK closed it.
    dialog.show();
    // A refused OK leaves the dialog open with result 0; an accepted one closes it with Accepted.
    field<QPushButton>(dialog, "scxOk")->click();
    QCOMPARE(dialog.isVisible(), refused);
    QCOMPARE(dialog.result(), refused ? 0 : int(QDialog::Accepted));
    QCOMPARE(messages, refused ? QStringList{QStringLiteral("Das Ende liegt vor dem Beginn.")} : QStringList());
}

void EventDialogTest::recurrenceIsEditedInItsOwnDialog()
{
    EventDialog dialog(m_strings.get());
    dialog.setEvent(budgetMeeting());
    QList<QDate> editorStarts;
    // The runner takes the place of showing the editor: it picks daily, ending after 3 times, and
    // returns the editor's result code.
    dialog.setRecurrenceEditorRunner([&](RecurrenceEditor &editor) {
        editor.findChild<QRadioButton *>(QStringLiteral("scxDaily"))->click();
        editor.findChild<QRadioButton *>(QStringLiteral("endAfter"))->click();
        editor.findChild<QSpinBox *>(QStringLiteral("count"))->setValue(3);
        return int(QDialog::Accepted);
    });
    // Opening the editor applies its accepted result to the dialog's event.
    field<QPushButton>(dialog, "recurrence")->click();
    SchedulerEvent event = dialog.event();
    QCOMPARE(event.eventType, SchedulerEvent::Pattern);
    QCOMPARE(event.recurrenceInfo, QStringLiteral("RRULE:FREQ=DAILY;COUNT=3"));

    // Cancelling the editor changes nothing; "remove recurrence" makes it a single event again.
    dialog.setRecurrenceEditorRunner([](RecurrenceEditor &) { return int(QDialog::Rejected); });
    field<QPushButton>(dialog, "recurrence")->click();
    QCOMPARE(dialog.event().recurrenceInfo, QStringLiteral("RRULE:FREQ=DAILY;COUNT=3"));
    dialog.setRecurrenceEditorRunner([](RecurrenceEditor &) { return int(RecurrenceEditor::RemoveRecurrence); });
    field<QPushButton>(dialog, "recurrence")->click();
    event = dialog.event();
    QCOMPARE(event.eventType, SchedulerEvent::Single);
    QVERIFY(event.recurrenceInfo.isEmpty());

    // An exception of a series has no rule of its own.
    SchedulerEvent exception = budgetMeeting();
    exception.eventType = SchedulerEvent::ChangedOccurrence;
    dialog.setEvent(exception);
    // The button is disabled for a changed occurrence.
    QVERIFY(!field<QPushButton>(dialog, "recurrence")->isEnabled());
}

void EventDialogTest::textsComeFromTheStringsStore()
{
    // The overrides are set before the dialog is built, so its widgets are filled from them.
    m_strings->setOverride(QStringLiteral("scxEventLabel1"), QStringLiteral("Conference call"));
    m_strings->setOverride(QStringLiteral("scxOutOfOffice"), QStringLiteral("Abwesend"));
    EventDialog dialog(m_strings.get());
    auto *labels = field<QComboBox>(dialog, "label");
    // Eleven label choices; item 2 takes the text of scxEventLabel1 and has an icon.
    QCOMPARE(labels->count(), 11);
    QCOMPARE(labels->itemText(2), QStringLiteral("Conference call"));
    QVERIFY(!labels->itemIcon(2).isNull());
    // Item 3 of show-time-as carries the out-of-office text.
    QCOMPARE(field<QComboBox>(dialog, "showTimeAs")->itemText(3), QStringLiteral("Abwesend"));
    QCOMPARE(field<QComboBox>(dialog, "reminderTime")->currentData().toInt(), 10); // the default lead time
    QVERIFY(!field<QCheckBox>(dialog, "reminder")->isChecked());
}

QTEST_MAIN(EventDialogTest)
#include "tst_eventdialog.moc"
