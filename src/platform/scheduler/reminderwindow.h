#pragma once

#include "platform/calendar/reminder.h"
#include "platform/calendar/reminderscheduler.h"
#include "platform/strings/stringsstore.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>

class QComboBox;
class QLabel;
class QPushButton;
class QTreeWidget;

namespace quorv::scheduler {

// The window of due reminders: the events with their subject and how soon they start, the chosen
// one's caption and start over the list. Open Item asks the owner to open the event; Dismiss and
// Dismiss All end reminders and Snooze puts them off by the chosen time, all through the
// ReminderScheduler (and so through the storage). It shows itself when reminders fall due and
// hides when none is left.
class ReminderWindow : public QWidget
{
    Q_OBJECT

public:
    // The snooze times offered, in minutes; five minutes is chosen at first.
    static QList<int> snoozeMinutes();

    explicit ReminderWindow(ReminderScheduler *scheduler, strings::StringsStore *strings = nullptr,
                            QWidget *parent = nullptr);

    QList<Reminder> reminders() const { return m_reminders; }
    QList<Reminder> selectedReminders() const;
    // "5 minutes", "2 hours", "1 day", or "10 minutes overdue" for `start` seen at `now`.
    QString dueInText(const QDateTime &start, const QDateTime &now) const;

public Q_SLOTS:
    // Shows `reminders`, keeping the chosen ones chosen; hides when there are none.
    void setReminders(const QList<quorv::scheduler::Reminder> &reminders);
    void openSelected();
    void dismissSelected();
    void dismissAll();
    void snoozeSelected();
    // Reads every text again from the strings store (after a language switch).
    void retranslate();

Q_SIGNALS:
    // The user wants to see the event of this reminder.
    void openRequested(const quorv::scheduler::Reminder &reminder);

private:
    // Lists m_reminders, choosing `chosen` again (or the first when none of them is left).
    void fillList(const QList<Reminder> &chosen);
    void refreshDetails();
    QString text(const char *identity) const;

    QPointer<ReminderScheduler> m_scheduler;
    strings::StringsStore &m_strings;
    QList<Reminder> m_reminders;
    QTimer m_countdown;
    QLabel *m_caption;
    QLabel *m_startTime;
    QTreeWidget *m_list;
    QPushButton *m_dismissAll;
    QPushButton *m_open;
    QPushButton *m_dismiss;
    QLabel *m_snoozeLabel;
    QComboBox *m_snoozeTime;
    QPushButton *m_snooze;
};

} // namespace quorv::scheduler
