/*
 * Shows the due reminders reported by the scheduler in a top-level window that has open, dismiss
 * and snooze actions. setReminders(), connected to remindersChanged, replaces m_reminders,
 * rebuilds the list while keeping the selection by event id and recurrence index, and then shows
 * or hides the window. Each row stores its index into m_reminders, which selectedReminders() maps
 * back to reminders. Each action passes the selection to the scheduler and then calls check(). A
 * 30-second timer refreshes the "due in" texts while the window is visible, and retranslate()
 * rewrites every word when the strings store changes.
 */
#include "platform/scheduler/reminderwindow.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <array>

namespace quorv::scheduler {

namespace {

// Each entry is a text identity and a minute count. Combo item i matches entry i, because the
// constructor and retranslate() both walk this table in order.
constexpr std::array<std::pair<const char *, int>, 15> snoozeTimes = {{
    {"scxTime5m", 5},
    {"scxTime10m", 10},
    {"scxTime15m", 15},
    {"scxTime30m", 30},
    {"scxTime1h", 60},
    {"scxTime2h", 120},
    {"scxTime4h", 240},
    {"scxTime8h", 480},
    {"scxTime12h", 720},
    {"scxTime1d", 1440},
    {"scxTime2d", 2880},
    {"scxTime3d", 4320},
    {"scxTime4d", 5760},
    {"scxTime1w", 10080},
    {"scxTime2w", 20160},
}};

// The window's own text, beside the calendar's: registered here unless a language did so first.
const QString overdueIdentity = QStringLiteral("quorvReminderOverdue");

// Only the first "%s" is replaced, or, when there is none, the first "%d". For example, "%s
// overdue" with "5 minutes" gives "5 minutes overdue", and a pattern with neither placeholder
// comes back unchanged.
QString withArgument(QString pattern, const QString &value)
{
    const qsizetype at = pattern.indexOf(QLatin1String("%s"));
    if (at >= 0)
        return pattern.replace(at, 2, value);
    const qsizetype number = pattern.indexOf(QLatin1String("%d"));
    return number >= 0 ? pattern.replace(number, 2, value) : pattern;
}

bool sameReminder(const Reminder &a, const Reminder &b)
{
    // Reminders are matched by event and occurrence only, so a selection survives a rebuild from
    // fresh copies.
    return a.eventId == b.eventId && a.recurrenceIndex == b.recurrenceIndex;
}

} // namespace

QList<int> ReminderWindow::snoozeMinutes()
{
    QList<int> minutes;
    for (const auto &entry : snoozeTimes)
        minutes << entry.second;
    return minutes;
}

// A null `strings` falls back to StringsStore::instance().
ReminderWindow::ReminderWindow(ReminderScheduler *scheduler, strings::StringsStore *strings, QWidget *parent)
    : QWidget(parent, Qt::Window), m_scheduler(scheduler),
      m_strings(strings ? *strings : strings::StringsStore::instance()), m_caption(new QLabel(this)),
      m_startTime(new QLabel(this)), m_list(new QTreeWidget(this)), m_dismissAll(new QPushButton(this)),
      m_open(new QPushButton(this)), m_dismiss(new QPushButton(this)), m_snoozeLabel(new QLabel(this)),
      m_snoozeTime(new QComboBox(this)), m_snooze(new QPushButton(this))
{
    // Beyond the designed texts, so registered by the window that uses it; the calendar's table
    // holds its translations.
    if (!m_strings.isKnown(overdueIdentity))
        m_strings.registerDefault(overdueIdentity, QStringLiteral("%s overdue"));
    setObjectName(QStringLiteral("reminderWindow"));
    m_caption->setObjectName(QStringLiteral("caption"));
    QFont bold = m_caption->font();
    bold.setBold(true);
    m_caption->setFont(bold);
    m_startTime->setObjectName(QStringLiteral("startTime"));
    m_list->setObjectName(QStringLiteral("reminders"));
    m_list->setColumnCount(2);
    m_list->setRootIsDecorated(false);
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Column 0 holds the subject and stretches; column 1 holds the due-in text.
    m_list->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_dismissAll->setObjectName(QStringLiteral("dismissAll"));
    m_open->setObjectName(QStringLiteral("openItem"));
    m_dismiss->setObjectName(QStringLiteral("dismiss"));
    m_snooze->setObjectName(QStringLiteral("snooze"));
    m_snoozeTime->setObjectName(QStringLiteral("snoozeTime"));
    m_snoozeLabel->setBuddy(m_snoozeTime);
    for (const auto &entry : snoozeTimes)
        m_snoozeTime->addItem(QString(), entry.second);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_dismissAll);
    buttons->addStretch();
    buttons->addWidget(m_open);
    buttons->addWidget(m_dismiss);
    auto *snoozeRow = new QHBoxLayout;
    snoozeRow->addWidget(m_snoozeTime, 1);
    snoozeRow->addWidget(m_snooze);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_caption);
    layout->addWidget(m_startTime);
    layout->addWidget(m_list, 1);
    layout->addLayout(buttons);
    layout->addWidget(m_snoozeLabel);
    layout->addLayout(snoozeRow);
    resize(420, 320);

    connect(m_list, &QTreeWidget::itemSelectionChanged, this, &ReminderWindow::refreshDetails);
    connect(m_list, &QTreeWidget::itemDoubleClicked, this, &ReminderWindow::openSelected);
    connect(m_open, &QPushButton::clicked, this, &ReminderWindow::openSelected);
    connect(m_dismiss, &QPushButton::clicked, this, &ReminderWindow::dismissSelected);
    connect(m_dismissAll, &QPushButton::clicked, this, &ReminderWindow::dismissAll);
    connect(m_snooze, &QPushButton::clicked, this, &ReminderWindow::snoozeSelected);
    // Without a scheduler, the list changes only through direct setReminders() calls, and the
    // action slots return early.
    if (m_scheduler)
        connect(m_scheduler, &ReminderScheduler::remindersChanged, this, &ReminderWindow::setReminders);
    connect(&m_strings, &strings::StringsStore::changed, this, &ReminderWindow::retranslate);
    // "Due in" counts down while the window is open.
    connect(&m_countdown, &QTimer::timeout, this, [this] {
        if (isVisible())
            fillList(selectedReminders());
    });
    m_countdown.start(30 * 1000);
    // This runs last, once every widget and connection exists, and it also fills the list for the
    // first time.
    retranslate();
}

void ReminderWindow::retranslate()
{
    m_list->setHeaderLabels({text("scxrSubject"), text("scxrDueIn")});
    m_dismissAll->setText(text("scxrDismissAllButton"));
    m_open->setText(text("scxrOpenItemButton"));
    m_dismiss->setText(text("scxrDismissButton"));
    m_snooze->setText(text("scxrSnoozeButton"));
    m_snoozeLabel->setText(text("scxrSnoozeLabel"));
    // The item index equals the table index, as set up in the constructor.
    for (std::size_t index = 0; index < snoozeTimes.size(); ++index)
        m_snoozeTime->setItemText(int(index), text(snoozeTimes[index].first));
    fillList(selectedReminders());
}

QString ReminderWindow::text(const char *identity) const
{
    return m_strings.text(QString::fromLatin1(identity));
}

QList<Reminder> ReminderWindow::selectedReminders() const
{
    QList<Reminder> selected;
    const QList<QTreeWidgetItem *> items = m_list->selectedItems();
    for (const QTreeWidgetItem *item : items) {
        const int index = item->data(0, Qt::UserRole).toInt();
        // A row index outside m_reminders is skipped rather than read.
        if (index >= 0 && index < m_reminders.size())
            selected << m_reminders.at(index);
    }
    return selected;
}

QString ReminderWindow::dueInText(const QDateTime &start, const QDateTime &now) const
{
    const qint64 seconds = now.secsTo(start);
    const bool overdue = seconds < 0;
    // Ahead, a part of a minute counts as a whole one; behind, only whole minutes count.
    const qint64 minutes = overdue ? -seconds / 60 : (seconds + 59) / 60;
    struct Unit
    {
        qint64 minutes;
        const char *one;
        const char *many;
    };
    static constexpr std::array<Unit, 4> units = {{{10080, "scxSuffixWeek", "scxSuffixWeeks"},
                                                   {1440, "scxSuffixDay", "scxSuffixDays"},
                                                   {60, "scxSuffixHour", "scxSuffixHours"},
                                                   {1, "scxSuffixMinute", "scxSuffixMinutes"}}};
    QString amount;
    for (const Unit &unit : units) {
        // The largest unit that fits is used and the remainder is dropped, e.g. 1500 minutes gives
        // "1" day. The minute unit is always taken as a last resort, so 0 minutes reads as "0"
        // with the plural word.
        if (minutes >= unit.minutes || unit.minutes == 1) {
            const qint64 count = minutes / unit.minutes;
            amount = QString::number(count) + QLatin1Char(' ') + text(count == 1 ? unit.one : unit.many);
            break;
        }
    }
    return overdue ? withArgument(m_strings.text(overdueIdentity), amount) : amount;
}

void ReminderWindow::setReminders(const QList<Reminder> &reminders)
{
    // The selection is read before m_reminders is replaced, because the row indices point into the
    // old list.
    const QList<Reminder> chosen = selectedReminders();
    m_reminders = reminders;
    fillList(chosen);
    if (m_reminders.isEmpty()) {
        hide();
    } else if (!isVisible()) {
        show();
        raise();
    }
}

void ReminderWindow::fillList(const QList<Reminder> &chosen)
{
    // The scheduler's clock is used when there is one, so the due times agree with it.
    const QDateTime now = m_scheduler ? m_scheduler->now() : QDateTime::currentDateTime();
    // Clearing and selecting rows would otherwise emit itemSelectionChanged for each row;
    // refreshDetails() runs once at the end instead.
    const QSignalBlocker quiet(m_list);
    m_list->clear();
    for (qsizetype index = 0; index < m_reminders.size(); ++index) {
        const Reminder &reminder = m_reminders.at(index);
        const QString caption = reminder.caption.isEmpty() ? text("scxUntitledEvent") : reminder.caption;
        auto *item = new QTreeWidgetItem(m_list, {caption, dueInText(reminder.start, now)});
        item->setData(0, Qt::UserRole, int(index));
        const bool wasChosen = std::any_of(chosen.begin(), chosen.end(),
                                           [&](const Reminder &other) { return sameReminder(other, reminder); });
        item->setSelected(wasChosen);
    }
    // When no chosen reminder is left, the first row is selected.
    if (m_list->selectedItems().isEmpty() && m_list->topLevelItemCount() > 0)
        m_list->topLevelItem(0)->setSelected(true);
    const qsizetype count = m_reminders.size();
    // A count other than 1, including 0, uses the plural caption with the number.
    setWindowTitle(count == 1 ? text("scxrCaptionReminder")
                              : withArgument(text("scxrCaptionReminders"), QString::number(count)));
    refreshDetails();
}

void ReminderWindow::openSelected()
{
    const QList<Reminder> selected = selectedReminders();
    // Only the first selected reminder is opened.
    if (!selected.isEmpty())
        Q_EMIT openRequested(selected.first());
}

void ReminderWindow::dismissSelected()
{
    if (!m_scheduler)
        return;
    const QList<Reminder> selected = selectedReminders();
    for (const Reminder &reminder : selected)
        m_scheduler->dismiss(reminder);
    m_scheduler->check();
}

void ReminderWindow::dismissAll()
{
    if (!m_scheduler)
        return;
    // This is a copy, so the loop does not run over m_reminders if the scheduler's calls lead to
    // setReminders() replacing it.
    const QList<Reminder> all = m_reminders;
    for (const Reminder &reminder : all)
        m_scheduler->dismiss(reminder);
    m_scheduler->check();
}

void ReminderWindow::snoozeSelected()
{
    if (!m_scheduler)
        return;
    const QList<Reminder> selected = selectedReminders();
    // The item data is the minute count from snoozeTimes.
    const int minutes = m_snoozeTime->currentData().toInt();
    for (const Reminder &reminder : selected)
        m_scheduler->snooze(reminder, minutes);
    m_scheduler->check();
}

void ReminderWindow::refreshDetails()
{
    const QList<Reminder> selected = selectedReminders();
    const bool any = !selected.isEmpty();
    // Opening needs exactly one selected reminder; dismissing and snoozing need at least one.
    m_open->setEnabled(selected.size() == 1);
    m_dismiss->setEnabled(any);
    m_snooze->setEnabled(any);
    m_dismissAll->setEnabled(!m_reminders.isEmpty());
    if (selected.size() == 1) {
        const Reminder &reminder = selected.first();
        m_caption->setText(reminder.caption.isEmpty() ? text("scxUntitledEvent") : reminder.caption);
        // The system's format, with month names in the interface language.
        const QString start =
            m_strings.locale().toString(reminder.start, QLocale().dateTimeFormat(QLocale::ShortFormat));
        m_startTime->setText(withArgument(text("scxrStartTime"), start));
    } else {
        // Several selected reminders show a count; with none, the caption is cleared.
        m_caption->setText(any ? withArgument(text("scxrSelected"), QString::number(selected.size())) : QString());
        m_startTime->clear();
    }
}

} // namespace quorv::scheduler
