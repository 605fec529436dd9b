/*
 * Tests AgendaView, a widget that lists stored events day by day for a chosen set of days. Before
 * each test, init fills an in-memory storage with four events on Monday, Wednesday and Thursday of
 * one week. It then attaches the storage to a new, shown view limited to Monday, Tuesday,
 * Wednesday and Friday. cleanup deletes both and resets the process-wide short time format, so a
 * format set by one test cannot leak into the next. The tests check which days appear, how each
 * line's time text is built from the time format and a strings store, and how mouse and keys
 * select and open events.
 */
#include "platform/scheduler/agendaview.h"
#include "platform/calendar/memoryeventstorage.h"
#include "platform/scheduler/timeformat.h"
#include "platform/strings/stringsstore.h"

#include <QSignalSpy>
#include <QTest>

using namespace quorv::scheduler;

namespace {

// Every event time is an offset from this day, so dayOffset 2 is Wednesday 9 December and
// dayOffset 4 is Friday 11 December.
const QDate Monday(2026, 12, 7);

// Sets only the fields the view lists; resourceId is the same for every event, so nothing here
// depends on resources.
SchedulerEvent makeEvent(const QString &caption, const QString &location, const QDateTime &start,
                         const QDateTime &finish)
{
    SchedulerEvent event;
    event.caption = caption;
    event.location = location;
    event.start = start;
    event.finish = finish;
    event.resourceId = 1;
    return event;
}

// at(0, 9, 15) is Monday 9:15 and at(3, 10) is Thursday 10:00.
QDateTime at(int dayOffset, int hour, int minute = 0)
{
    return QDateTime(Monday.addDays(dayOffset), QTime(hour, minute));
}

// Flattens each line to "day | times | caption | location" with an ISO date, so a whole agenda
// compares as one string list; an empty location leaves the text ending in "| ".
QStringList lineTexts(const AgendaView &view)
{
    QStringList texts;
    for (const AgendaView::Line &line : view.lines())
        texts.append(QStringLiteral("%1 | %2 | %3 | %4")
                         .arg(line.day.toString(Qt::ISODate), line.times, line.caption, line.location));
    return texts;
}

} // namespace

class AgendaViewTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void showsOnlyChosenDaysWithEvents();
    void timesFollowTheProcessFormatAtPaint();
    void clickSelectsAndDoubleClickOpens();

private:
    // Both objects are owned by the test: created in init and deleted in cleanup around every test
    // function.
    MemoryEventStorage *m_storage = nullptr;
    AgendaView *m_view = nullptr;
};

void AgendaViewTest::init()
{
    m_storage = new MemoryEventStorage;
    // Wednesday's event is stored before Monday's, yet the expected listing is in time order, so
    // the view orders its lines itself rather than keeping insertion order.
    m_storage->createEvent(makeEvent(QStringLiteral("Review"), QStringLiteral("Blue room"), at(2, 14), at(2, 15)));
    m_storage->createEvent(makeEvent(QStringLiteral("Standup"), QString(), at(0, 9), at(0, 9, 15)));
    // An empty caption is expected to show as "Untitled event".
    m_storage->createEvent(makeEvent(QString(), QStringLiteral("Hall"), at(0, 11), at(0, 12)));
    // Outside the chosen days: Thursday is not among them.
    m_storage->createEvent(makeEvent(QStringLiteral("Retro"), QString(), at(3, 10), at(3, 11)));
    m_view = new AgendaView;
    m_view->setStorage(m_storage);
    // Friday is chosen but has no events, and Tuesday has none until a test adds one.
    m_view->setDays({Monday, Monday.addDays(1), Monday.addDays(2), Monday.addDays(4)});
    m_view->resize(600, 400);
    m_view->show();
    // Waiting for the window to be exposed gives the lines real rectangles before
    // clickSelectsAndDoubleClickOpens clicks on them.
    QVERIFY(QTest::qWaitForWindowExposed(m_view));
}

void AgendaViewTest::cleanup()
{
    delete m_view;
    delete m_storage;
    // Must run after the view is gone and before the next init, because the format is process-wide
    // state read by every view.
    TimeFormat::setShortFormat(QString());
}

void AgendaViewTest::showsOnlyChosenDaysWithEvents()
{
    TimeFormat::setShortFormat(QStringLiteral("HH:mm"));
    // Tuesday and Friday drop out for lack of events, and Thursday's Retro never shows because
    // Thursday was not chosen.
    QCOMPARE(m_view->shownDays(), (QList<QDate>{Monday, Monday.addDays(2)}));
    QCOMPARE(lineTexts(*m_view), (QStringList{
                                     "2026-12-07 | 09:00 to 09:15 | Standup | ",
                                     "2026-12-07 | 11:00 to 12:00 | Untitled event | Hall",
                                     "2026-12-09 | 14:00 to 15:00 | Review | Blue room",
                                 }));
    // A new event on Tuesday brings Tuesday in.
    m_storage->createEvent(makeEvent(QStringLiteral("Lunch"), QString(), at(1, 12), at(1, 13)));
    // No new setStorage call is made, so the view must follow changes in its storage on its own.
    QCOMPARE(m_view->shownDays(), (QList<QDate>{Monday, Monday.addDays(1), Monday.addDays(2)}));
}

void AgendaViewTest::timesFollowTheProcessFormatAtPaint()
{
    quorv::strings::StringsStore english;
    // The override replaces the registered default, so with "HH-mm" Monday 9:00 to 9:15 reads
    // "09-00" and "09-15" joined by "-".
    english.registerDefault(QStringLiteral("secxTimeRange"), QStringLiteral("%s to %s"));
    english.setOverride(QStringLiteral("secxTimeRange"), QStringLiteral("%s-%s"));
    m_view->setStringsStore(&english);
    TimeFormat::setShortFormat(QStringLiteral("HH-mm"));
    // The format is set after the store is attached and long after init, so the times are
    // formatted when lines are asked for, not cached earlier.
    QCOMPARE(m_view->lines().first().times, QStringLiteral("09-00-09-15"));
    // An odd wording without places for the times still shows both.
    english.setOverride(QStringLiteral("secxTimeRange"), QStringLiteral("from"));
    // The expected text is the same as with "%s-%s", so a wording without %s places does not drop
    // the times.
    QCOMPARE(m_view->lines().first().times, QStringLiteral("09-00-09-15"));
    // Detaches the store before `english` is destroyed at the end of this function, so the view
    // keeps no pointer to it.
    m_view->setStringsStore(nullptr);
}

void AgendaViewTest::clickSelectsAndDoubleClickOpens()
{
    QSignalSpy dialogs(m_view, &AgendaView::eventDialogRequested);
    // Taken once before the clicks; all later clicks aim at these rectangles.
    const QList<AgendaView::Line> lines = m_view->lines();
    // Index 2 is Review, the third line in time order.
    QTest::mouseClick(m_view, Qt::LeftButton, {}, lines.at(2).rect.center().toPoint());
    QCOMPARE(m_view->selectedEvents().size(), 1);
    QCOMPARE(m_view->selectedEvents().first().caption(), QStringLiteral("Review"));
    // Up moves the selection one line back, to the untitled event at Hall.
    QTest::keyClick(m_view, Qt::Key_Up);
    QCOMPARE(m_view->selectedEvents().first().location(), QStringLiteral("Hall"));
    QTest::mouseDClick(m_view, Qt::LeftButton, {}, lines.at(0).rect.center().toPoint());
    QCOMPARE(dialogs.count(), 1);
    // The first recorded emission's first argument carries the event as an Occurrence.
    QCOMPARE(dialogs.first().first().value<Occurrence>().caption(), QStringLiteral("Standup"));
}

QTEST_MAIN(AgendaViewTest)
#include "tst_agendaview.moc"
