/*
 * Opens each scheduler window or menu with the calendar strings registered and checks what a
 * person would read in it. shownTexts gathers titles, labels, buttons, group titles, combo items,
 * tree headers and menu entries, and removes the shortcut ampersand where Qt would hide it. The
 * test then fails on any text that still looks like an unregistered string identity or keeps a
 * lone ampersand. The data rows name the windows, and the test builds the matching one.
 */
#include "platform/scheduler/eventdialog.h"
#include "platform/calendar/memoryeventstorage.h"
#include "platform/scheduler/occurrencechoice.h"
#include "platform/scheduler/recurrenceeditor.h"
#include "platform/calendar/reminderscheduler.h"
#include "platform/scheduler/reminderwindow.h"
#include "platform/scheduler/schedulermenus.h"
#include "platform/strings/calendarstrings.h"
#include "platform/strings/stringsstore.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QRegularExpression>
#include <QTest>
#include <QTreeWidget>

#include <memory>

using namespace quorv::scheduler;
using quorv::strings::StringsStore;

namespace {

// Every text a person reads in `widget` and its children, each with where it was found.
QStringList shownTexts(const QWidget &widget)
{
    // Each entry is prefixed with where it was found, so a failure message points at the kind of
    // widget.
    QStringList texts{QStringLiteral("title: ") + widget.windowTitle()};
    for (const QLabel *label : widget.findChildren<QLabel *>()) {
        // Without a buddy a label shows an ampersand as it is, so the shortcut mark would be seen.
        const QString shown =
            label->buddy() ? QString(label->text()).remove(QRegularExpression("&(?!&)")) : label->text();
        texts << QStringLiteral("label: ") + shown;
    }
    for (const QAbstractButton *button : widget.findChildren<QAbstractButton *>())
        texts << QStringLiteral("button: ") + QString(button->text()).remove(QRegularExpression("&(?!&)"));
    for (const QGroupBox *box : widget.findChildren<QGroupBox *>())
        texts << QStringLiteral("group: ") + box->title();
    for (const QComboBox *box : widget.findChildren<QComboBox *>())
        for (int item = 0; item < box->count(); ++item)
            texts << QStringLiteral("choice: ") + box->itemText(item);
    for (const QTreeWidget *tree : widget.findChildren<QTreeWidget *>())
        for (int column = 0; column < tree->columnCount(); ++column)
            texts << QStringLiteral("header: ") + tree->headerItem()->text(column);
    // Child menus here, and below the widget itself when it is a menu, since findChildren does not
    // include the widget.
    for (const QMenu *menu : widget.findChildren<QMenu *>())
        for (const QAction *action : menu->actions())
            texts << QStringLiteral("menu: ") + QString(action->text()).remove(QRegularExpression("&(?!&)"));
    if (auto *menu = qobject_cast<const QMenu *>(&widget))
        for (const QAction *action : menu->actions())
            texts << QStringLiteral("menu: ") + QString(action->text()).remove(QRegularExpression("&(?!&)"));
    return texts;
}

} // namespace

class DialogTextsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void everyTextIsRegisteredAndShownClean_data();
    void everyTextIsRegisteredAndShownClean();
};

void DialogTextsTest::everyTextIsRegisteredAndShownClean_data()
{
    QTest::addColumn<QString>("window");
    for (const char *window : {"event dialog", "recurrence editor", "open occurrence", "delete occurrence",
                               "reminder window", "free time menu", "event menu"})
        QTest::newRow(window) << QString::fromLatin1(window);
}

void DialogTextsTest::everyTextIsRegisteredAndShownClean()
{
    QFETCH(QString, window);
    // Each data row builds its own store, storage, reminder scheduler and menus, so nothing
    // carries over between windows.
    StringsStore strings;
    quorv::strings::registerCalendarStrings(strings);
    MemoryEventStorage storage;
    ReminderScheduler reminders(&storage);
    SchedulerMenus menus(&strings);
    QWidget owner;
    // Owns the window; the menus are created without a parent, so this pointer takes them over.
    std::unique_ptr<QWidget> shown;
    if (window == "event dialog")
        shown = std::make_unique<EventDialog>(&strings);
    else if (window == "recurrence editor")
        shown = std::make_unique<RecurrenceEditor>(&strings);
    else if (window == "open occurrence")
        shown = std::make_unique<OccurrenceChoice>(OccurrenceChoice::Action::Open, QString(), &strings);
    else if (window == "delete occurrence")
        shown = std::make_unique<OccurrenceChoice>(OccurrenceChoice::Action::Delete, QString(), &strings);
    else if (window == "reminder window")
        shown = std::make_unique<ReminderWindow>(&reminders, &strings);
    else if (window == "free time menu")
        shown.reset(menus.createFreeTimeMenu(nullptr));
    else
        shown.reset(menus.createEventMenu(SchedulerEvent(), true, nullptr));

    const QStringList texts = shownTexts(*shown);
    // More than five texts guards against a window built empty or a search that matches nothing.
    QVERIFY(texts.size() > 5);
    for (const QString &text : texts) {
        // Drops the "where: " prefix and keeps everything after the first separator.
        const QString value = text.section(QStringLiteral(": "), 1);
        // An identity shown as it is means its default was never registered.
        QVERIFY2(!value.contains(QRegularExpression(QStringLiteral("\\b(scx|secx|quorv)[A-Z]"))), qPrintable(text));
        // A lone ampersand left after stripping would be seen as it is.
        QVERIFY2(!value.contains(QRegularExpression(QStringLiteral("&(?!&)"))), qPrintable(text));
    }
}

QTEST_MAIN(DialogTextsTest)
#include "tst_dialogtexts.moc"
