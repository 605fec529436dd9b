/*
 * Qt Test cases for the ribbon. They cover the planner that picks a button mode per group from the
 * available width, live groups resizing with their window, the corner widget's place, buttons
 * following their actions, menu buttons, tab switching and renaming, glyph-size clamping, and
 * collapsing by double click or Ctrl+F1. Each data-driven slot has a _data method that fills the
 * rows, and the slot of the same name fetches them. The RibbonWindow fixture builds one tab of
 * three groups with three buttons each. Its widestRow gives the all-large width that the window
 * tests size against.
 */
#include "platform/ribbon/groupmodeplanner.h"
#include "platform/ribbon/ribbon.h"
#include "platform/ribbon/ribbongroup.h"
#include "platform/ribbon/ribbontab.h"

#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QPixmap>
#include <QSignalSpy>
#include <QTabBar>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

using quorv::ribbon::ButtonMode;
using quorv::ribbon::GroupModePlanner;
using quorv::ribbon::ModeWidths;
using quorv::ribbon::Ribbon;
using quorv::ribbon::RibbonGroup;
using quorv::ribbon::RibbonTab;

Q_DECLARE_METATYPE(quorv::ribbon::ButtonMode)
Q_DECLARE_METATYPE(quorv::ribbon::ModeWidths)

namespace {

// These single-letter aliases keep the expected mode lists in the data rows short. They are listed
// in the order a group steps through as it shrinks.
constexpr auto L = ButtonMode::LargeWithText;
constexpr auto G = ButtonMode::LargeGlyph;
constexpr auto S = ButtonMode::SmallWithText;
constexpr auto s = ButtonMode::SmallGlyph;

// A flat 64×64 pixmap gives every button a real icon, so icon sizes and the text-under-icon layout
// can be checked without resource files.
QIcon solidIcon(const QColor &colour)
{
    QPixmap pixmap(64, 64);
    pixmap.fill(colour);
    return QIcon(pixmap);
}

// The object name lets tests check that a button takes its action's name. The owner parents the
// action, so it is deleted with the window.
QAction *makeAction(const QString &name, const QString &text, QObject *owner)
{
    auto *action = new QAction(solidIcon(Qt::darkBlue), text, owner);
    action->setObjectName(name);
    return action;
}

// A ribbon with three groups of three buttons each, in a window of the given width.
struct RibbonWindow
{
    // Held by value and parent of everything else, so the whole fixture is torn down when the test
    // function returns.
    QWidget window;
    Ribbon *ribbon = nullptr;
    RibbonTab *home = nullptr;

    RibbonWindow()
    {
        auto *layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        ribbon = new Ribbon(&window);
        layout->addWidget(ribbon);
        // The stretch keeps the ribbon at its own height at the top rather than spreading it over
        // 300 pixels, so the height comparisons mean something.
        layout->addStretch(1);
        home = ribbon->addTab(QStringLiteral("home"), QStringLiteral("Home"));
        // The group ids are meeting, items and view, and their captions are the upper-cased ids.
        // Action names such as "view2" join the id and the index.
        for (const QString &group : {QStringLiteral("meeting"), QStringLiteral("items"), QStringLiteral("view")}) {
            RibbonGroup *added = home->addGroup(group, group.toUpper());
            for (int index = 0; index < 3; ++index)
                added->addAction(makeAction(group + QString::number(index),
                                            QStringLiteral("Command %1 of %2").arg(index).arg(group), &window));
        }
    }

    // Waits for the window to be exposed and then drains the event queue, so resize-driven mode
    // planning has run before a test reads the modes.
    void showWithWidth(int width)
    {
        window.resize(width, 300);
        window.show();
        // On failure, QVERIFY returns from this helper only; the calling test carries on.
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCoreApplication::processEvents();
    }

    // Modes are listed left to right in group order, matching the planner's expected lists.
    QList<ButtonMode> modes() const
    {
        QList<ButtonMode> result;
        for (const RibbonGroup *group : home->groups())
            result.append(group->mode());
        return result;
    }

    // Asks the planner for the total width with every group at LargeWithText. Tests add 100 pixels
    // of slack to this to keep everything large, or take 20 away to force one step.
    int widestRow() const
    {
        QList<ModeWidths> widths;
        for (const RibbonGroup *group : home->groups())
            widths.append(group->widths());
        return GroupModePlanner::totalWidth(widths, QList<ButtonMode>(widths.size(), L));
    }
};

} // namespace

class TestRibbon : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void plannerShrinksRightmostGroupFirst_data();
    void plannerShrinksRightmostGroupFirst();
    void groupsShrinkAndGrowWithTheWindow();
    void cornerWidgetSitsRightOfTheTabHeaders();
    void buttonFollowsItsAction();
    void menuButtonDropsDownItsItems();
    void tabsChangeCaptionAndCurrentTab();
    void glyphSizesReachTheButtons_data();
    void glyphSizesReachTheButtons();
    void groupsCollapseAndComeBack_data();
    void groupsCollapseAndComeBack();
};

// Each row gives the width available, the per-group widths in mode order (LargeWithText,
// LargeGlyph, SmallWithText, SmallGlyph), the spacing between groups and the modes expected.
void TestRibbon::plannerShrinksRightmostGroupFirst_data()
{
    QTest::addColumn<int>("available");
    QTest::addColumn<QList<ModeWidths>>("widths");
    QTest::addColumn<int>("spacing");
    QTest::addColumn<QList<ButtonMode>>("expected");

    // Three groups of 100/70/50/30 pixels: 300 wide at their largest.
    const QList<ModeWidths> even(3, ModeWidths{100, 70, 50, 30});
    QTest::newRow("room for all") << 300 << even << 0 << QList<ButtonMode>{L, L, L};
    // At 299 the all-large total of 300 does not fit. Dropping the last group to LargeGlyph gives
    // 100+100+70 = 270, so the other groups stay large.
    QTest::newRow("a pixel short") << 299 << even << 0 << QList<ButtonMode>{L, L, G};
    QTest::newRow("last group one step") << 270 << even << 0 << QList<ButtonMode>{L, L, G};
    QTest::newRow("last group two steps") << 250 << even << 0 << QList<ButtonMode>{L, L, S};
    QTest::newRow("last group smallest") << 230 << even << 0 << QList<ButtonMode>{L, L, s};
    // At 229 the last group at SmallGlyph still needs 230, so the middle group steps down:
    // 100+70+30 = 200.
    QTest::newRow("then the middle group") << 229 << even << 0 << QList<ButtonMode>{L, G, s};
    QTest::newRow("middle group smallest") << 160 << even << 0 << QList<ButtonMode>{L, s, s};
    // At 159, L,s,s needs 160, so the first group steps down: 70+30+30 = 130.
    QTest::newRow("then the first group") << 159 << even << 0 << QList<ButtonMode>{G, s, s};
    QTest::newRow("all smallest") << 90 << even << 0 << QList<ButtonMode>{s, s, s};
    // Below the all-smallest total of 90, and even for a negative width, every group comes back at
    // SmallGlyph rather than the plan failing.
    QTest::newRow("less than smallest") << 10 << even << 0 << QList<ButtonMode>{s, s, s};
    QTest::newRow("no width at all") << -5 << even << 0 << QList<ButtonMode>{s, s, s};
    // With a spacing of 2, the gaps add to the 300 pixels of groups and no longer fit, so the last
    // group steps down once.
    QTest::newRow("spacing counts") << 300 << even << 2 << QList<ButtonMode>{L, L, G};
    // No groups gives an empty plan.
    QTest::newRow("no groups") << 100 << QList<ModeWidths>{} << 0 << QList<ButtonMode>{};

    // Small glyphs with text wider than large glyphs alone: that step is no saving and is passed over.
    const QList<ModeWidths> wideSmallText{{100, 40, 80, 30}, {100, 40, 80, 30}};
    // At 140, L then G needs exactly 140 and fits.
    QTest::newRow("wider mode skipped") << 140 << wideSmallText << 0 << QList<ButtonMode>{L, G};
    // At 139 the next step, SmallWithText at 80, is wider than the 40 of LargeGlyph. The planner
    // therefore goes straight to SmallGlyph: 100+30 = 130.
    QTest::newRow("skip to smallest") << 139 << wideSmallText << 0 << QList<ButtonMode>{L, s};
    // A group that cannot get narrower (one wide control) is left as it is.
    const QList<ModeWidths> fixedLast{{100, 70, 50, 30}, {90, 90, 90, 90}};
    // The second group is 90 in every mode. At 180, with 190 needed, the planner moves on to the
    // first group: 70+90 = 160.
    QTest::newRow("fixed group passed over") << 180 << fixedLast << 0 << QList<ButtonMode>{G, L};
}

void TestRibbon::plannerShrinksRightmostGroupFirst()
{
    QFETCH(int, available);
    QFETCH(QList<ModeWidths>, widths);
    QFETCH(int, spacing);
    QFETCH(QList<ButtonMode>, expected);
    QCOMPARE(GroupModePlanner::plan(available, widths, spacing), expected);
}

// Drives the real widget. With slack every group is large, with 32-pixel icons and text under the
// icon. At 200 pixels the last group is icon-only at 16 pixels. Widening again restores all groups
// to large.
void TestRibbon::groupsShrinkAndGrowWithTheWindow()
{
    RibbonWindow fixture;
    const int widest = fixture.widestRow();
    fixture.showWithWidth(widest + 100);
    QCOMPARE(fixture.modes(), (QList<ButtonMode>{L, L, L}));
    const QToolButton *firstButton = fixture.home->groups().first()->buttons().first();
    QCOMPARE(firstButton->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
    QCOMPARE(firstButton->iconSize(), QSize(32, 32));
    // Recorded at full size, so the narrow layout can be checked against it later.
    const int fullHeight = fixture.ribbon->height();

    // Twenty pixels short of the all-large row costs only the rightmost group one step.
    fixture.window.resize(widest - 20, 300);
    QCoreApplication::processEvents();
    QCOMPARE(fixture.modes(), (QList<ButtonMode>{L, L, G}));

    fixture.window.resize(200, 300);
    QCoreApplication::processEvents();
    QCOMPARE(fixture.modes().last(), s);
    const QToolButton *lastButton = fixture.home->groups().last()->buttons().last();
    QCOMPARE(lastButton->toolButtonStyle(), Qt::ToolButtonIconOnly);
    QCOMPARE(lastButton->iconSize(), QSize(16, 16));
    // Shrinking never makes the ribbon shorter, so the document under it does not jump.
    QCOMPARE(fixture.ribbon->height(), fullHeight);

    fixture.window.resize(widest + 100, 300);
    QCoreApplication::processEvents();
    QCOMPARE(fixture.modes(), (QList<ButtonMode>{L, L, L}));

    // A longer text (after a language switch) no longer fits: the right-most group makes room.
    RibbonGroup *view = fixture.home->groups().last();
    const int viewWidth = view->widthFor(L);
    view->buttons().first()->defaultAction()->setText(QStringLiteral("A much, much longer command text than before"));
    QVERIFY(view->widthFor(L) > viewWidth + 100);
    // No resize happens here. The re-plan comes from the text change alone, once queued events
    // have run.
    QCoreApplication::processEvents();
    QCOMPARE(fixture.modes(), (QList<ButtonMode>{L, L, G}));
}

// Both rectangles are mapped into ribbon coordinates. The corner widget must lie right of the last
// tab header, within 20 pixels of the ribbon's right edge, no more than 2 pixels below the header
// row, and above the first group.
void TestRibbon::cornerWidgetSitsRightOfTheTabHeaders()
{
    RibbonWindow fixture;
    auto *languages = new QComboBox;
    languages->addItems({QStringLiteral("English"), QStringLiteral("Deutsch")});
    fixture.ribbon->setCornerWidget(languages);
    fixture.showWithWidth(900);

    QCOMPARE(fixture.ribbon->cornerWidget(), languages);
    QVERIFY(fixture.ribbon->isAncestorOf(languages));
    const QTabBar *headers = fixture.ribbon->tabBar();
    // The last header's rectangle is mapped from tab-bar to ribbon coordinates, so it can be
    // compared with the corner widget mapped the same way.
    const QRect tabs(headers->mapTo(fixture.ribbon, headers->tabRect(headers->count() - 1).topLeft()),
                     headers->tabRect(headers->count() - 1).size());
    const QRect corner(languages->mapTo(fixture.ribbon, QPoint(0, 0)), languages->size());
    QVERIFY2(corner.left() > tabs.right(), "the corner widget is right of the tab headers");
    QVERIFY2(fixture.ribbon->width() - corner.right() < 20, "and at the ribbon's right edge");
    QVERIFY2(corner.bottom() <= tabs.bottom() + 2, "in the tab row, above the groups");
    const QWidget *group = fixture.home->groups().first();
    QVERIFY(corner.bottom() < group->mapTo(fixture.ribbon, QPoint(0, 0)).y());
}

// The button mirrors its action's name, text, checkable, checked and enabled state, and a click on
// the button flows back to the action.
void TestRibbon::buttonFollowsItsAction()
{
    RibbonWindow fixture;
    auto *toggle = makeAction(QStringLiteral("showAgenda"), QStringLiteral("Agenda"), &fixture.window);
    toggle->setCheckable(true);
    RibbonGroup *view = fixture.home->group(QStringLiteral("view"));
    QToolButton *button = view->addAction(toggle);
    fixture.showWithWidth(1200);

    QCOMPARE(button->objectName(), QStringLiteral("showAgenda"));
    QCOMPARE(button->text(), QStringLiteral("Agenda"));
    QVERIFY(button->isCheckable());
    QVERIFY(!button->isChecked());

    toggle->setChecked(true);
    QVERIFY(button->isChecked());
    toggle->setEnabled(false);
    QVERIFY(!button->isEnabled());
    toggle->setEnabled(true);
    QVERIFY(button->isEnabled());
    toggle->setText(QStringLiteral("Tagesordnung anzeigen"));
    QCOMPARE(button->text(), QStringLiteral("Tagesordnung anzeigen"));

    // The action was checked above, so this click unchecks it, which shows the link runs both
    // ways.
    QTest::mouseClick(button, Qt::LeftButton);
    QVERIFY(!toggle->isChecked());

    // The longer text made the group wider, and the group asks for what it now needs.
    QCOMPARE(view->sizeHint().width(), view->widthFor(view->mode()));
}

// addMenuButton gives an InstantPopup button whose menu holds the given actions in the given
// order.
void TestRibbon::menuButtonDropsDownItsItems()
{
    RibbonWindow fixture;
    auto *agenda = makeAction(QStringLiteral("agendaPane"), QStringLiteral("Agenda pane"), &fixture.window);
    auto *notes = makeAction(QStringLiteral("notesPane"), QStringLiteral("Notes pane"), &fixture.window);
    agenda->setCheckable(true);
    notes->setCheckable(true);
    QToolButton *button = fixture.home->group(QStringLiteral("view"))
                              ->addMenuButton(QStringLiteral("viewMenu"), QStringLiteral("View"),
                                              solidIcon(Qt::darkGreen), {agenda, notes});
    QCOMPARE(button->objectName(), QStringLiteral("viewMenu"));
    QCOMPARE(button->text(), QStringLiteral("View"));
    QCOMPARE(button->popupMode(), QToolButton::InstantPopup);
    QVERIFY(button->menu());
    QCOMPARE(button->menu()->actions(), (QList<QAction *>{agenda, notes}));
}

void TestRibbon::tabsChangeCaptionAndCurrentTab()
{
    RibbonWindow fixture;
    RibbonTab *insert = fixture.ribbon->addTab(QStringLiteral("insert"), QStringLiteral("Insert"));
    fixture.showWithWidth(900);
    // Adding a second tab does not take over from home, the first tab added.
    QCOMPARE(fixture.ribbon->currentTab(), fixture.home);
    QCOMPARE(fixture.ribbon->tab(QStringLiteral("insert")), insert);
    // An unknown id looks up as null.
    QCOMPARE(fixture.ribbon->tab(QStringLiteral("missing")), nullptr);

    QSignalSpy changed(fixture.ribbon, &Ribbon::currentTabChanged);
    fixture.ribbon->setCurrentTab(insert);
    QCOMPARE(fixture.ribbon->currentTab(), insert);
    QCOMPARE(changed.size(), 1);
    // The signal carries the new tab as its first argument.
    QCOMPARE(changed.first().first().value<RibbonTab *>(), insert);
    QVERIFY(insert->isVisible());
    QVERIFY(!fixture.home->isVisible());
    // A null tab is ignored: the current tab stays the same and no signal is sent, as the count of
    // 2 after the header click confirms.
    fixture.ribbon->setCurrentTab(nullptr);
    QCOMPARE(fixture.ribbon->currentTab(), insert);

    // A click on a header changes the tab just the same.
    QTabBar *headers = fixture.ribbon->tabBar();
    // Header 0 is home, the tab the fixture added first.
    QTest::mouseClick(headers, Qt::LeftButton, {}, headers->tabRect(0).center());
    QCOMPARE(fixture.ribbon->currentTab(), fixture.home);
    QCOMPARE(changed.size(), 2);

    // A language switch renames tabs and groups in place.
    insert->setCaption(QStringLiteral("Einfügen"));
    // Renaming changes the header and group texts in place; the tab indices stay as they were.
    fixture.home->setCaption(QStringLiteral("Start"));
    fixture.home->group(QStringLiteral("items"))->setCaption(QStringLiteral("Punkte"));
    QCOMPARE(headers->tabText(0), QStringLiteral("Start"));
    QCOMPARE(headers->tabText(1), QStringLiteral("Einfügen"));
    QCOMPARE(fixture.home->group(QStringLiteral("items"))->caption(), QStringLiteral("Punkte"));
}

// Each row passes small and large glyph sizes along with the sizes the ribbon should keep.
// Out-of-range values fall back: small 0 becomes 16, large -1 with small 24 becomes 48, and 100000
// for both gives 16 and 32.
void TestRibbon::glyphSizesReachTheButtons_data()
{
    QTest::addColumn<int>("small");
    QTest::addColumn<int>("large");
    QTest::addColumn<int>("expectedSmall");
    QTest::addColumn<int>("expectedLarge");
    QTest::newRow("200 %") << 32 << 64 << 32 << 64;
    QTest::newRow("125 %") << 20 << 40 << 20 << 40;
    QTest::newRow("nonsense small") << 0 << 48 << 16 << 48;
    QTest::newRow("nonsense large") << 24 << -1 << 24 << 48;
    QTest::newRow("giant") << 100000 << 100000 << 16 << 32;
}

void TestRibbon::glyphSizesReachTheButtons()
{
    QFETCH(int, small);
    QFETCH(int, large);
    QFETCH(int, expectedSmall);
    QFETCH(int, expectedLarge);
    RibbonWindow fixture;
    fixture.ribbon->setGlyphSizes(small, large);
    QCOMPARE(fixture.ribbon->smallGlyphSize(), expectedSmall);
    QCOMPARE(fixture.ribbon->largeGlyphSize(), expectedLarge);
    // Shown with slack, so the first group is LargeWithText and its buttons use the large glyph
    // size.
    fixture.showWithWidth(fixture.widestRow() + 100);
    const QToolButton *button = fixture.home->groups().first()->buttons().first();
    QCOMPARE(button->iconSize(), QSize(expectedLarge, expectedLarge));
    // A group added later has the same sizes.
    RibbonGroup *later = fixture.home->addGroup(QStringLiteral("later"), QStringLiteral("Later"));
    later->addAction(makeAction(QStringLiteral("late"), QStringLiteral("Late"), &fixture.window));
    // Resizing to the new widest row plus slack triggers a layout, which plans the later group at
    // LargeWithText as well.
    fixture.window.resize(fixture.widestRow() + 100, 300);
    QCoreApplication::processEvents();
    QCOMPARE(later->buttons().first()->iconSize(), QSize(expectedLarge, expectedLarge));
}

// The same collapse check runs twice: once driven by a double click on the first tab header and
// once by Ctrl+F1 sent to the window.
void TestRibbon::groupsCollapseAndComeBack_data()
{
    QTest::addColumn<bool>("byKeyboard");
    QTest::newRow("double-click on a tab header") << false;
    QTest::newRow("Ctrl+F1") << true;
}

void TestRibbon::groupsCollapseAndComeBack()
{
    QFETCH(bool, byKeyboard);
    RibbonWindow fixture;
    fixture.showWithWidth(900);
    // The keyboard row needs an active window for Ctrl+F1 to be delivered.
    fixture.window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&fixture.window));
    const int fullHeight = fixture.ribbon->height();
    QTabBar *headers = fixture.ribbon->tabBar();
    QSignalSpy collapsed(fixture.ribbon, &Ribbon::collapsedChanged);
    // Each call flips the collapsed state once. processEvents lets the ribbon lay itself out again
    // before heights are read.
    auto toggle = [&] {
        if (byKeyboard)
            QTest::keyClick(&fixture.window, Qt::Key_F1, Qt::ControlModifier);
        else
            QTest::mouseDClick(headers, Qt::LeftButton, {}, headers->tabRect(0).center());
        QCoreApplication::processEvents();
    };

    toggle();
    QVERIFY(fixture.ribbon->isCollapsed());
    QVERIFY(!fixture.home->isVisible());
    QVERIFY(headers->isVisible());
    // Collapsed, the tab headers stay visible while the groups are hidden, and the ribbon drops
    // below half its full height.
    QVERIFY(fixture.ribbon->height() < fullHeight / 2);
    toggle();
    QVERIFY(!fixture.ribbon->isCollapsed());
    QVERIFY(fixture.home->isVisible());
    QCOMPARE(fixture.ribbon->height(), fullHeight);
    // One collapsedChanged signal is sent per toggle.
    QCOMPARE(collapsed.size(), 2);
}

QTEST_MAIN(TestRibbon)
#include "tst_ribbon.moc"
