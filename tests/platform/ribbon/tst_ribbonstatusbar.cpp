/*
 * Qt Test cases for the ribbon status bar and its keyboard-state panel. KeyboardStates holds the
 * caps, num and scroll lock flags and the overwrite flag, and turns the matching keys into
 * toggles. KeyboardStatePanel shows these as four labels whose enabled state marks which are lit.
 * RibbonStatusBar lays out panel 0, the keyboard panel 1 and panel 2, and flips Insert/Overwrite
 * on Insert presses in its window. The StatusWindow fixture puts the bar in a main window with an
 * editor and a plain focusable widget.
 */
#include "platform/ribbon/keyboardstatepanel.h"
#include "platform/ribbon/keyboardstates.h"
#include "platform/ribbon/keyboardstatetracker.h"
#include "platform/ribbon/ribbonstatusbar.h"

#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>

using quorv::ribbon::KeyboardStatePanel;
using quorv::ribbon::KeyboardStates;
using quorv::ribbon::RibbonStatusBar;
using Indicator = quorv::ribbon::KeyboardStates::Indicator;

namespace {

// A main window with an editor in it and the status bar at its foot.
struct StatusWindow
{
    QMainWindow window;
    QLineEdit *editor = nullptr;
    QWidget *plain = nullptr;
    RibbonStatusBar *statusBar = nullptr;

    StatusWindow()
    {
        auto *centre = new QWidget(&window);
        auto *layout = new QVBoxLayout(centre);
        editor = new QLineEdit(centre);
        // A widget that takes no keys: they travel on to its parents.
        plain = new QWidget(centre);
        // StrongFocus lets the plain widget hold focus and receive keys it does not handle, which
        // then pass on to its parents.
        plain->setFocusPolicy(Qt::StrongFocus);
        layout->addWidget(editor);
        layout->addWidget(plain);
        window.setCentralWidget(centre);
        statusBar = new RibbonStatusBar(&window);
        window.setStatusBar(statusBar);
        window.resize(1000, 300);
        // Shown but not waited on here; each test waits for exposure itself.
        window.show();
    }

    // Reads the insert-mode label directly, which shows INS or OVR.
    QString modeText() const { return statusBar->keyboardStatePanel()->label(Indicator::InsertMode)->text(); }
};

} // namespace

class TestRibbonStatusBar : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void indicatorTexts_data();
    void indicatorTexts();
    void toggledByTheirKeys();
    void panelsInOrder();
    void insertKeyTogglesTheMode_data();
    void insertKeyTogglesTheMode();
    void insertInAGridLeavesTheMode();
    void lockKeysCountedWithoutSystemLights();
};

void TestRibbonStatusBar::indicatorTexts_data()
{
    QTest::addColumn<bool>("caps");
    QTest::addColumn<bool>("num");
    QTest::addColumn<bool>("scroll");
    QTest::addColumn<bool>("overwrite");
    QTest::addColumn<QString>("texts");
    QTest::addColumn<QString>("lit"); // one letter per indicator: y lit, n dimmed

    // The insert-mode indicator is lit in every row, reading INS or OVR without ever being dimmed.
    // The lock indicators are lit only when on.
    QTest::newRow("all off") << false << false << false << false << "CAPS NUM SCRL INS"
                             << "nnny";
    QTest::newRow("caps") << true << false << false << false << "CAPS NUM SCRL INS"
                          << "ynny";
    QTest::newRow("num and scroll") << false << true << true << false << "CAPS NUM SCRL INS"
                                    << "nyyy";
    QTest::newRow("overwrite") << false << false << false << true << "CAPS NUM SCRL OVR"
                               << "nnny";
    QTest::newRow("all on") << true << true << true << true << "CAPS NUM SCRL OVR"
                            << "yyyy";
}

void TestRibbonStatusBar::indicatorTexts()
{
    QFETCH(bool, caps);
    QFETCH(bool, num);
    QFETCH(bool, scroll);
    QFETCH(bool, overwrite);
    QFETCH(QString, texts);
    QFETCH(QString, lit);

    KeyboardStates states;
    states.setCapsLock(caps);
    states.setNumLock(num);
    states.setScrollLock(scroll);
    states.setOverwrite(overwrite);
    KeyboardStatePanel panel;
    panel.showStates(states);
    QCOMPARE(panel.text(), texts);
    // Indicators are checked in display order, matching the letters of lit. Both the state and the
    // label's enabled flag must agree with each letter.
    const Indicator order[] = {Indicator::CapsLock, Indicator::NumLock, Indicator::ScrollLock, Indicator::InsertMode};
    for (int index = 0; index < 4; ++index) {
        const bool expected = lit.at(index) == QLatin1Char('y');
        QCOMPARE(states.isLit(order[index]), expected);
        QCOMPARE(panel.label(order[index])->isEnabled(), expected);
    }
}

void TestRibbonStatusBar::toggledByTheirKeys()
{
    KeyboardStates states;
    // toggleFor returns true and flips the matching flag for Insert and for each of the three lock
    // keys.
    QVERIFY(states.toggleFor(Qt::Key_Insert));
    QVERIFY(states.overwrite());
    QVERIFY(states.toggleFor(Qt::Key_Insert));
    QVERIFY(!states.overwrite());
    QVERIFY(states.toggleFor(Qt::Key_CapsLock));
    QVERIFY(states.capsLock());
    QVERIFY(states.toggleFor(Qt::Key_NumLock));
    QVERIFY(states.toggleFor(Qt::Key_ScrollLock));
    QVERIFY(states.numLock() && states.scrollLock());
    // The copy proves that an unrelated key and a modifier return false and change nothing.
    const KeyboardStates before = states;
    QVERIFY(!states.toggleFor(Qt::Key_A));
    QVERIFY(!states.toggleFor(Qt::Key_Shift));
    QCOMPARE(states, before);
}

void TestRibbonStatusBar::panelsInOrder()
{
    StatusWindow fixture;
    QVERIFY(QTest::qWaitForWindowExposed(&fixture.window));
    RibbonStatusBar *bar = fixture.statusBar;
    // Panels are found by the object names statusPanel0 to statusPanel2, with panel 1 holding the
    // keyboard states.
    const QWidget *first = bar->findChild<QWidget *>(QStringLiteral("statusPanel0"));
    const QWidget *keys = bar->findChild<QWidget *>(QStringLiteral("statusPanel1"));
    const QWidget *last = bar->findChild<QWidget *>(QStringLiteral("statusPanel2"));
    QVERIFY(first && keys && last);
    QCOMPARE(first->width(), RibbonStatusBar::firstPanelWidth);
    QCOMPARE(last->width(), RibbonStatusBar::lastPanelWidth);
    QVERIFY(first->x() < keys->x());
    QVERIFY(keys->x() < last->x());

    // Only the text panels take text. Panel 1 keeps its indicator text, and the out-of-range
    // indices 7 and -1 are ignored and read back empty.
    bar->setPanelText(0, QStringLiteral("12 meetings"));
    QCOMPARE(bar->panelText(0), QStringLiteral("12 meetings"));
    QCOMPARE(bar->panelText(2), QString());
    bar->setPanelText(1, QStringLiteral("ignored"));
    QCOMPARE(bar->panelText(1), QStringLiteral("CAPS NUM SCRL INS"));
    bar->setPanelText(7, QStringLiteral("nowhere"));
    bar->setPanelText(-1, QStringLiteral("nowhere"));
    QCOMPARE(bar->panelText(7), QString());
    QCOMPARE(bar->panelText(-1), QString());

    // The text panels give way in a narrow window rather than holding it wide.
    QVERIFY(fixture.window.minimumSizeHint().width() < RibbonStatusBar::firstPanelWidth);
    fixture.window.resize(500, 300);
    QCoreApplication::processEvents();
    QVERIFY(first->width() < RibbonStatusBar::firstPanelWidth);
    QVERIFY(last->x() + last->width() <= bar->width());
}

// Insert in a grid adds a row there; the editors keep their typing mode.
void TestRibbonStatusBar::insertInAGridLeavesTheMode()
{
    StatusWindow fixture;
    auto *grid = new QTableView(fixture.window.centralWidget());
    fixture.window.centralWidget()->layout()->addWidget(grid);
    QVERIFY(QTest::qWaitForWindowExposed(&fixture.window));
    // As a user's key arrives: through the window, to the focused grid.
    fixture.window.activateWindow();
    grid->setFocus();
    QTRY_VERIFY(grid->hasFocus());
    QTest::keyClick(fixture.window.windowHandle(), Qt::Key_Insert);
    // With the grid focused, Insert leaves overwrite off. The same key with the editor focused
    // turns it on.
    QVERIFY(!fixture.statusBar->overwriteMode());
    fixture.editor->setFocus();
    QTRY_VERIFY(fixture.editor->hasFocus());
    QTest::keyClick(fixture.window.windowHandle(), Qt::Key_Insert);
    QVERIFY(fixture.statusBar->overwriteMode());
}

void TestRibbonStatusBar::insertKeyTogglesTheMode_data()
{
    // Each row chooses the key target, the modifiers (passed as an int) and whether the overwrite
    // mode should flip.
    QTest::addColumn<bool>("toPlainWidget");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("toggles");

    QTest::newRow("editor") << false << int(Qt::NoModifier) << true;
    // Keys the plain widget ignores reach its parents too; the press still counts once.
    QTest::newRow("travels to the parents") << true << int(Qt::NoModifier) << true;
    QTest::newRow("keypad insert") << false << int(Qt::KeypadModifier) << true;
    // Shift+Insert and Ctrl+Insert must leave the mode unchanged.
    QTest::newRow("shift+insert pastes") << false << int(Qt::ShiftModifier) << false;
    QTest::newRow("ctrl+insert copies") << false << int(Qt::ControlModifier) << false;
}

void TestRibbonStatusBar::insertKeyTogglesTheMode()
{
    QFETCH(bool, toPlainWidget);
    QFETCH(int, modifiers);
    QFETCH(bool, toggles);

    StatusWindow fixture;
    QVERIFY(QTest::qWaitForWindowExposed(&fixture.window));
    // The cast gives both branches of the conditional the same pointer type.
    QWidget *target = toPlainWidget ? fixture.plain : static_cast<QWidget *>(fixture.editor);
    QSignalSpy spy(fixture.statusBar, &RibbonStatusBar::overwriteModeChanged);
    QCOMPARE(fixture.modeText(), QStringLiteral("INS"));

    // keyClick sends a press and a release. A single toggle shows the press is counted once, even
    // when it passes on to parent widgets.
    QTest::keyClick(target, Qt::Key_Insert, Qt::KeyboardModifiers(modifiers));
    QCOMPARE(fixture.statusBar->overwriteMode(), toggles);
    QCOMPARE(fixture.modeText(), toggles ? QStringLiteral("OVR") : QStringLiteral("INS"));
    QCOMPARE(spy.size(), toggles ? 1 : 0);
    if (!toggles)
        return;
    // The signal carries the new mode as its argument.
    QCOMPARE(spy.first().first().toBool(), true);

    QTest::keyClick(target, Qt::Key_Insert, Qt::KeyboardModifiers(modifiers));
    QVERIFY(!fixture.statusBar->overwriteMode());
    QCOMPARE(fixture.modeText(), QStringLiteral("INS"));
    QCOMPARE(spy.size(), 2);
    QCOMPARE(spy.last().first().toBool(), false);

    // Other keys leave the mode alone; the program can set it too.
    QTest::keyClicks(fixture.editor, QStringLiteral("minutes"));
    QCOMPARE(spy.size(), 2);
    // Setting the mode from code updates the label and emits the signal, just as a key press does.
    fixture.statusBar->setOverwriteMode(true);
    QCOMPARE(fixture.modeText(), QStringLiteral("OVR"));
    QCOMPARE(spy.size(), 3);
}

void TestRibbonStatusBar::lockKeysCountedWithoutSystemLights()
{
    StatusWindow fixture;
    QVERIFY(QTest::qWaitForWindowExposed(&fixture.window));
    // When the lock states are read from the system, synthetic key clicks would not change them,
    // so this check of counted keys is skipped.
    if (fixture.statusBar->keyboardStates()->readsSystemIndicators())
        QSKIP("the lock lights come from the X server here");
    KeyboardStatePanel *panel = fixture.statusBar->keyboardStatePanel();
    QVERIFY(!panel->label(Indicator::CapsLock)->isEnabled());

    // Lock keys toggle their indicators whether they reach the editor or the plain widget. A
    // second CapsLock dims the indicator again.
    QTest::keyClick(fixture.editor, Qt::Key_CapsLock);
    QVERIFY(panel->label(Indicator::CapsLock)->isEnabled());
    QVERIFY(!panel->label(Indicator::NumLock)->isEnabled());
    QTest::keyClick(fixture.plain, Qt::Key_NumLock);
    QTest::keyClick(fixture.plain, Qt::Key_ScrollLock);
    QVERIFY(panel->label(Indicator::NumLock)->isEnabled());
    QVERIFY(panel->label(Indicator::ScrollLock)->isEnabled());
    QTest::keyClick(fixture.editor, Qt::Key_CapsLock);
    QVERIFY(!panel->label(Indicator::CapsLock)->isEnabled());
    // The keyboard panel's text stays fixed; only the labels' enabled states change.
    QCOMPARE(fixture.statusBar->panelText(RibbonStatusBar::keyboardPanel), QStringLiteral("CAPS NUM SCRL INS"));
}

QTEST_MAIN(TestRibbonStatusBar)
#include "tst_ribbonstatusbar.moc"
