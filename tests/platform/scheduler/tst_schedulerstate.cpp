/*
 * Tests SchedulerState, the scheduler's view settings, in both of its stored forms: a byte image
 * read back by fromBytes, and entries saved to and loaded from QSettings. Round trips are expected
 * to give back an equal state. Damaged input falls back value by value rather than failing as a
 * whole: fromBytes refuses only bytes without its header, and load keeps the designed value for
 * each entry it cannot read.
 */
#include "platform/scheduler/schedulerstate.h"

#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

using quorv::scheduler::SchedulerState;

namespace {

// Changes five fields at once, so a round trip that lost any of them fails the comparison.
SchedulerState changedState()
{
    SchedulerState state;
    state.activeView = SchedulerState::View::Agenda;
    state.daysShown = 5;
    state.minutesPerRow = 15;
    state.dateNavigatorShown = true;
    state.firstVisibleHour = 13;
    return state;
}

} // namespace

class SchedulerStateTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void bytesRoundTrip();
    void settingsRoundTrip();
    void damagedBytes_data();
    void damagedBytes();
    void damagedSettingsKeepDesignedValues();
};

void SchedulerStateTest::bytesRoundTrip()
{
    // Checks both a changed state and the designed one, so defaults survive the byte form too.
    const std::optional<SchedulerState> restored = SchedulerState::fromBytes(changedState().toBytes());
    QVERIFY(restored.has_value());
    QCOMPARE(*restored, changedState());
    QCOMPARE(*SchedulerState::fromBytes(SchedulerState::designed().toBytes()), SchedulerState::designed());
}

void SchedulerStateTest::settingsRoundTrip()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("state.conf"));
    {
        QSettings settings(file, QSettings::IniFormat);
        settings.beginGroup(QStringLiteral("Scheduler/Current"));
        changedState().save(settings);
    }
    QSettings settings(file, QSettings::IniFormat);
    settings.beginGroup(QStringLiteral("Scheduler/Current"));
    // Loading within the same group gives the saved state back; TimeScale is the key for
    // minutesPerRow and ActiveView the key for the view.
    QCOMPARE(SchedulerState::load(settings), changedState());
    // Every value is stored as text.
    QCOMPARE(settings.value(QStringLiteral("TimeScale")).toString(), QStringLiteral("15"));
    QCOMPARE(settings.value(QStringLiteral("ActiveView")).toString(), QStringLiteral("Agenda"));
}

void SchedulerStateTest::damagedBytes_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("isState");
    QTest::addColumn<int>("daysShown");
    QTest::addColumn<int>("minutesPerRow");

    // Empty and foreign bytes give no state; once the header is there every row gives one, and the
    // header alone yields 1 day and 30 minutes per row.
    QTest::newRow("empty") << QByteArray() << false << 0 << 0;
    QTest::newRow("foreign bytes") << QByteArray("\x00\x01garbage", 9) << false << 0 << 0;
    QTest::newRow("header only") << QByteArray("QuorvSchedulerState 1\n") << true << 1 << 30;
    // A scale of 7 is refused and falls back to 30 while DaysShown 3 stays; 5000 days fall back to
    // 1 while TimeScale 60 stays.
    QTest::newRow("unknown scale") << QByteArray("QuorvSchedulerState 1\nDaysShown=3\nTimeScale=7\n") << true << 3
                                   << 30;
    QTest::newRow("days out of range") << QByteArray("QuorvSchedulerState 1\nDaysShown=5000\nTimeScale=60\n") << true
                                       << 1 << 60;
    // A number field holding text falls back to 1, and the last line is read even without a
    // closing newline.
    QTest::newRow("text where a number belongs")
        << QByteArray("QuorvSchedulerState 1\nDaysShown=many\nTimeScale=15") << true << 1 << 15;
}

void SchedulerStateTest::damagedBytes()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, isState);
    QFETCH(int, daysShown);
    QFETCH(int, minutesPerRow);

    const std::optional<SchedulerState> state = SchedulerState::fromBytes(bytes);
    QCOMPARE(state.has_value(), isState);
    // Only a parsed state has fields to compare.
    if (!isState)
        return;
    QCOMPARE(state->daysShown, daysShown);
    QCOMPARE(state->minutesPerRow, minutesPerRow);
}

void SchedulerStateTest::damagedSettingsKeepDesignedValues()
{
    QTemporaryDir dir;
    // No group is opened, so these keys sit at the top level, where load reads them here. Month,
    // hour 25 and yes are each refused, and each falls back to its designed value.
    QSettings settings(dir.filePath(QStringLiteral("state.conf")), QSettings::IniFormat);
    settings.setValue(QStringLiteral("ActiveView"), QStringLiteral("Month"));
    settings.setValue(QStringLiteral("FirstVisibleHour"), QStringLiteral("25"));
    settings.setValue(QStringLiteral("DateNavigatorShown"), QStringLiteral("yes"));
    QCOMPARE(SchedulerState::load(settings), SchedulerState::designed());
}

QTEST_GUILESS_MAIN(SchedulerStateTest)
#include "tst_schedulerstate.moc"
