/*
 * Builds the modal form that edits one SchedulerEvent value and writes it back. The constructor
 * builds the widgets, binds their texts to the strings store and loads a fresh event. setEvent
 * loads an event and remembers the times and combo indexes it showed. event() copies the stored
 * value and overwrites only what the user changed, so unshown or unreadable stored values survive.
 * Recurrence changes go through a replaceable runner and apply only once marked edited, and accept
 * refuses an end before the start through a replaceable message handler.
 */
#include "platform/scheduler/eventdialog.h"

#include "platform/scheduler/eventlabels.h"
#include "platform/scheduler/recurrenceeditor.h"
#include "platform/strings/boundtext.h"
#include "platform/strings/stringsstore.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimeEdit>

#include <array>

namespace quorv::scheduler {

namespace {

// The lead times offered for a reminder, in minutes, with their texts' identities.
constexpr std::array<std::pair<const char *, int>, 25> reminderTimes = {{
    {"scxTime0m", 0},    {"scxTime5m", 5},    {"scxTime10m", 10},  {"scxTime15m", 15},   {"scxTime20m", 20},
    {"scxTime30m", 30},  {"scxTime1h", 60},   {"scxTime2h", 120},  {"scxTime3h", 180},   {"scxTime4h", 240},
    {"scxTime5h", 300},  {"scxTime6h", 360},  {"scxTime7h", 420},  {"scxTime8h", 480},   {"scxTime9h", 540},
    {"scxTime10h", 600}, {"scxTime11h", 660}, {"scxTime12h", 720}, {"scxTime18h", 1080}, {"scxTime1d", 1440},
    {"scxTime2d", 2880}, {"scxTime3d", 4320}, {"scxTime4d", 5760}, {"scxTime1w", 10080}, {"scxTime2w", 20160},
}};

// A value not among the items selects the first item instead of leaving none selected.
void selectData(QComboBox *box, const QVariant &value)
{
    const int index = box->findData(value);
    box->setCurrentIndex(index >= 0 ? index : 0);
}

} // namespace

// With no store given, StringsStore::instance() is used. m_strings is a reference, so the store
// must outlive the dialog.
EventDialog::EventDialog(strings::StringsStore *strings, QWidget *parent)
    : QDialog(parent), m_strings(strings ? *strings : strings::StringsStore::instance())
{
    setObjectName(QStringLiteral("eventDialog"));
    setModal(true);
    // These defaults run the editor modally and warn in a message box titled like the dialog;
    // setRecurrenceEditorRunner and setMessageHandler replace them.
    m_runRecurrenceEditor = [](RecurrenceEditor &editor) { return editor.exec(); };
    m_showMessage = [this](const QString &message) { QMessageBox::warning(this, windowTitle(), message); };
    buildForm();
    // Written once more now that the labels have their buddies, which keep their shortcut marks.
    strings::retranslate(this, m_strings);
    // Texts follow a change of language while the dialog is open.
    strings::followStore(this, m_strings);
    // Texts that are built rather than bound must be redone by hand: the recurrence summary, the
    // title, and the reminder entries inserted by selectReminderMinutes, which are recognised by
    // having no bound identity.
    connect(&m_strings, &strings::StringsStore::changed, this, [this] {
        refreshRecurrenceSummary();
        refreshTitle();
        for (int index = 0; index < m_reminderTime->count(); ++index)
            if (strings::boundItemIdentity(m_reminderTime, index).isEmpty())
                m_reminderTime->setItemText(index, minutesText(m_reminderTime->itemData(index).toInt()));
    });
    // Loading a fresh event here sets the widgets and the remembered values even if setEvent is
    // never called. At 14:37 the event runs from 14:00 to 14:30.
    SchedulerEvent fresh;
    const QDateTime now = QDateTime::currentDateTime();
    fresh.start = QDateTime(now.date(), QTime(now.time().hour(), 0));
    fresh.finish = fresh.start.addSecs(30 * 60);
    setEvent(fresh);
}

QString EventDialog::text(const char *identity) const
{
    return m_strings.text(QString::fromLatin1(identity));
}

// Used for lead times that are not in the offered list.
QString EventDialog::minutesText(int minutes) const
{
    return QString::number(minutes) + QLatin1Char(' ') + text("scxSuffixMinutes");
}

QLabel *EventDialog::boundLabel(const char *identity)
{
    auto *label = new QLabel(this);
    strings::bindText(label, QString::fromLatin1(identity), m_strings);
    return label;
}

// Adds the item with empty text and binds its text by identity to the index just added (count -
// 1).
void EventDialog::addBoundItem(QComboBox *box, const QString &identity, const QVariant &value)
{
    box->addItem(QString(), value);
    strings::bindItemText(box, box->count() - 1, identity, m_strings);
}

void EventDialog::buildForm()
{
    m_subject = new QLineEdit(this);
    m_subject->setObjectName(QStringLiteral("subject"));
    m_location = new QLineEdit(this);
    m_location->setObjectName(QStringLiteral("location"));
    m_label = new QComboBox(this);
    m_label->setObjectName(QStringLiteral("label"));
    // The item index equals the label index because items are added in order from 0, and the
    // binding uses that index.
    for (int label = 0; label < EventLabels::count; ++label)
    {
        m_label->addItem(EventLabels::swatch(label), QString(), label);
        strings::bindItemText(m_label, label, EventLabels::identity(label), m_strings);
    }

    const QString dateFormat = QLocale().dateFormat(QLocale::ShortFormat);
    const QString timeFormat = QLocale().timeFormat(QLocale::ShortFormat);
    auto dateEdit = [&](const QString &name) {
        auto *edit = new QDateEdit(this);
        edit->setObjectName(name);
        edit->setCalendarPopup(true);
        edit->setDisplayFormat(dateFormat);
        // The system's date format, with month names in the interface language.
        edit->setLocale(m_strings.locale());
        // The connection has the edit as its context, so it ends when the widget is destroyed.
        connect(&m_strings, &strings::StringsStore::changed, edit, [this, edit] { edit->setLocale(m_strings.locale()); });
        return edit;
    };
    auto timeEdit = [&](const QString &name) {
        auto *edit = new QTimeEdit(this);
        edit->setObjectName(name);
        edit->setDisplayFormat(timeFormat);
        return edit;
    };
    m_startDate = dateEdit(QStringLiteral("startDate"));
    m_startTime = timeEdit(QStringLiteral("startTime"));
    m_endDate = dateEdit(QStringLiteral("endDate"));
    m_endTime = timeEdit(QStringLiteral("endTime"));
    m_allDay = new QCheckBox(this);
    strings::bindText(m_allDay, QStringLiteral("scxAllDayEvent"), m_strings);
    m_allDay->setObjectName(QStringLiteral("allDay"));
    // This only hides the time edits; shownStart and shownFinish read the all-day state from the
    // check box itself.
    connect(m_allDay, &QCheckBox::toggled, this, &EventDialog::showAllDay);

    m_resource = new QComboBox(this);
    m_resource->setObjectName(QStringLiteral("resource"));
    m_showTimeAs = new QComboBox(this);
    m_showTimeAs->setObjectName(QStringLiteral("showTimeAs"));
    const std::array<std::pair<const char *, SchedulerEvent::BusyState>, 4> states = {{
        {"scxFree", SchedulerEvent::Free},
        {"scxTentative", SchedulerEvent::Tentative},
        {"scxBusy", SchedulerEvent::Busy},
        {"scxOutOfOffice", SchedulerEvent::OutOfOffice},
    }};
    for (const auto &[identity, state] : states)
        addBoundItem(m_showTimeAs, QString::fromLatin1(identity), int(state));

    m_reminder = new QCheckBox(this);
    strings::bindText(m_reminder, QStringLiteral("scxReminder"), m_strings);
    m_reminder->setObjectName(QStringLiteral("reminder"));
    m_reminderTime = new QComboBox(this);
    m_reminderTime->setObjectName(QStringLiteral("reminderTime"));
    fillReminderTimes();
    // setChecked emits toggled only on a change, so setEvent also sets the combo's enabled state
    // directly.
    connect(m_reminder, &QCheckBox::toggled, m_reminderTime, &QWidget::setEnabled);

    m_recurrenceButton = new QPushButton(this);
    strings::bindText(m_recurrenceButton, QStringLiteral("scxRecurrence"), m_strings);
    m_recurrenceButton->setObjectName(QStringLiteral("recurrence"));
    m_recurrenceSummary = new QLabel(this);
    m_recurrenceSummary->setObjectName(QStringLiteral("recurrenceSummary"));
    connect(m_recurrenceButton, &QPushButton::clicked, this, &EventDialog::editRecurrence);

    m_message = new QPlainTextEdit(this);
    m_message->setObjectName(QStringLiteral("message"));
    m_message->setTabChangesFocus(true);

    // Lays two or three widgets side by side, with a trailing stretch that keeps them at their
    // size on the left.
    auto pair = [](QWidget *first, QWidget *second, QWidget *third = nullptr) {
        auto *row = new QHBoxLayout;
        row->addWidget(first);
        row->addWidget(second);
        if (third)
            row->addWidget(third);
        row->addStretch();
        return row;
    };
    auto *form = new QFormLayout;
    auto addRow = [&](const char *identity, QWidget *field) {
        QLabel *label = boundLabel(identity);
        label->setBuddy(field);
        form->addRow(label, field);
    };
    addRow("scxSubject", m_subject);
    addRow("scxLocation", m_location);
    addRow("scxLabel", m_label);
    // Rows of several fields get a label whose shortcut goes to the date.
    QLabel *startLabel = boundLabel("scxStartTime");
    startLabel->setBuddy(m_startDate);
    form->addRow(startLabel, pair(m_startDate, m_startTime, m_allDay));
    QLabel *endLabel = boundLabel("scxEndTime");
    endLabel->setBuddy(m_endDate);
    form->addRow(endLabel, pair(m_endDate, m_endTime));
    addRow("scxResource", m_resource);
    addRow("scxShowTimeAs", m_showTimeAs);
    // The check box and the button serve as their rows' labels.
    form->addRow(m_reminder, m_reminderTime);
    form->addRow(m_recurrenceButton, m_recurrenceSummary);

    auto *buttons = new QDialogButtonBox(this);
    strings::addBoundButton(buttons, QDialogButtonBox::AcceptRole, QStringLiteral("scxOk"), m_strings);
    strings::addBoundButton(buttons, QDialogButtonBox::RejectRole, QStringLiteral("scxCancel"), m_strings);
    connect(buttons, &QDialogButtonBox::accepted, this, &EventDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_subject, &QLineEdit::textChanged, this, &EventDialog::refreshTitle);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(m_message, 1);
    layout->addWidget(buttons);
}

void EventDialog::fillReminderTimes()
{
    for (const auto &[identity, minutes] : reminderTimes)
        addBoundItem(m_reminderTime, QString::fromLatin1(identity), minutes);
}

void EventDialog::selectReminderMinutes(int minutes)
{
    // An unlisted lead time is inserted at its sorted place: 45 goes after 30 and before 60. It
    // has no bound identity, so the store's changed handler rewrites its text.
    if (m_reminderTime->findData(minutes) < 0) {
        // A lead time not offered stays as it is, shown in minutes.
        int position = 0;
        while (position < m_reminderTime->count() && m_reminderTime->itemData(position).toInt() < minutes)
            ++position;
        m_reminderTime->insertItem(position, minutesText(minutes), minutes);
    }
    selectData(m_reminderTime, minutes);
}

void EventDialog::setResources(const QList<SchedulerResource> &resources)
{
    // Read only when setEvent rebuilds the resource combo, so a later call takes effect at the
    // next setEvent.
    m_resources = resources;
}

void EventDialog::setEvent(const SchedulerEvent &event)
{
    m_event = event;
    m_recurrenceEdited = false;
    // When fromText gives nothing for a series, the summary shows the raw text, and event() keeps
    // recurrenceInfo as long as the rule is not edited.
    m_recurrence = event.isPattern() ? RecurrencePattern::fromText(event.recurrenceInfo) : std::nullopt;
    // Only single events and series may get a rule; other types keep the button disabled.
    const bool mayRecur = event.eventType == SchedulerEvent::Single || event.eventType == SchedulerEvent::Pattern;
    m_recurrenceButton->setEnabled(mayRecur);

    m_subject->setText(event.caption);
    m_location->setText(event.location);
    selectData(m_label, EventLabels::normalized(event.labelColor));
    m_message->setPlainText(event.message);
    selectData(m_showTimeAs, int(event.state));

    // Rebuilt for each event: a "none" item with a null value first, then the known resources,
    // then the event's own id if no known resource has it. An unknown resource is thus shown by
    // its id and kept.
    m_resource->clear();
    addBoundItem(m_resource, QStringLiteral("scxEventLabelNone"), QVariant());
    for (const SchedulerResource &resource : std::as_const(m_resources))
        m_resource->addItem(resource.name, resource.id);
    if (!event.resourceId.isNull() && m_resource->findData(event.resourceId) < 0)
        m_resource->addItem(event.resourceId.toString(), event.resourceId);
    selectData(m_resource, event.resourceId);

    // An event without a start is shown from the next full hour; it is stored only when the user saves.
    const QDateTime now = QDateTime::currentDateTime();
    const QDateTime start = event.start.isValid() ? event.start : QDateTime(now.date(), QTime(now.time().hour(), 0));
    // A missing or reversed finish is shown equal to the start. If the user leaves the end alone,
    // event() still writes back the stored finish.
    const QDateTime finish = event.finish.isValid() && event.finish >= start ? event.finish : start;
    m_allDay->setChecked(event.isAllDay());
    m_startDate->setDate(start.date());
    m_startTime->setTime(start.time());
    // An all-day event stored up to the next midnight shows its last day. 3 May 00:00 to 5 May
    // 00:00 shows 3 to 4 May, and shownFinish adds the day back.
    const bool endsAtMidnight = finish.time() == QTime(0, 0) && finish.date() > start.date();
    m_endDate->setDate(event.isAllDay() && endsAtMidnight ? finish.date().addDays(-1) : finish.date());
    m_endTime->setTime(finish.time());
    showAllDay(event.isAllDay());

    m_reminder->setChecked(event.isReminderOn());
    m_reminderTime->setEnabled(event.isReminderOn());
    // Negative stored minutes are shown as 0. event() writes back the stored value while the
    // choice is unchanged.
    selectReminderMinutes(std::max(0, event.reminderMinutesBeforeStart));
    // Taken after every widget is set, so event() compares like with like. Indexes are kept rather
    // than values because an unknown label or state is shown as the first item.
    m_loadedStart = shownStart();
    m_loadedFinish = shownFinish();
    m_loadedChoices = {m_label->currentIndex(), m_showTimeAs->currentIndex(), m_reminderTime->currentIndex()};
    refreshRecurrenceSummary();
    refreshTitle();
}

SchedulerEvent EventDialog::event() const
{
    SchedulerEvent result = m_event;
    result.caption = m_subject->text();
    result.location = m_location->text();
    result.message = m_message->toPlainText();
    // A stored value the dialog cannot show (an unknown label or state) stays unless the user chose another.
    if (m_label->currentIndex() != m_loadedChoices.label)
        result.labelColor = m_label->currentData().toInt();
    if (m_showTimeAs->currentIndex() != m_loadedChoices.state)
        result.state = SchedulerEvent::BusyState(m_showTimeAs->currentData().toInt());
    // Always taken from the combo; an unknown stored id survives because setEvent added it as an
    // item.
    result.resourceId = m_resource->currentData();
    result.options.setFlag(SchedulerEvent::AllDay, m_allDay->isChecked());

    // Times the user left as shown keep their stored value (to the second, or even when odd).
    const bool allDayKept = m_allDay->isChecked() == m_event.isAllDay();
    // Toggling all day makes both times come from the form, since the shown values then mean
    // something else.
    const bool startKept = allDayKept && m_event.start.isValid() && shownStart() == m_loadedStart;
    result.start = startKept ? m_event.start : shownStart();
    // A kept finish also must not fall before a start the user moved, so a moved start never ends
    // up after an untouched stored end.
    const bool finishKept =
        allDayKept && shownFinish() == m_loadedFinish && (startKept || m_event.finish >= result.start);
    result.finish = finishKept ? m_event.finish : shownFinish();

    const bool minutesKept = m_reminderTime->currentIndex() == m_loadedChoices.reminderTime;
    const int minutes = minutesKept ? m_event.reminderMinutesBeforeStart : m_reminderTime->currentData().toInt();
    const bool reminderOn = m_reminder->isChecked();
    result.options.setFlag(SchedulerEvent::ReminderOn, reminderOn);
    result.reminderMinutesBeforeStart = minutes;
    // The reminder date is recomputed only when the reminder is switched on, its lead time changes
    // or the start moves, and otherwise the stored date stays. With a start of 10:00 and 15
    // minutes it is 09:45, and a negative lead counts as 0.
    if (reminderOn && (!m_event.isReminderOn() || minutes != m_event.reminderMinutesBeforeStart || !startKept))
        result.reminderDate = result.start.addSecs(-60LL * std::max(0, minutes));

    // Without an edit the stored type and rule text stay, so an unreadable rule is not lost.
    if (m_recurrenceEdited) {
        result.eventType = m_recurrence ? SchedulerEvent::Pattern : SchedulerEvent::Single;
        result.recurrenceInfo = m_recurrence ? m_recurrence->toText(m_allDay->isChecked(), result.start) : QString();
    }
    return result;
}

void EventDialog::setRecurrence(const std::optional<RecurrencePattern> &pattern)
{
    m_recurrence = pattern;
    m_recurrenceEdited = true;
    refreshRecurrenceSummary();
}

QString EventDialog::validationError() const
{
    // All-day events compare dates only, so an end date equal to the start date is one valid day.
    // Timed events may end exactly at their start.
    const bool endsTooEarly =
        m_allDay->isChecked() ? m_endDate->date() < m_startDate->date() : shownFinish() < shownStart();
    return endsTooEarly ? text("scxWrongTimeBounds") : QString();
}

void EventDialog::accept()
{
    const QString error = validationError();
    if (!error.isEmpty()) {
        m_showMessage(error);
        return;
    }
    QDialog::accept();
}

void EventDialog::setRecurrenceEditorRunner(RecurrenceEditorRunner runner)
{
    // An empty function is ignored, so the default stays in place; setMessageHandler does the
    // same.
    if (runner)
        m_runRecurrenceEditor = std::move(runner);
}

void EventDialog::setMessageHandler(MessageHandler handler)
{
    if (handler)
        m_showMessage = std::move(handler);
}

void EventDialog::editRecurrence()
{
    RecurrenceEditor editor(&m_strings, this);
    const QDateTime start = shownStart();
    // With no rule yet, the editor starts from the default for the shown start.
    editor.setPattern(m_recurrence.value_or(RecurrencePattern::defaultFor(start)), start.date());
    const int result = m_runRecurrenceEditor(editor);
    // Any other result, such as cancelling, leaves the rule and m_recurrenceEdited as they were.
    if (result == QDialog::Accepted)
        setRecurrence(editor.pattern());
    else if (result == RecurrenceEditor::RemoveRecurrence)
        setRecurrence(std::nullopt);
}

void EventDialog::showAllDay(bool allDay)
{
    m_startTime->setVisible(!allDay);
    m_endTime->setVisible(!allDay);
}

void EventDialog::refreshRecurrenceSummary()
{
    if (!m_recurrence) {
        // A series whose rule could not be read and was not edited shows its stored text raw.
        // After the rule is removed, the summary is empty.
        const bool unreadable = m_event.isPattern() && !m_recurrenceEdited;
        m_recurrenceSummary->setText(unreadable ? m_event.recurrenceInfo : QString());
        return;
    }
    static constexpr std::array<const char *, 4> names = {"scxDaily", "scxWeekly", "scxMonthly", "scxYearly"};
    // Indexed by the frequency's value, so the names must stay in the enum's order.
    m_recurrenceSummary->setText(text(names[std::size_t(m_recurrence->frequency)]));
}

void EventDialog::refreshTitle()
{
    const QString subject = m_subject->text().trimmed();
    // A blank or spaces-only subject uses the untitled text.
    setWindowTitle((subject.isEmpty() ? text("scxUntitled") : subject) + QStringLiteral(" - ") + text("scxEvent"));
}

QDateTime EventDialog::shownStart() const
{
    // An all-day start is the start of its date, by QDate::startOfDay, which also copes with days
    // whose midnight does not exist.
    return m_allDay->isChecked() ? m_startDate->date().startOfDay()
                                 : QDateTime(m_startDate->date(), m_startTime->time());
}

QDateTime EventDialog::shownFinish() const
{
    // An all-day end is the midnight after the end date, so a one-day event spans from its start
    // to the next midnight.
    return m_allDay->isChecked() ? m_endDate->date().addDays(1).startOfDay()
                                 : QDateTime(m_endDate->date(), m_endTime->time());
}

} // namespace quorv::scheduler
