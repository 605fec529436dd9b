/*
 * Tests the minutes editor on a window opened over TwoMeetings: formatting keys and their ToolBar3
 * buttons, clipboard commands sent to the agenda memo, zoom limits, when Save all becomes enabled,
 * and that formatted minutes are stored and shown again. Each test clicks a meeting with
 * clickMeeting before touching the editor, since the editor writes to the meeting whose details
 * are shown. The helpers find ToolBar3's actions by object name and read character formats from a
 * QTextDocument, either the editor's own or one built from stored HTML.
 */
#include "twomeetings.h"

#include "app/commandtable.h"
#include "app/tmain.h"
#include "db/schemaversion.h"
#include "meetings/meetingscontroller.h"
#include "platform/scheduler/dayview.h"
#include "platform/scheduler/schedulercontrol.h"

#include <QAction>
#include <QClipboard>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>

using namespace quorv;
using test::TwoMeetings;
using test::clickMeeting;

namespace {

QTextEdit *focusedMinutes(app::Tmain &window)
{
    // Only asks for the focus; it may arrive later, so callers wait with QTRY_VERIFY(hasFocus()).
    QTextEdit *minutes = window.elements().MOMEditor;
    minutes->setFocus();
    return minutes;
}

// The command as ToolBar3 holds it.
QAction *toolBarCommand(const app::Tmain &window, const char *name)
{
    // Looks among ToolBar3's actions rather than the command table, so a command missing from the
    // bar yields nullptr.
    for (QAction *action : window.elements().ToolBar3->actions()) {
        if (action->objectName() == QLatin1String(name))
            return action;
    }
    return nullptr;
}

bool toolBarButtonChecked(const app::Tmain &window, const char *name)
{
    QToolBar *bar = window.elements().ToolBar3;
    // The button shown for the action; false when there is no action or no tool button for it.
    auto *button = qobject_cast<QToolButton *>(bar->widgetForAction(toolBarCommand(window, name)));
    return button && button->isChecked();
}

void select(QTextEdit *editor, int from, int to)
{
    // Anchor at from and caret at to, so 6 to 12 in "plain styled plain" selects "styled".
    QTextCursor cursor = editor->textCursor();
    cursor.setPosition(from);
    cursor.setPosition(to, QTextCursor::KeepAnchor);
    editor->setTextCursor(cursor);
}

bool hasFormat(const QTextCharFormat &format, const QString &which)
{
    if (which == QLatin1String("bold"))
        return format.fontWeight() >= QFont::Bold;
    if (which == QLatin1String("italic"))
        return format.fontItalic();
    // Any other name is taken as underline.
    return format.fontUnderline();
}

// Whether the word in the HTML or the editor's document carries the format (at its middle).
bool wordHasFormat(const QTextDocument &document, const QString &word, const QString &which)
{
    // Finds only the first occurrence, so a repeated word is judged at its first place.
    const QTextCursor found = document.find(word);
    if (found.isNull())
        return false;
    QTextCursor inside(found);
    // charFormat gives the format of the character before the cursor, so the middle keeps clear of
    // the word's edges: "styled" at 6 gives 6 + 3 = 9, reading the y at index 8.
    inside.setPosition(found.selectionStart() + int(word.size()) / 2);
    return hasFormat(inside.charFormat(), which);
}

bool wordIsBold(const QString &html, const QString &word)
{
    QTextDocument document;
    // Stored minutes are HTML; parsing them gives a document the same check can read.
    document.setHtml(html);
    return wordHasFormat(document, word, QStringLiteral("bold"));
}

} // namespace

// The minutes editor on the page "Minutes of Meeting", its tool bar and the meeting it writes to.
class MinutesEditorTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { QUORV_REQUIRE_ENGINE(); }

    void formatKeys_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("format");
        QTest::newRow("Ctrl+B") << int(Qt::Key_B) << QStringLiteral("FormatRichEditBold1") << QStringLiteral("bold");
        QTest::newRow("Ctrl+I") << int(Qt::Key_I) << QStringLiteral("FormatRichEditItalic1")
                                << QStringLiteral("italic");
        QTest::newRow("Ctrl+U") << int(Qt::Key_U) << QStringLiteral("FormatRichEditUnderline1")
                                << QStringLiteral("underline");
    }

    // The key formats the selected text, and ToolBar3's button shows the format at the caret as
    // the caret moves.
    void formatKeys()
    {
        QFETCH(int, key);
        QFETCH(QString, command);
        QFETCH(QString, format);
        // A Latin-1 copy of the name for the toolbar lookups, which take const char*.
        const QByteArray name = command.toLatin1();
        TwoMeetings data;
        QVERIFY2(data.setUp(), qPrintable(data.error));
        const auto window = data.show();
        QVERIFY(window);
        QVERIFY(clickMeeting(*window, data.budget));
        QTextEdit *minutes = focusedMinutes(*window);
        QTRY_VERIFY(minutes->hasFocus());
        QTest::keyClicks(minutes, QStringLiteral("plain styled plain"));

        // Selects "styled"; the key must format only it.
        select(minutes, 6, 12);
        QTest::keyClick(minutes, Qt::Key(key), Qt::ControlModifier);
        QVERIFY(wordHasFormat(*minutes->document(), QStringLiteral("styled"), format));
        QVERIFY(!wordHasFormat(*minutes->document(), QStringLiteral("plain"), format));
        QVERIFY(toolBarButtonChecked(*window, name));

        // At the end the caret follows the last, unformatted "plain", so the button is off.
        QTest::keyClick(minutes, Qt::Key_End);
        QVERIFY(!toolBarButtonChecked(*window, name));
        // Eight steps left from 18 put the caret at 10, inside "styled" (6 to 12), so the button
        // is on again.
        for (int i = 0; i < 8; ++i)
            QTest::keyClick(minutes, Qt::Key_Left);
        QVERIFY(toolBarButtonChecked(*window, name));

        // Pressed again over the formatted text, the key takes the format off.
        select(minutes, 6, 12);
        QTest::keyClick(minutes, Qt::Key(key), Qt::ControlModifier);
        QVERIFY(!wordHasFormat(*minutes->document(), QStringLiteral("styled"), format));
        QVERIFY(!toolBarButtonChecked(*window, name));
    }

    // Reuses the three rows; the command column is not fetched here.
    void typedFormat_data() { formatKeys_data(); }

    // The key pressed before a word and again after it formats the word typed in between.
    void typedFormat()
    {
        QFETCH(int, key);
        QFETCH(QString, format);
        TwoMeetings data;
        QVERIFY2(data.setUp(), qPrintable(data.error));
        const auto window = data.show();
        QVERIFY(window);
        QVERIFY(clickMeeting(*window, data.budget));
        QTextEdit *minutes = focusedMinutes(*window);
        QTRY_VERIFY(minutes->hasFocus());
        QTest::keyClicks(minutes, QStringLiteral("plain "));
        // With no selection the key sets the format for what is typed next, and the second press
        // clears it.
        QTest::keyClick(minutes, Qt::Key(key), Qt::ControlModifier);
        QTest::keyClicks(minutes, QStringLiteral("styled"));
        QTest::keyClick(minutes, Qt::Key(key), Qt::ControlModifier);
        QTest::keyClicks(minutes, QStringLiteral(" plain"));
        QVERIFY(wordHasFormat(*minutes->document(), QStringLiteral("styled"), format));
        // The leading space makes find skip the first "plain" and check the last one, typed after
        // the second press.
        QVERIFY(!wordHasFormat(*minutes->document(), QStringLiteral(" plain"), format));
    }

    // Cut, copy, paste and delete of ToolBar3 act on the agenda memo while it has the focus, and
    // leave the minutes alone.
    void clipboardCommandsInTheAgenda()
    {
        TwoMeetings data;
        // The budget meeting's minutes start as "Opened at ten"; the last check shows they were
        // left alone.
        QVERIFY2(data.setUp(QStringLiteral("<p>Opened at ten</p>")), qPrintable(data.error));
        const auto window = data.show();
        QVERIFY(window);
        QVERIFY(clickMeeting(*window, data.budget));
        const app::MainElements &e = window->elements();
        // The agenda's page is out of sight in the window; it is shown here to give its memo the focus.
        e.pcProtocol->setTabVisible(e.pcProtocol->indexOf(e.pgAgenda), true);
        e.pcProtocol->setCurrentWidget(e.pgAgenda);
        QPlainTextEdit *agenda = e.cxDBMemo1;
        agenda->setFocus();
        QTRY_VERIFY(agenda->hasFocus());
        QTest::keyClicks(agenda, QStringLiteral("Agenda: budget review"));
        // Same as select(), but for a QPlainTextEdit.
        auto selectInAgenda = [agenda](int from, int to) {
            QTextCursor cursor = agenda->textCursor();
            cursor.setPosition(from);
            cursor.setPosition(to, QTextCursor::KeepAnchor);
            agenda->setTextCursor(cursor);
        };
        // Takes the action from ToolBar3, fails the test if it is missing or disabled, and runs
        // it.
        auto run = [&](const char *name) {
            QAction *action = toolBarCommand(*window, name);
            QVERIFY2(action && action->isEnabled(), name);
            action->trigger();
        };

        // Positions 8 to 15 are "budget " in "Agenda: budget review".
        selectInAgenda(8, 15);
        run("EditCut1");
        QCOMPARE(agenda->toPlainText(), QStringLiteral("Agenda: review"));
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("budget "));
        agenda->moveCursor(QTextCursor::End);
        // Pasted at the end with no space, giving "Agenda: reviewbudget ".
        run("EditPaste1");
        QCOMPARE(agenda->toPlainText(), QStringLiteral("Agenda: reviewbudget "));
        // Positions 8 to 14 are "review"; copying leaves the text unchanged and the selection
        // stays for the delete below.
        selectInAgenda(8, 14);
        run("EditCopy1");
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("review"));
        QCOMPARE(agenda->toPlainText(), QStringLiteral("Agenda: reviewbudget "));
        run("EditDelete1");
        QCOMPARE(agenda->toPlainText(), QStringLiteral("Agenda: budget "));
        // None of the commands reached the minutes.
        QCOMPARE(e.MOMEditor->toPlainText(), QStringLiteral("Opened at ten"));
    }

    // The zoom buttons step the minutes' magnification by a tenth within 1/64 and 64; the factor
    // belongs to the editor, so it stays when another meeting is shown and is never stored.
    void zoomButtonsStepWithinTheBounds()
    {
        TwoMeetings data;
        QVERIFY2(data.setUp(QStringLiteral("<p>Opened at ten</p>")), qPrintable(data.error));
        const auto window = data.show();
        QVERIFY(window);
        QVERIFY(clickMeeting(*window, data.budget));
        auto *minutes = window->elements().MOMEditor;
        QAction *zoomIn = toolBarCommand(*window, "dxRichEditControlZoomIn1");
        QAction *zoomOut = toolBarCommand(*window, "dxRichEditControlZoomOut1");
        QVERIFY(zoomIn && zoomIn->isEnabled() && zoomOut && zoomOut->isEnabled());
        QCOMPARE(minutes->zoomFactor(), 1.0);
        const QString before = data.storedMinutes(data.budget);

        // Nine steps of 0.1 from 1.0 give 0.1, compared within 1e-9 since the steps add up in
        // floating point.
        for (int step = 0; step < 9; ++step)
            zoomOut->trigger();
        QVERIFY(qAbs(minutes->zoomFactor() - 0.1) < 1e-9);
        // One more step would give about 0.0, so the factor stops at the lower bound 1/64.
        zoomOut->trigger();
        QCOMPARE(minutes->zoomFactor(), 1.0 / 64);
        zoomIn->trigger();
        QVERIFY(qAbs(minutes->zoomFactor() - (1.0 / 64 + 0.1)) < 1e-9);
        // 700 steps of 0.1 would pass 64 by far; the factor stops at 64.
        for (int step = 0; step < 700; ++step)
            zoomIn->trigger();
        QCOMPARE(minutes->zoomFactor(), 64.0);

        // Showing the other meeting keeps the zoom, and zooming neither modified the document nor
        // changed what is stored.
        QVERIFY(clickMeeting(*window, data.staffing));
        QCOMPARE(minutes->zoomFactor(), 64.0);
        QVERIFY(!minutes->document()->isModified());
        QCOMPARE(data.storedMinutes(data.budget), before);
    }

    void firstEditEnablesSaveAll_data()
    {
        QTest::addColumn<QVariant>("stored"); // the meeting's MEET_MOM
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("typedBack"); // the typed text is deleted again
        // A null QVariant and an empty string both stand for minutes that were never written.
        QTest::newRow("no minutes, one keystroke") << QVariant() << QStringLiteral("x") << false;
        QTest::newRow("empty minutes, one keystroke") << QVariant(QString()) << QStringLiteral("x") << false;
        QTest::newRow("no minutes, typed and deleted again") << QVariant() << QStringLiteral("agreed") << true;
    }

    // A meeting without minutes shows an empty editor, and the first keystroke enables Save all,
    // even when the text is then changed back.
    void firstEditEnablesSaveAll()
    {
        QFETCH(QVariant, stored);
        QFETCH(QString, typed);
        QFETCH(bool, typedBack);
        TwoMeetings data;
        // The budget meeting gets earlier minutes and the staffing meeting gets the stored value
        // under test.
        QVERIFY2(data.setUp(QStringLiteral("<p><b>Earlier</b> minutes</p>"), stored), qPrintable(data.error));
        const auto window = data.show();
        QVERIFY(window);
        QAction *saveAll = window->commands().action(QStringLiteral("acSaveMeeting"));
        QVERIFY(clickMeeting(*window, data.budget));
        QTextEdit *minutes = window->elements().MOMEditor;
        QCOMPARE(minutes->toPlainText(), QStringLiteral("Earlier minutes"));

        // Coming from a meeting with minutes shows that none of them are left in the editor.
        QVERIFY(clickMeeting(*window, data.staffing));
        QVERIFY(minutes->document()->isEmpty());
        // The window starts with Save all enabled; once it has run, it rests until the next edit.
        saveAll->trigger();
        QVERIFY(!saveAll->isEnabled());
        focusedMinutes(*window);
        QTRY_VERIFY(minutes->hasFocus());
        QTest::keyClicks(minutes, typed);
        if (typedBack) {
            // One Backspace per typed character returns the text to empty.
            for (int i = 0; i < typed.size(); ++i)
                QTest::keyClick(minutes, Qt::Key_Backspace);
        }
        QCOMPARE(minutes->toPlainText(), typedBack ? QString() : typed);
        // Save all follows the edit, not whether the text differs from what was stored.
        QVERIFY(saveAll->isEnabled());
    }

    // Formatted minutes go into their meeting's MEET_MOM when another meeting is clicked and when
    // the window closes, and a new window shows them again as they were typed.
    void formattedMinutesAreKept()
    {
        TwoMeetings data;
        QVERIFY2(data.setUp(), qPrintable(data.error));
        {
            const auto window = data.show();
            QVERIFY(window);
            QVERIFY(clickMeeting(*window, data.budget));
            QTextEdit *minutes = focusedMinutes(*window);
            QTRY_VERIFY(minutes->hasFocus());
            QTest::keyClicks(minutes, QStringLiteral("Budget approved today"));
            // Positions 7 to 15 are "approved" in "Budget approved today".
            select(minutes, 7, 15);
            QTest::keyClick(minutes, Qt::Key_B, Qt::ControlModifier);

            // Clicking the other meeting is what stores the budget minutes, read back here as
            // HTML.
            QVERIFY(clickMeeting(*window, data.staffing));
            const QString budget = data.storedMinutes(data.budget);
            QVERIFY2(budget.contains(QLatin1String("approved")), qPrintable(budget));
            QVERIFY(wordIsBold(budget, QStringLiteral("approved")));
            QVERIFY(!wordIsBold(budget, QStringLiteral("today")));

            focusedMinutes(*window);
            QTRY_VERIFY(minutes->hasFocus());
            // Ctrl+U with no selection underlines the word typed next.
            QTest::keyClick(minutes, Qt::Key_U, Qt::ControlModifier);
            QTest::keyClicks(minutes, QStringLiteral("Hiring"));
            // Closing stores the staffing minutes, and the block then destroys the window before a
            // new one opens.
            window->close();
        }
        const QString staffing = data.storedMinutes(data.staffing);
        QVERIFY2(staffing.contains(QLatin1String("Hiring")), qPrintable(staffing));

        const auto again = data.show();
        QVERIFY(again);
        QVERIFY(clickMeeting(*again, data.budget));
        QTextEdit *minutes = again->elements().MOMEditor;
        QCOMPARE(minutes->toPlainText(), QStringLiteral("Budget approved today"));
        QVERIFY(wordHasFormat(*minutes->document(), QStringLiteral("approved"), QStringLiteral("bold")));
        QVERIFY(!wordHasFormat(*minutes->document(), QStringLiteral("today"), QStringLiteral("bold")));
        QVERIFY(clickMeeting(*again, data.staffing));
        QVERIFY(wordHasFormat(*minutes->document(), QStringLiteral("Hiring"), QStringLiteral("underline")));
    }
};

// Runs each private slot as a test, with an application object for the widgets.
QTEST_MAIN(MinutesEditorTest)
#include "tst_minuteseditor.moc"
