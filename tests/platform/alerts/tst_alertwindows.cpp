/*
 * Tests for the alert windows an AlertManager shows for an owner widget. Each test starts from a
 * fresh owner that is already exposed, with a manager created as its child. It then checks the
 * results against the owner screen's available area and against the order shownAlerts returns,
 * which is oldest first. The checks cover stacking, restacking, limits, timers, hover opacity,
 * focus, label text, fonts, images and lifetime. The helpers in the anonymous namespace send enter
 * and leave events straight to a window, and read the shown labels from the widget tree, so no
 * real pointer is needed.
 */
#include "platform/alerts/alertmanager.h"
#include "platform/alerts/alertstack.h"
#include "platform/alerts/alertwindow.h"

#include <QApplication>
#include <QEnterEvent>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QWindow>

#include <memory>

using quorv::alerts::AlertManager;
using quorv::alerts::AlertStack;
using quorv::alerts::AlertWindow;

namespace {

// A 32×32 pixmap filled with one colour gives a non-null icon, so the image tests can tell a real
// picture apart from a null QIcon.
QIcon solidIcon(const QColor &colour)
{
    QPixmap pixmap(32, 32);
    pixmap.fill(colour);
    return QIcon(pixmap);
}

// The event goes straight to the window instead of moving the real cursor. Its local point (10,10)
// and the matching global point keep the event consistent.
void hover(QWidget *window)
{
    QEnterEvent enter(QPointF(10, 10), QPointF(10, 10), window->mapToGlobal(QPointF(10, 10)));
    QApplication::sendEvent(window, &enter);
}

// A bare Leave event is enough to end the hover that hover() started.
void unhover(QWidget *window)
{
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(window, &leave);
}

// The labels as a person sees them: only those shown, read from the widgets themselves.
QList<QLabel *> shownTextLabels(const QWidget *window)
{
    // Text labels are those without a pixmap. isVisibleTo(window) skips labels that stay hidden
    // even while the window itself is shown.
    QList<QLabel *> labels;
    for (QLabel *label : window->findChildren<QLabel *>())
        if (label->isVisibleTo(window) && label->pixmap().isNull())
            labels.append(label);
    return labels;
}

// This is the counterpart of shownTextLabels: it is true as soon as one label that would be
// visible carries a pixmap.
bool showsAnImage(const QWidget *window)
{
    for (QLabel *label : window->findChildren<QLabel *>())
        if (label->isVisibleTo(window) && !label->pixmap().isNull())
            return true;
    return false;
}

} // namespace

class AlertWindowsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void stacksUpwardFromBottomRight_data();
    void stacksUpwardFromBottomRight();
    void restacksWhenOneCloses_data();
    void restacksWhenOneCloses();
    void closeButtonClosesAndRestacks();
    void heightFollowsWrappedText();
    void staysInsideTheScreen_data();
    void staysInsideTheScreen();
    void keepsOnlyTheNewest_data();
    void keepsOnlyTheNewest();

    void opaqueOnlyUnderTheMouse();
    void vanishesAfterItsTime();
    void staysWhileHoveredThenVanishes();
    void neverTakesTheFocus();

    void showsTextAsPlainText_data();
    void showsTextAsPlainText();
    void captionAndTextFonts();
    void imageByIndex_data();
    void imageByIndex();
    void ownerGoingAwayTakesItsAlerts();

private:
    // The test owns only the owner widget. Destroying it also destroys the manager and its alerts,
    // as ownerGoingAwayTakesItsAlerts shows.
    std::unique_ptr<QWidget> m_owner;
    // The manager is not owned here. It is a child of m_owner, so this pointer dangles once the
    // owner is reset.
    AlertManager *m_manager = nullptr;
    // This is captured once in init, and every position check measures against it.
    QRect m_available;
};

void AlertWindowsTest::init()
{
    m_owner = std::make_unique<QWidget>();
    m_owner->resize(400, 300);
    m_owner->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_owner.get()));
    // The manager is made only after the owner is exposed, so the owner's screen is known when
    // availableGeometry is read.
    m_manager = new AlertManager(m_owner.get());
    m_available = m_owner->screen()->availableGeometry();
}

void AlertWindowsTest::cleanup()
{
    // Resetting the owner is what removes the manager, which is why the pointer is only nulled
    // afterwards and never deleted.
    m_owner.reset();
    m_manager = nullptr;
}

void AlertWindowsTest::stacksUpwardFromBottomRight_data()
{
    QTest::addColumn<int>("count");
    QTest::newRow("one") << 1;
    QTest::newRow("two") << 2;
    QTest::newRow("three") << 3;
}

void AlertWindowsTest::stacksUpwardFromBottomRight()
{
    QFETCH(int, count);
    for (int i = 0; i < count; ++i)
        m_manager->show(QStringLiteral("Alert %1").arg(i), QStringLiteral("Text of alert %1").arg(i));
    const QList<AlertWindow *> alerts = m_manager->shownAlerts();
    QCOMPARE(alerts.size(), count);

    // QRect::bottom() is top + height − 1. The oldest alert sits lowest, one margin above the
    // bottom of the available area.
    QCOMPARE(alerts.first()->geometry().bottom(), m_available.bottom() - AlertStack::margin);
    for (int i = 0; i < count; ++i) {
        const QRect rect = alerts[i]->geometry();
        QVERIFY(alerts[i]->isVisible());
        QCOMPARE(rect.width(), 350);
        QCOMPARE(rect.right(), m_available.right() - AlertStack::margin);
        QVERIFY2(m_available.contains(rect), qPrintable(QStringLiteral("alert %1 leaves the screen").arg(i)));
        // With inclusive bottoms, the gap is older.top − newer.bottom − 1. For example, if spacing
        // were 8 and the older top were 700, the newer bottom would have to be 691.
        if (i > 0) // each newer one sits just above the one before it
            QCOMPARE(alerts[i - 1]->geometry().top() - rect.bottom() - 1, AlertStack::spacing);
    }
}

void AlertWindowsTest::restacksWhenOneCloses_data()
{
    QTest::addColumn<int>("closing");
    QTest::newRow("oldest, at the bottom") << 0;
    QTest::newRow("middle") << 1;
    QTest::newRow("newest, at the top") << 2;
}

void AlertWindowsTest::restacksWhenOneCloses()
{
    // Closing any of the three positions must leave the other two in their old order, with the
    // oldest remaining alert dropped back to the bottom.
    QFETCH(int, closing);
    // Different heights, so a gap left behind cannot be hidden by equal sizes.
    const QStringList texts = {QStringLiteral("short"), QString(QStringLiteral("a longer text ")).repeated(20),
                               QStringLiteral("short again")};
    for (const QString &text : texts)
        m_manager->show(QStringLiteral("Caption"), text);
    QList<AlertWindow *> before = m_manager->shownAlerts();
    // The spy is created after the shows, so it counts only the close below.
    QSignalSpy closedSpy(m_manager, &AlertManager::alertClosed);

    before[closing]->close();

    QCOMPARE(closedSpy.count(), 1);
    before.removeAt(closing);
    const QList<AlertWindow *> after = m_manager->shownAlerts();
    QCOMPARE(after, before);
    QCOMPARE(after[0]->geometry().bottom(), m_available.bottom() - AlertStack::margin);
    QCOMPARE(after[0]->geometry().top() - after[1]->geometry().bottom() - 1, AlertStack::spacing);
}

void AlertWindowsTest::closeButtonClosesAndRestacks()
{
    QPointer<AlertWindow> older = m_manager->show(QStringLiteral("Older"), QStringLiteral("Goes"));
    QPointer<AlertWindow> newer = m_manager->show(QStringLiteral("Newer"), QStringLiteral("Stays"));

    // This takes the first QToolButton, so it relies on the close button being the only one.
    auto *closeButton = older->findChild<QToolButton *>();
    QVERIFY(closeButton);
    QTest::mouseClick(closeButton, Qt::LeftButton);

    QCOMPARE(m_manager->shownAlerts(), QList<AlertWindow *>{newer.data()});
    QCOMPARE(newer->geometry().bottom(), m_available.bottom() - AlertStack::margin);
    // The window is deleted after the click returns, not during it, so the QPointer is polled
    // until it clears.
    QTRY_VERIFY(!older);
    QVERIFY(newer && newer->isVisible());
}

void AlertWindowsTest::heightFollowsWrappedText()
{
    AlertWindow *oneLine = m_manager->show(QStringLiteral("Caption"), QStringLiteral("One line"));
    AlertWindow *manyLines =
        m_manager->show(QStringLiteral("Caption"), QString(QStringLiteral("words that wrap ")).repeated(30));
    // The 30-pixel margin makes sure the long text really added several lines, not just one.
    QVERIFY(manyLines->height() > oneLine->height() + 30);
    // Every line of the text fits: the label gets at least the height it asks for at its width.
    for (QLabel *label : shownTextLabels(manyLines))
        QVERIFY(label->height() >= label->heightForWidth(label->width()));
}

void AlertWindowsTest::staysInsideTheScreen_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("words");
    // 20000 words make a single alert taller than the screen. Four alerts of 400 words cannot all
    // fit at once, so older ones must give way.
    QTest::newRow("one text taller than the screen") << 1 << 20000;
    QTest::newRow("tall alerts that do not fit together") << 4 << 400;
}

void AlertWindowsTest::staysInsideTheScreen()
{
    QFETCH(int, count);
    QFETCH(int, words);
    QPointer<AlertWindow> newest;
    for (int i = 0; i < count; ++i)
        newest = m_manager->show(QStringLiteral("Alert %1").arg(i), QString(QStringLiteral("word ")).repeated(words));
    const QList<AlertWindow *> alerts = m_manager->shownAlerts();
    QVERIFY(!alerts.isEmpty());
    QCOMPARE(alerts.last(), newest.data()); // the oldest give way, never the newest
    for (AlertWindow *alert : alerts)
        QVERIFY2(m_available.contains(alert->geometry()), qPrintable(alert->caption()));
}

void AlertWindowsTest::keepsOnlyTheNewest_data()
{
    QTest::addColumn<int>("maximum");
    QTest::addColumn<int>("shown");
    QTest::newRow("default limit") << 0 << 12;
    QTest::newRow("limit of two") << 2 << 5;
    QTest::newRow("limit of one") << 1 << 3;
}

// Maximum 0 leaves the manager's default limit, which is read back through maximumShown. Example:
// with a limit of 2 and 5 shown, expected is 2, the survivors have captions "3" and "4", and
// all[0] to all[2] must end up null.
void AlertWindowsTest::keepsOnlyTheNewest()
{
    QFETCH(int, maximum);
    QFETCH(int, shown);
    if (maximum > 0)
        m_manager->setMaximumShown(maximum);
    const int expected = qMin(shown, m_manager->maximumShown());
    QList<QPointer<AlertWindow>> all;
    for (int i = 0; i < shown; ++i)
        all.append(m_manager->show(QString::number(i), QStringLiteral("text")));

    const QList<AlertWindow *> alerts = m_manager->shownAlerts();
    QCOMPARE(alerts.size(), expected);
    for (int i = 0; i < expected; ++i)
        QCOMPARE(alerts[i]->caption(), QString::number(shown - expected + i));
    // The ones pushed out are really gone from the screen, not just forgotten.
    for (int i = 0; i < shown - expected; ++i)
        QTRY_VERIFY(!all[i]);
}

void AlertWindowsTest::opaqueOnlyUnderTheMouse()
{
    AlertWindow *alert = m_manager->show(QStringLiteral("Caption"), QStringLiteral("Text"));
    // At rest the window is slightly translucent, at 230 of 255 of full opacity. Hovering makes it
    // fully opaque, and leaving restores the resting value.
    QCOMPARE(alert->windowOpacity(), 230.0 / 255.0);
    hover(alert);
    QCOMPARE(alert->windowOpacity(), 1.0);
    unhover(alert);
    QCOMPARE(alert->windowOpacity(), 230.0 / 255.0);
}

void AlertWindowsTest::vanishesAfterItsTime()
{
    // This sets a 50 ms lifetime, and QTRY_VERIFY keeps polling until both windows are deleted.
    m_manager->setDuration(50);
    QPointer<AlertWindow> first = m_manager->show(QStringLiteral("First"), QStringLiteral("Text"));
    QPointer<AlertWindow> second = m_manager->show(QStringLiteral("Second"), QStringLiteral("Text"));
    QTRY_VERIFY(!first && !second);
    QVERIFY(m_manager->shownAlerts().isEmpty());
}

void AlertWindowsTest::staysWhileHoveredThenVanishes()
{
    m_manager->setDuration(50);
    QPointer<AlertWindow> hovered = m_manager->show(QStringLiteral("Hovered"), QStringLiteral("Text"));
    QPointer<AlertWindow> other = m_manager->show(QStringLiteral("Other"), QStringLiteral("Text"));
    // The hovered window is the older one, so it sits at the bottom. It must outlive the unhovered
    // one and keep its place.
    hover(hovered);
    QTRY_VERIFY(!other); // plenty of time has passed for the hovered one too
    QVERIFY(hovered && hovered->isVisible());
    QCOMPARE(hovered->geometry().bottom(), m_available.bottom() - AlertStack::margin);

    unhover(hovered);
    // The window still exists right after the leave event, so its expiry happens later and not
    // inside the event.
    QVERIFY(hovered);
    QTRY_VERIFY(!hovered);
}

void AlertWindowsTest::neverTakesTheFocus()
{
    m_owner->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_owner.get()));
    QSignalSpy focusWindowSpy(qApp, &QGuiApplication::focusWindowChanged);

    AlertWindow *alert = m_manager->show(QStringLiteral("Caption"), QStringLiteral("Text"));
    QVERIFY(QTest::qWaitForWindowExposed(alert));
    // The wait is checked only on platforms that honour the request not to activate, because of
    // the condition below.
    QTest::qWait(50); // give a stray activation the chance to arrive

    // What a window manager reads to leave the focus where it is.
    QVERIFY(alert->windowHandle()->flags().testFlag(Qt::WindowDoesNotAcceptFocus));
    QVERIFY(alert->testAttribute(Qt::WA_ShowWithoutActivating));
    QVERIFY(!alert->isModal());
    QCOMPARE(QGuiApplication::modalWindow(), nullptr);
    // The offscreen platform activates every window it shows, whatever the window asks for.
    if (QGuiApplication::platformName() != QLatin1String("offscreen")) {
        QCOMPARE(QApplication::activeWindow(), m_owner.get());
        QVERIFY(focusWindowSpy.isEmpty());
    }
}

void AlertWindowsTest::showsTextAsPlainText_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("text");
    // Markup, entities and ampersands must reach the labels unchanged, which only a PlainText
    // label guarantees.
    QTest::newRow("markup") << QStringLiteral("<b>Bold?</b>") << QStringLiteral("<img src=\"x\"><a href=\"y\">link</a>");
    QTest::newRow("entities and ampersands") << QStringLiteral("R&D") << QStringLiteral("&lt; stays &amp; as typed");
    QTest::newRow("cyrillic and line breaks") << QStringLiteral("Импорт календаря")
                                              << QStringLiteral("Календарь импортирован\nвторая строка");
}

void AlertWindowsTest::showsTextAsPlainText()
{
    QFETCH(QString, caption);
    QFETCH(QString, text);
    AlertWindow *alert = m_manager->show(caption, text);
    const QList<QLabel *> labels = shownTextLabels(alert);
    // Exactly two text labels are expected, one for the caption and one for the text.
    QCOMPARE(labels.size(), 2);
    QStringList shown;
    for (QLabel *label : labels) {
        QCOMPARE(label->textFormat(), Qt::PlainText);
        shown.append(label->text());
    }
    QVERIFY(shown.contains(caption));
    QVERIFY(shown.contains(text));
}

void AlertWindowsTest::captionAndTextFonts()
{
    AlertWindow *alert = m_manager->show(QStringLiteral("Caption"), QStringLiteral("Text"));
    for (QLabel *label : shownTextLabels(alert)) {
        const bool isCaption = label->text() == QLatin1String("Caption");
        // The caption is 13 px and bold, while the body text is 11 px and regular.
        QCOMPARE(label->font().pixelSize(), isCaption ? 13 : 11);
        QCOMPARE(label->font().bold(), isCaption);
        QCOMPARE(label->font().families().value(0), QStringLiteral("Tahoma"));
        // Without Tahoma a sans-serif face with Cyrillic stands in.
        QVERIFY(label->font().families().contains(QStringLiteral("DejaVu Sans")));
    }
}

void AlertWindowsTest::imageByIndex_data()
{
    QTest::addColumn<bool>("useList");
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("hasImage");
    QTest::newRow("list: first") << true << 0 << true;
    QTest::newRow("list: last") << true << 1 << true;
    QTest::newRow("list: none asked") << true << -1 << false;
    QTest::newRow("list: one past the end") << true << 2 << false;
    QTest::newRow("list: far past the end") << true << 157 << false;
    // For this row, the test appends a green icon and a null icon, so index 3 is in range but
    // still must not show a picture.
    QTest::newRow("list: null icon at index") << true << 3 << false; // index 3 of a longer list below
    // With no image list set, even index 0 shows nothing.
    QTest::newRow("no images given") << false << 0 << false;
}

void AlertWindowsTest::imageByIndex()
{
    QFETCH(bool, useList);
    QFETCH(int, index);
    QFETCH(bool, hasImage);
    if (useList) {
        QList<QIcon> images{solidIcon(Qt::red), solidIcon(Qt::blue)};
        if (index == 3)
            images << solidIcon(Qt::green) << QIcon();
        m_manager->setImages(images);
    }
    AlertWindow *alert = m_manager->show(QStringLiteral("Caption"), QStringLiteral("Text"), index);
    QVERIFY(alert);
    QCOMPARE(showsAnImage(alert), hasImage);
    // With or without a picture, the caption and text labels are both still shown.
    QCOMPARE(shownTextLabels(alert).size(), 2);
}

void AlertWindowsTest::ownerGoingAwayTakesItsAlerts()
{
    QPointer<AlertWindow> alert = m_manager->show(QStringLiteral("Caption"), QStringLiteral("Text"));
    QPointer<AlertManager> manager = m_manager;
    m_owner.reset();
    // The manager goes at once with its owner, so no polling is needed. The alert windows are
    // deleted later, hence the QTRY_VERIFY below.
    QVERIFY(!manager);
    QTRY_VERIFY(!alert);
}

QTEST_MAIN(AlertWindowsTest)
#include "tst_alertwindows.moc"
