#pragma once

#include "platform/calendar/recurrencepattern.h"
#include "platform/calendar/schedulerevent.h"
#include "platform/calendar/schedulerresource.h"

#include <QDialog>

#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTimeEdit;
class QVariant;

namespace quorv::strings {
class StringsStore;
}

namespace quorv::scheduler {

class RecurrenceEditor;

// The modal event dialog: subject, location, label, start and end, all day, resource, show time
// as, reminder, recurrence and message. It edits a SchedulerEvent value: what the dialog does not
// show (ids, custom fields, task data, …) comes back out as it went in, and so does every field
// the user left alone. An end before the start is refused with the calendar's message.
class EventDialog : public QDialog
{
    Q_OBJECT

public:
    // Runs the recurrence editor; the default shows it modally. Returns the dialog's result code.
    using RecurrenceEditorRunner = std::function<int(RecurrenceEditor &editor)>;
    using MessageHandler = std::function<void(const QString &message)>;

    explicit EventDialog(strings::StringsStore *strings = nullptr, QWidget *parent = nullptr);

    // The resources offered besides "none"; call before setEvent().
    void setResources(const QList<SchedulerResource> &resources);
    void setEvent(const SchedulerEvent &event);
    // The event given to setEvent() with the dialog's values.
    SchedulerEvent event() const;

    // The series' rule as the dialog holds it, nothing for a single event.
    std::optional<RecurrencePattern> recurrence() const { return m_recurrence; }
    // Makes the event a series with `pattern` (as "New recurring event" does), or single again.
    void setRecurrence(const std::optional<RecurrencePattern> &pattern);

    // Why event() cannot be stored, or empty when it can.
    QString validationError() const;
    // Refuses to close with OK while validationError() is not empty.
    void accept() override;

    void setRecurrenceEditorRunner(RecurrenceEditorRunner runner);
    void setMessageHandler(MessageHandler handler);

public Q_SLOTS:
    // Opens the recurrence editor on the dialog's rule (or the default for its start).
    void editRecurrence();

private:
    void buildForm();
    QString minutesText(int minutes) const;
    QLabel *boundLabel(const char *identity);
    void addBoundItem(QComboBox *box, const QString &identity, const QVariant &value);
    void fillReminderTimes();
    void selectReminderMinutes(int minutes);
    void showAllDay(bool allDay);
    void refreshRecurrenceSummary();
    void refreshTitle();
    QDateTime shownStart() const;
    QDateTime shownFinish() const;
    QString text(const char *identity) const;

    strings::StringsStore &m_strings;
    SchedulerEvent m_event;
    // The times as setEvent() showed them, to tell which ones the user changed.
    QDateTime m_loadedStart;
    QDateTime m_loadedFinish;
    struct LoadedChoices
    {
        int label = -1;
        int state = -1;
        int reminderTime = -1;
    } m_loadedChoices;
    QList<SchedulerResource> m_resources;
    std::optional<RecurrencePattern> m_recurrence;
    bool m_recurrenceEdited = false;
    RecurrenceEditorRunner m_runRecurrenceEditor;
    MessageHandler m_showMessage;

    QLineEdit *m_subject = nullptr;
    QLineEdit *m_location = nullptr;
    QComboBox *m_label = nullptr;
    QDateEdit *m_startDate = nullptr;
    QTimeEdit *m_startTime = nullptr;
    QDateEdit *m_endDate = nullptr;
    QTimeEdit *m_endTime = nullptr;
    QCheckBox *m_allDay = nullptr;
    QComboBox *m_resource = nullptr;
    QComboBox *m_showTimeAs = nullptr;
    QCheckBox *m_reminder = nullptr;
    QComboBox *m_reminderTime = nullptr;
    QPushButton *m_recurrenceButton = nullptr;
    QLabel *m_recurrenceSummary = nullptr;
    QPlainTextEdit *m_message = nullptr;
};

} // namespace quorv::scheduler
