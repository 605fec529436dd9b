/*
 * Tests the ribbon's screen tips. Each case builds a TipWindow, registers a ScreenTip for an
 * action with Ribbon::setScreenTip, adds the action as a tool button and fakes a mouse rest by
 * sending a ToolTip help event. It then reads the ribbon's one popup through
 * screenTips()->popup(). The cases check the parts the popup shows and that its header follows the
 * action's tool tip when it is shown. They also check that a plain tooltip still appears for
 * actions without a tip, that leaving or pressing the button hides the popup, and that a tip is
 * dropped along with its action.
 */
#include "platform/ribbon/ribbon.h"
#include "platform/ribbon/ribbongroup.h"
#include "platform/ribbon/ribbontab.h"
#include "platform/ribbon/screentippopup.h"
#include "platform/ribbon/screentiprepository.h"

#include <QAction>
#include <QHelpEvent>
#include <QLabel>
#include <QPixmap>
#include <QTest>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>

using quorv::ribbon::Ribbon;
using quorv::ribbon::RibbonGroup;
using quorv::ribbon::ScreenTip;
using quorv::ribbon::ScreenTipPopup;

namespace {

// Fills one 64x64 pixmap with a single colour, which is enough for a non-null icon on a button or
// in a tip's picture.
QIcon solidIcon(const QColor &colour)
{
    QPixmap pixmap(64, 64);
    pixmap.fill(colour);
    return QIcon(pixmap);
}

// A shown ribbon with one group that holds the buttons the test adds.
struct TipWindow
{
    // Owns the ribbon, and through it the group and buttons, via Qt parenting, so each test's
    // fixture tears everything down when it goes out of scope.
    QWidget window;
    Ribbon *ribbon = nullptr;
    RibbonGroup *group = nullptr;

    TipWindow()
    {
        auto *layout = new QVBoxLayout(&window);
        ribbon = new Ribbon(&window);
        layout->addWidget(ribbon);
        group = ribbon->addTab(QStringLiteral("home"), QStringLiteral("Home"))
                    ->addGroup(QStringLiteral("meeting"), QStringLiteral("Meeting"));
    }

    // Shows the window only after the button is added and waits until it is exposed, so the button
    // has real geometry when rest maps it to global coordinates. Returns nullptr if the window is
    // never exposed, and every caller turns that into a failed QVERIFY.
    QToolButton *addButton(QAction *action)
    {
        QToolButton *button = group->addAction(action);
        window.resize(800, 200);
        window.show();
        if (!QTest::qWaitForWindowExposed(&window))
            return nullptr;
        return button;
    }

    // What Qt sends a widget when the mouse rests on it.
    static void rest(QToolButton *button)
    {
        // The global position is derived from the same local point, so the two coordinates in the
        // help event agree.
        const QPoint inside = button->rect().center();
        QHelpEvent help(QEvent::ToolTip, inside, button->mapToGlobal(inside));
        // The event is sent synchronously, so the popup's state can be checked right after rest
        // returns, with no event loop turn.
        QCoreApplication::sendEvent(button, &help);
    }

    // All buttons share one popup, which is why the tests compare its anchor and hide it between
    // rests.
    ScreenTipPopup *popup() const { return ribbon->screenTips()->popup(); }
};

} // namespace

class TestScreenTips : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs after each test function and each data row, so a plain tooltip left showing cannot
    // spoil the next row's !QToolTip::isVisible() check.
    void cleanup() { QToolTip::hideText(); }
    void tipShowsTheParts_data();
    void tipShowsTheParts();
    void headerIsTheHintAtShowTime();
    void buttonWithoutTipShowsThePlainHint();
    void tipHidesWhenTheMouseLeaves();
    void tipGoesWithItsAction();
};

void TestScreenTips::tipShowsTheParts_data()
{
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("footer");
    QTest::addColumn<bool>("picture");

    // Each row gives a description, a footer (a null QString means none) and whether the tip gets
    // a picture. The header is not in the data because the test takes it from the action's tool
    // tip.
    QTest::newRow("description only") << QStringLiteral("Starts a new meeting.") << QString() << false;
    QTest::newRow("line breaks kept") << QStringLiteral("First line.\nSecond line.\n\nAfter a blank.") << QString()
                                      << false;
    QTest::newRow("with footer") << QStringLiteral("Prints the minutes.") << QStringLiteral("Press F1 for more help.")
                                 << false;
    QTest::newRow("with picture") << QStringLiteral("Shows the agenda.") << QStringLiteral("Press F1.") << true;
    // Markup characters must reach the popup as literal text, which the PlainText check at the end
    // covers.
    QTest::newRow("markup stays text") << QStringLiteral("<b>not bold</b> & <i>plain</i>") << QString() << false;
}

void TestScreenTips::tipShowsTheParts()
{
    QFETCH(QString, description);
    QFETCH(QString, footer);
    QFETCH(bool, picture);

    TipWindow fixture;
    // The action's text carries a mnemonic ampersand, but the header check below expects the tool
    // tip text instead.
    auto *action = new QAction(solidIcon(Qt::blue), QStringLiteral("&New meeting"), &fixture.window);
    action->setToolTip(QStringLiteral("New meeting (Ctrl+N)"));
    // The tip is registered before the button exists, so the ribbon must find it by action when
    // the button is rested on later.
    fixture.ribbon->setScreenTip(action, ScreenTip{description, footer, picture ? solidIcon(Qt::red) : QIcon()});
    QToolButton *button = fixture.addButton(action);
    QVERIFY(button);

    TipWindow::rest(button);
    ScreenTipPopup *popup = fixture.popup();
    QVERIFY(popup->isVisible());
    QCOMPARE(popup->anchor(), button);
    QCOMPARE(popup->header(), QStringLiteral("New meeting (Ctrl+N)"));
    QCOMPARE(popup->description(), description);
    QCOMPARE(popup->footer(), footer);
    QCOMPARE(popup->hasPicture(), picture);
    // The screen tip replaces Qt's plain tooltip rather than showing beside it.
    QVERIFY(!QToolTip::isVisible());

    // What shows is what is set: the footer's label only when there is a footer.
    const auto labels = popup->findChildren<QLabel *>();
    // The !footer.isEmpty() term keeps an empty footer from matching some other visible label
    // whose text is also empty.
    const bool footerShown = std::any_of(labels.begin(), labels.end(), [&](const QLabel *label) {
        return label->isVisible() && !footer.isEmpty() && label->text() == footer;
    });
    QCOMPARE(footerShown, !footer.isEmpty());
    // A label may use a rich text format only while it is empty, so no description or footer text
    // can be rendered as HTML.
    QVERIFY(std::all_of(labels.begin(), labels.end(), [](const QLabel *label) {
        return label->textFormat() == Qt::PlainText || label->text().isEmpty();
    }));
}

void TestScreenTips::headerIsTheHintAtShowTime()
{
    TipWindow fixture;
    auto *action = new QAction(QStringLiteral("Agenda"), &fixture.window);
    action->setToolTip(QStringLiteral("Show the agenda"));
    fixture.ribbon->setScreenTip(action, ScreenTip{QStringLiteral("Lists the items."), QString(), QIcon()});
    QToolButton *button = fixture.addButton(action);
    QVERIFY(button);

    TipWindow::rest(button);
    QCOMPARE(fixture.popup()->header(), QStringLiteral("Show the agenda"));
    // Hiding between the two rests makes the second rest show the popup anew, so the header has to
    // be read again.
    fixture.popup()->hide();

    // Only the tool tip changes here: the header must follow it on the next show, while the
    // registered description stays.
    action->setToolTip(QStringLiteral("Tagesordnung anzeigen"));
    TipWindow::rest(button);
    QCOMPARE(fixture.popup()->header(), QStringLiteral("Tagesordnung anzeigen"));
    QCOMPARE(fixture.popup()->description(), QStringLiteral("Lists the items."));

    // A tip set again replaces the first one.
    fixture.ribbon->setScreenTip(action, ScreenTip{QStringLiteral("Listet die Punkte."), QString(), QIcon()});
    TipWindow::rest(button);
    QCOMPARE(fixture.popup()->description(), QStringLiteral("Listet die Punkte."));
}

// An action with no registered tip leaves the ribbon's popup hidden and gets Qt's ordinary tooltip
// with its tool tip text.
void TestScreenTips::buttonWithoutTipShowsThePlainHint()
{
    TipWindow fixture;
    auto *action = new QAction(QStringLiteral("Save"), &fixture.window);
    action->setToolTip(QStringLiteral("Save the minutes"));
    QToolButton *button = fixture.addButton(action);
    QVERIFY(button);

    TipWindow::rest(button);
    QVERIFY(!fixture.popup()->isVisible());
    QVERIFY(QToolTip::isVisible());
    QCOMPARE(QToolTip::text(), QStringLiteral("Save the minutes"));
}

void TestScreenTips::tipHidesWhenTheMouseLeaves()
{
    TipWindow fixture;
    auto *action = new QAction(QStringLiteral("Print"), &fixture.window);
    fixture.ribbon->setScreenTip(action, ScreenTip{QStringLiteral("Prints the minutes."), QString(), QIcon()});
    QToolButton *button = fixture.addButton(action);
    QVERIFY(button);

    TipWindow::rest(button);
    QVERIFY(fixture.popup()->isVisible());
    // A bare Leave event is sent straight to the button, standing in for the pointer moving off
    // it.
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(button, &leave);
    QVERIFY(!fixture.popup()->isVisible());

    TipWindow::rest(button);
    QVERIFY(fixture.popup()->isVisible());
    // A press also hides the popup. The release below only balances the press so the button is not
    // left held down.
    QTest::mousePress(button, Qt::LeftButton);
    QVERIFY(!fixture.popup()->isVisible());
    QTest::mouseRelease(button, Qt::LeftButton);
}

void TestScreenTips::tipGoesWithItsAction()
{
    // No window is shown: this test queries the tip repository directly and never rests on a
    // button.
    Ribbon ribbon;
    auto *action = new QAction(QStringLiteral("Delete"));
    ribbon.setScreenTip(action, ScreenTip{QStringLiteral("Deletes the item."), QString(), QIcon()});
    QVERIFY(ribbon.screenTips()->tip(action).has_value());
    // Deleting the action must also remove its tip from the repository.
    delete action;

    // A new action, which may well reuse the old one's memory, starts without a tip.
    auto replacement = std::make_unique<QAction>(QStringLiteral("Other"));
    QVERIFY(!ribbon.screenTips()->tip(replacement.get()).has_value());

    // Registering a tip for a null action must store nothing.
    ribbon.setScreenTip(nullptr, ScreenTip{QStringLiteral("Nothing"), QString(), QIcon()});
    QVERIFY(!ribbon.screenTips()->tip(nullptr).has_value());
    // showTip reports false for an action without a tip, so no popup is shown for it.
    QVERIFY(!ribbon.screenTips()->showTip(replacement.get(), &ribbon));
}

QTEST_MAIN(TestScreenTips)
#include "tst_screentips.moc"
