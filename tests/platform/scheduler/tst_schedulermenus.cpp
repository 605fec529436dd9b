/*
 * Tests the scheduler's context menus and its occurrence-or-series choice: which entries each menu
 * holds and in what order, where their texts come from, which signal each entry emits, and that
 * deletion asks first. Menus are built by SchedulerMenus from a StringsStore that init recreates
 * with the calendar strings before every test, so overrides made in one test never reach another.
 * Entries are found by object name, and the helpers turn a menu into the list of those names.
 */
#include "platform/scheduler/occurrencechoice.h"
#include "platform/scheduler/schedulermenus.h"
#include "platform/strings/calendarstrings.h"
#include "platform/strings/stringsstore.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using quorv::scheduler::OccurrenceChoice;
using quorv::scheduler::SchedulerEvent;
using quorv::scheduler::SchedulerMenus;
using quorv::strings::StringsStore;

namespace {

// Names each non-separator entry, naming a submenu by the submenu's own object name, so order and
// nesting compare as plain lists.
QStringList entryNames(const QMenu *menu)
{
    QStringList names;
    const QList<QAction *> actions = menu->actions();
    for (const QAction *action : actions) {
        if (action->isSeparator())
            continue;
        names << (action->menu() ? action->menu()->objectName() : action->objectName());
    }
    return names;
}

// findChild searches recursively by default, so this also finds entries inside submenus, such as a
// label or a busy state from the top event menu.
QAction *entry(const QMenu *menu, const QString &name)
{
    return menu->findChild<QAction *>(name);
}

// A tentative event with id 42 and label colour 4, so tests can check which state and label come
// checked and which id the signals carry.
SchedulerEvent storedEvent()
{
    SchedulerEvent event;
    event.id = 42;
    event.caption = QStringLiteral("Budget");
    event.state = SchedulerEvent::Tentative;
    event.labelColor = 4;
    return event;
}

} // namespace

class SchedulerMenusTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs before each test function, giving each one a fresh StringsStore.
    void init();

    void freeTimeEntriesAskForTheirCommand_data();
    void freeTimeEntriesAskForTheirCommand();
    void textsComeFromTheStringsStore();
    void eventMenuShowsTheEventsChoices();
    void eventMenuTellsWhatWasChosen();
    void deleteAsksFirst_data();
    void deleteAsksFirst();

    void occurrenceChoiceAsksAboutTheSeries_data();
    void occurrenceChoiceAsksAboutTheSeries();

private:
    std::unique_ptr<StringsStore> m_strings;
};

void SchedulerMenusTest::init()
{
    m_strings = std::make_unique<StringsStore>();
    quorv::strings::registerCalendarStrings(*m_strings);
}

void SchedulerMenusTest::freeTimeEntriesAskForTheirCommand_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QByteArray>("notification");
    // Each row pairs an entry's object name with the SIGNAL signature of the notification it
    // should emit, which QSignalSpy accepts as a string.
    QTest::newRow("new event") << "scxpmNewEvent" << QByteArray(SIGNAL(newEventRequested()));
    QTest::newRow("new all-day event") << "scxpmNewAllDayEvent" << QByteArray(SIGNAL(newAllDayEventRequested()));
    QTest::newRow("new recurring event") << "scxpmNewRecurringEvent"
                                         << QByteArray(SIGNAL(newRecurringEventRequested()));
    QTest::newRow("today") << "scxpmToday" << QByteArray(SIGNAL(todayRequested()));
    QTest::newRow("go to this day") << "scxpmGotoThisDay" << QByteArray(SIGNAL(goToThisDayRequested()));
    QTest::newRow("go to date") << "scxpmGoToDate" << QByteArray(SIGNAL(goToDateRequested()));
    QTest::newRow("resources layout") << "scxpmResourcesLayout" << QByteArray(SIGNAL(resourcesLayoutRequested()));
}

void SchedulerMenusTest::freeTimeEntriesAskForTheirCommand()
{
    QFETCH(QString, entry);
    QFETCH(QByteArray, notification);
    SchedulerMenus menus(m_strings.get());
    QWidget owner;
    QMenu *menu = menus.createFreeTimeMenu(&owner);
    // The free-time menu holds exactly these seven entries in this order.
    QCOMPARE(entryNames(menu),
             (QStringList{"scxpmNewEvent", "scxpmNewAllDayEvent", "scxpmNewRecurringEvent", "scxpmToday",
                          "scxpmGotoThisDay", "scxpmGoToDate", "scxpmResourcesLayout"}));
    QSignalSpy chosen(&menus, notification.constData());
    QSignalSpy anyOpen(&menus, &SchedulerMenus::openRequested);
    ::entry(menu, entry)->trigger();
    QCOMPARE(chosen.count(), 1);
    // These entries act on free time, so none of them asks to open an event.
    QCOMPARE(anyOpen.count(), 0);
}

void SchedulerMenusTest::textsComeFromTheStringsStore()
{
    SchedulerMenus menus(m_strings.get());
    QWidget owner;
    // Without an override the entry shows the registered text. After setOverride, a newly created
    // menu shows the override, and a label key's override reaches the event menu too.
    QCOMPARE(entry(menus.createFreeTimeMenu(&owner), "scxpmNewEvent")->text(), m_strings->text("scxpmNewEvent"));
    m_strings->setOverride(QStringLiteral("scxpmNewEvent"), QStringLiteral("&Новая встреча"));
    m_strings->setOverride(QStringLiteral("scxEventLabel1"), QStringLiteral("Созвон"));
    QCOMPARE(entry(menus.createFreeTimeMenu(&owner), "scxpmNewEvent")->text(), QStringLiteral("&Новая встреча"));
    QMenu *eventMenu = menus.createEventMenu(storedEvent(), false, &owner);
    QCOMPARE(entry(eventMenu, "scxEventLabel1")->text(), QStringLiteral("Созвон"));
}

void SchedulerMenusTest::eventMenuShowsTheEventsChoices()
{
    SchedulerMenus menus(m_strings.get());
    QWidget owner;
    QMenu *single = menus.createEventMenu(storedEvent(), false, &owner);
    // A single event offers no series entry, and Open is the default action.
    QCOMPARE(entryNames(single), (QStringList{"scxpmOpen", "scxpmShowTimeAs", "scxpmLabel", "scxpmDelete"}));
    QCOMPARE(single->defaultAction(), entry(single, "scxpmOpen"));
    // An occurrence (second argument true) adds the series entry right after Open.
    QMenu *occurrence = menus.createEventMenu(storedEvent(), true, &owner);
    QCOMPARE(entryNames(occurrence),
             (QStringList{"scxpmOpen", "scxpmEditSeries", "scxpmShowTimeAs", "scxpmLabel", "scxpmDelete"}));

    const QMenu *states = single->findChild<QMenu *>("scxpmShowTimeAs");
    // The state matching the event's Tentative is checked and the others are not.
    QCOMPARE(entryNames(states), (QStringList{"scxpmFree", "scxpmTentative", "scxpmBusy", "scxpmOutOfOffice"}));
    QVERIFY(entry(states, "scxpmTentative")->isChecked());
    QVERIFY(!entry(states, "scxpmBusy")->isChecked());

    const QMenu *labels = single->findChild<QMenu *>("scxpmLabel");
    // The label menu lists None followed by ten numbered labels, eleven entries in all.
    QStringList labelNames{"scxEventLabelNone"};
    for (int label = 0; label < 10; ++label)
        labelNames << QStringLiteral("scxEventLabel%1").arg(label);
    QCOMPARE(entryNames(labels), labelNames);
    QVERIFY(entry(labels, "scxEventLabel3")->isChecked()); // label index 4 is the fourth colour
    // The checked label carries an icon.
    QVERIFY(!entry(labels, "scxEventLabel3")->icon().isNull());
}

void SchedulerMenusTest::eventMenuTellsWhatWasChosen()
{
    SchedulerMenus menus(m_strings.get());
    QWidget owner;
    // All four entries are triggered on one occurrence menu, and each signal is expected to carry
    // the event's id 42 first.
    QMenu *menu = menus.createEventMenu(storedEvent(), true, &owner);
    QSignalSpy open(&menus, &SchedulerMenus::openRequested);
    QSignalSpy series(&menus, &SchedulerMenus::editSeriesRequested);
    QSignalSpy label(&menus, &SchedulerMenus::labelRequested);
    QSignalSpy state(&menus, &SchedulerMenus::stateRequested);
    entry(menu, "scxpmOpen")->trigger();
    entry(menu, "scxpmEditSeries")->trigger();
    entry(menu, "scxEventLabelNone")->trigger();
    entry(menu, "scxpmOutOfOffice")->trigger();
    QCOMPARE(open.value(0).value(0).toLongLong(), 42);
    QCOMPARE(series.value(0).value(0).toLongLong(), 42);
    // Choosing None asks for label 0.
    QCOMPARE(label.value(0), (QVariantList{qint64(42), 0}));
    QCOMPARE(state.count(), 1);
    // The second argument of stateRequested carries the chosen busy state.
    QCOMPARE(state.first().at(1).value<SchedulerEvent::BusyState>(), SchedulerEvent::OutOfOffice);
}

void SchedulerMenusTest::deleteAsksFirst_data()
{
    QTest::addColumn<bool>("confirmed");
    QTest::newRow("confirmed") << true;
    QTest::newRow("declined") << false;
}

void SchedulerMenusTest::deleteAsksFirst()
{
    QFETCH(bool, confirmed);
    SchedulerMenus menus(m_strings.get());
    QList<qint64> asked;
    // The hook gets the event and a widget; the test records the id and answers with the row's
    // value.
    menus.setDeleteConfirmation([&](const SchedulerEvent &event, QWidget *) {
        asked << event.id;
        return confirmed;
    });
    QWidget owner;
    QSignalSpy deleted(&menus, &SchedulerMenus::deleteRequested);
    entry(menus.createEventMenu(storedEvent(), false, &owner), "scxpmDelete")->trigger();
    // The question is asked in both rows, and deleteRequested follows only a yes.
    QCOMPARE(asked, QList<qint64>{42});
    QCOMPARE(deleted.count(), confirmed ? 1 : 0);
}

void SchedulerMenusTest::occurrenceChoiceAsksAboutTheSeries_data()
{
    QTest::addColumn<OccurrenceChoice::Action>("action");
    QTest::addColumn<QString>("occurrenceLabel");
    QTest::addColumn<QString>("seriesLabel");
    // Open and Delete use different label keys for the same two radio buttons.
    QTest::newRow("open") << OccurrenceChoice::Action::Open << "scxEditTypeOccurrenceLabel"
                          << "scxEditTypeSeriesLabel";
    QTest::newRow("delete") << OccurrenceChoice::Action::Delete << "scxDeleteTypeOccurrenceLabel"
                            << "scxDeleteTypeSeriesLabel";
}

void SchedulerMenusTest::occurrenceChoiceAsksAboutTheSeries()
{
    QFETCH(OccurrenceChoice::Action, action);
    QFETCH(QString, occurrenceLabel);
    QFETCH(QString, seriesLabel);
    // The caption is passed in so the description can name it.
    OccurrenceChoice choice(action, QStringLiteral("Jour fixe"), m_strings.get());
    auto *occurrence = choice.findChild<QRadioButton *>("occurrence");
    auto *series = choice.findChild<QRadioButton *>("series");
    QCOMPARE(occurrence->text(), m_strings->text(occurrenceLabel));
    QCOMPARE(series->text(), m_strings->text(seriesLabel));
    const QString description = choice.findChild<QLabel *>("description")->text();
    QVERIFY2(description.contains(QStringLiteral("Jour fixe")), qPrintable(description));
    // No %s may remain, so the caption is filled into the description rather than left beside a
    // bare placeholder.
    QVERIFY(!description.contains(QStringLiteral("%s")));
    // The occurrence button is chosen at first; clicking the series button switches the scope to
    // Series.
    QCOMPARE(choice.scope(), OccurrenceChoice::Scope::Occurrence);
    series->click();
    QCOMPARE(choice.scope(), OccurrenceChoice::Scope::Series);
}

QTEST_MAIN(SchedulerMenusTest)
#include "tst_schedulermenus.moc"
