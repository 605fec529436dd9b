/*
 * Tests DockTitleBar on the window Panels builds. Maximizing hides the other docks, and a
 * double-click on the bar restores only those that were visible before. A floating dock hides its
 * maximize button and ignores setMaximized. The caption label follows the dock's window title.
 */
#include "platform/docking/docktitlebar.h"

#include <QDockWidget>
#include <QLabel>
#include <QMainWindow>
#include <QTest>
#include <QToolButton>

using quorv::docking::DockTitleBar;

namespace {

// A window with three docked panels, one of them with the caption bar, and a fourth already hidden.
struct Panels
{
    // The first dock goes to the left area and the rest to the right; only the first gets the bar,
    // and the last is hidden before the window is shown.
    Panels()
    {
        window.resize(900, 600);
        for (const char *name : {"calendar", "details", "assignments", "report"}) {
            auto *dock = new QDockWidget(QString::fromLatin1(name), &window);
            dock->setObjectName(QString::fromLatin1(name));
            dock->setWidget(new QWidget);
            window.addDockWidget(docks.isEmpty() ? Qt::LeftDockWidgetArea : Qt::RightDockWidgetArea, dock);
            docks << dock;
        }
        bar = new DockTitleBar(docks.first());
        docks.first()->setTitleBarWidget(bar);
        docks.last()->hide();
        window.show();
    }
    // Buttons are found by object name; a name that does not exist gives a null pointer.
    QToolButton *button(const char *name) const { return bar->findChild<QToolButton *>(QString::fromLatin1(name)); }

    QMainWindow window;
    QList<QDockWidget *> docks;
    DockTitleBar *bar = nullptr;
};

} // namespace

class DockTitleBarTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void maximizeHidesTheOthersAndRestoreBringsBackOnlyThose()
    {
        Panels panels;
        QVERIFY(QTest::qWaitForWindowExposed(&panels.window));
        panels.button("maximizeButton")->click();
        QVERIFY(panels.bar->isMaximized());
        QVERIFY(panels.docks.at(0)->isVisible());
        for (int i = 1; i < 4; ++i)
            QVERIFY(!panels.docks.at(i)->isVisible());

        // A double-click on the bar itself undoes the maximize.
        QTest::mouseDClick(panels.bar, Qt::LeftButton);
        QVERIFY(!panels.bar->isMaximized());
        QVERIFY(panels.docks.at(1)->isVisible());
        QVERIFY(panels.docks.at(2)->isVisible());
        // A panel hidden before stays hidden.
        QVERIFY(!panels.docks.at(3)->isVisible());
    }

    void aFloatingPanelCannotBeMaximized()
    {
        Panels panels;
        QVERIFY(QTest::qWaitForWindowExposed(&panels.window));
        panels.button("floatButton")->click();
        QVERIFY(panels.docks.first()->isFloating());
        QVERIFY(panels.button("maximizeButton")->isHidden());
        // Asked directly while floating, the bar stays unmaximized and leaves the other docks
        // shown.
        panels.bar->setMaximized(true);
        QVERIFY(!panels.bar->isMaximized());
        QVERIFY(panels.docks.at(1)->isVisible());
    }

    void captionFollowsTheTitle()
    {
        Panels panels;
        // The label is read right after the title is set, with no event loop turn between.
        panels.docks.first()->setWindowTitle(QStringLiteral("Создайте встречи"));
        QCOMPARE(panels.bar->findChild<QLabel *>()->text(), QStringLiteral("Создайте встречи"));
    }
};

QTEST_MAIN(DockTitleBarTest)
#include "tst_docktitlebar.moc"
