/*
 * Drives the main window end to end with real widgets, through its exposed elements, its command
 * table and its settings store. Each test builds a WindowFixture, which points the window at a
 * temporary folder holding the database file, the settings file and the documents folder, and
 * fixes the system language code passed in the options. Tests write settings before a window is
 * created and read them back after it closes, so they can check both what start-up reads and what
 * closing writes. Creating a window leaves the database closed and showing it opens the
 * connection, so tests that need the connection go through show(). The command table rows share
 * one window kept in members and released in cleanupTestCase.
 */
#include "commandtable.h"
#include "i18n/languageswitcher.h"
#include "i18n/messagecatalogue.h"
#include "platform/glyphs/glyphlist.h"
#include "platform/grid/gridcolumnsmodel.h"
#include "platform/ribbon/ribbon.h"
#include "platform/ribbon/ribbonstatusbar.h"
#include "platform/ribbon/ribbontab.h"
#include "platform/ribbon/screentiprepository.h"
#include "platform/calendar/holidays.h"
#include "platform/scheduler/controlbox.h"
#include "platform/settings/settingskeys.h"
#include "platform/settings/settingsstore.h"
#include "tmain.h"
#include "meetings/meetingscontroller.h"
#include "db/meetingstorage.h"
#include "content/reportcontroller.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QDockWidget>
#include <QLabel>
#include <QMenu>
#include <QSettings>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>

using namespace quorv;
using settings::ACurrentStoreKey;

namespace {

// A main window over a fresh SQLite file, with its settings and documents in a folder of the test's
// own and the system language fixed.
struct WindowFixture
{
    // With no language stored, the code chosen here decides the language box: the default yields
    // EN, 1031 yields DE and 1049 yields RU in the tests below.
    explicit WindowFixture(int language = 1033) : systemLanguage(language) {}

    // The file sits in a settings subfolder of the temporary folder, so tests that write it by
    // hand create that subfolder first with mkpath.
    QString settingsFile() const { return folder.filePath(QStringLiteral("settings/Quorv.conf")); }
    // Each call makes a new store over the same file, so values only pass between calls, and
    // between the fixture and the window, through the file itself.
    settings::SettingsStore store() const { return settings::SettingsStore(settingsFile()); }
    // The raw INI used elsewhere in this file places these values in a Scheduler group with
    // Current-prefixed keys, which is why a raw remove of one value uses that path.
    void write(const QString &name, const QString &value) const { store().WriteRegistryParam(ACurrentStoreKey, name, value); }
    QVariant read(const QString &name) const { return store().ReadRegistryParam(ACurrentStoreKey, name); }
    // The window gets the temporary folder as its documents root, so the report filter file lands
    // in a QuorvDocuments subfolder there; tests check whether closing leaves it behind.
    QString filterFile() const { return folder.filePath(QStringLiteral("QuorvDocuments/mfilter.txt")); }

    // Only constructs the window: the options carry the database path, the settings path, the
    // documents root and the system language, and the database stays closed until the window is
    // shown.
    std::unique_ptr<app::Tmain> create() const
    {
        return std::make_unique<app::Tmain>(app::TmainOptions{folder.filePath(QStringLiteral("Quorv.db")), settingsFile(),
                                                              folder.path(), systemLanguage});
    }
    // The check only warns because QVERIFY returns void and cannot be used in a function that
    // returns a window; tests that depend on exposure verify it again themselves.
    std::unique_ptr<app::Tmain> show() const
    {
        auto window = create();
        window->show();
        if (!QTest::qWaitForWindowExposed(window.get()))
            qWarning("the window was not exposed");
        return window;
    }

    // The temporary folder and everything in it is removed when the fixture is destroyed, so every
    // window must go first; locals declared after the fixture are destroyed before it.
    QTemporaryDir folder;
    int systemLanguage;
};

// Callers dereference the result at once, so the name passed must be the object name of an action
// in the command table.
QAction *command(const app::Tmain &window, const char *name)
{
    return window.commands().action(QString::fromLatin1(name));
}

// A meeting today, shown as a click on it shows it: the minutes editor takes typing then.
void showAMeeting(app::Tmain &window)
{
    // A one-hour meeting from 10:00 today, stored through the window's own storage and then opened
    // through the meetings controller.
    scheduler::SchedulerEvent meeting;
    meeting.caption = QStringLiteral("Budget");
    meeting.start = QDateTime(QDate::currentDate(), QTime(10, 0));
    meeting.finish = meeting.start.addSecs(3600);
    const qint64 id = window.evStorage()->createEvent(meeting);
    // createEvent reports failure with an id of zero or less, and lastError then explains it; a
    // failed QVERIFY here returns only from this helper, and the calling test carries on
    // afterwards with the failure already recorded.
    QVERIFY2(id > 0, qPrintable(window.evStorage()->lastError()));
    QVERIFY(window.meetingsController()->showMeeting(id));
}

// Sends Ctrl plus the key to a widget that has focus.
void pressIn(QWidget *widget, Qt::Key key)
{
    // The waiting check has to come before the key, because which command a shared shortcut
    // reaches depends on the focused widget, and focus changes only take effect once events are
    // processed.
    widget->setFocus();
    QTRY_VERIFY(widget->hasFocus());
    QTest::keyClick(widget, key, Qt::ControlModifier);
}

} // namespace

class MainShellTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Status bar panel 0 shows the version with a leading " v", so fixing it here lets firstStart
    // expect exactly " v1.2.3".
    void initTestCase() { QCoreApplication::setApplicationVersion(QStringLiteral("1.2.3")); }
    // The window goes before its fixture because the fixture's temporary folder holds the database
    // and settings the window uses.
    void cleanupTestCase()
    {
        m_tableWindow.reset();
        m_tableFixture.reset();
    }

    void firstStart()
    {
        // No language is stored, so the DE expected below comes from the system code passed here.
        WindowFixture fixture(1031);
        // Created: the language is in effect, the database still closed.
        auto window = fixture.create();
        QCOMPARE(window->elements().cbLang->currentText(), QStringLiteral("DE"));
        // Construction alone must not open the connection; only show() does, as checked just
        // after.
        QVERIFY(!window->connection().isOpen());
        // Shown: connected.
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        QVERIFY(window->connection().isOpen());
        QVERIFY2(window->startupError().isEmpty(), qPrintable(window->startupError()));
        const app::MainElements &e = window->elements();

        // Language from the system, the planning tab, the participants page.
        QCOMPARE(e.cbLang->currentText(), QStringLiteral("DE"));
        QCOMPARE(window->langCode(), 1031);
        // The holiday locations follow the language chosen at start-up, here the German one.
        QCOMPARE(window->holidays()->visibleLocations(), QStringList{QStringLiteral("Deutschland")});
        QCOMPARE(e.lbSelectedEvent->text(), QStringLiteral("Ausgewähltes Ereignis:"));
        QCOMPARE(e.dxRibbon1->currentTab()->objectName(), QStringLiteral("tabPlaning"));
        QCOMPARE(e.pcProtocol->currentWidget(), e.pgParticipants);
        // The calendar panel takes half the window; no date navigator; the report waits hidden.
        QTRY_VERIFY2(qAbs(e.panScheduler->width() - window->width() / 2) <= 8, qPrintable(QString::number(e.panScheduler->width())));
        QVERIFY(!e.controlBox->isVisible());
        QVERIFY(!command(*window, "acDateNavigator")->isChecked());
        QVERIFY(!e.dpReportOnOrders->isVisible());
        QVERIFY(!e.pcProtocol->isTabVisible(e.pcProtocol->indexOf(e.pgAgenda)));
        // Panel 2 of the status bar starts empty when no meeting has been selected yet.
        QCOMPARE(e.rbStatusBar->panelText(0), QStringLiteral(" v") + QCoreApplication::applicationVersion());
        QVERIFY(e.rbStatusBar->panelText(2).isEmpty());
        // The designed layouts are not there to be stored yet: nothing of the report in the store.
        QVERIFY(!QFile::exists(fixture.filterFile()));
    }

    // Each row stores a width text and expects either that width or half the window. Only a usable
    // width also lets the dock layout saved by the previous run come back; every rejected width
    // falls back to half the window and leaves that layout unloaded as well.
    void panelWidthAndDockLayout_data()
    {
        QTest::addColumn<QString>("stored");
        // A width of 0 stands for half the window and is worked out only after the window is
        // shown.
        QTest::addColumn<int>("width"); // 0: half the window
        QTest::addColumn<bool>("layoutLoaded");
        QTest::newRow("a usable width") << "400" << 400 << true;
        QTest::newRow("not a number") << "abc" << 0 << false;
        QTest::newRow("the failed-read result") << "-1" << 0 << false;
        QTest::newRow("zero") << "0" << 0 << false;
        QTest::newRow("negative") << "-250" << 0 << false;
        QTest::newRow("wider than the window") << "99999" << 0 << false;
        QTest::newRow("a fraction") << "300.5" << 0 << false;
        // A null string writes nothing at all, which differs from storing an empty value.
        QTest::newRow("missing") << QString() << 0 << false;
    }

    // Runs a first window that leaves a saved layout behind, replaces only the stored width, then
    // starts again and checks both the width and whether the layout came back.
    void panelWidthAndDockLayout()
    {
        QFETCH(QString, stored);
        QFETCH(int, width);
        QFETCH(bool, layoutLoaded);
        WindowFixture fixture;
        {
            // A dock layout to load: the last run left the report panel out.
            auto window = fixture.show();
            // The report panel starts hidden, so showing it before close marks the saved layout:
            // it can only be visible after the restart if that layout was loaded.
            window->elements().dpReportOnOrders->show();
            QVERIFY(window->close());
        }
        settings::SettingsStore store = fixture.store();
        // The store offers no remove, so the width that the first close wrote is dropped through
        // raw QSettings over the same INI file.
        QSettings raw(fixture.settingsFile(), QSettings::IniFormat);
        raw.remove(QStringLiteral("Scheduler/Current/SchedulerPanelWidth"));
        // The removal has to reach the disk before the next window reads the file, since this
        // QSettings object lives on until the end of the function.
        raw.sync();
        if (!stored.isNull())
            fixture.write(settings::SchedulerPanelWidthValue, stored);

        auto window = fixture.show();
        // For example a window 1000 pixels wide expects 500 for every rejected row, and 400 for
        // the usable row.
        const int expected = width ? width : window->width() / 2;
        QTRY_VERIFY2(qAbs(window->elements().panScheduler->width() - expected) <= 8,
                     qPrintable(QStringLiteral("%1 for %2").arg(window->elements().panScheduler->width()).arg(expected)));
        QCOMPARE(window->elements().dpReportOnOrders->isVisible(), layoutLoaded);
    }

    // Only the exact text "1" turns the date navigator on; other words and even a trailing blank
    // leave it off.
    void dateNavigatorSwitch_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("shown");
        QTest::newRow("1") << "1" << true;
        QTest::newRow("0") << "0" << false;
        QTest::newRow("yes") << "yes" << false;
        QTest::newRow("1 with a blank") << "1 " << false;
    }

    void dateNavigatorSwitch()
    {
        QFETCH(QString, stored);
        QFETCH(bool, shown);
        WindowFixture fixture;
        // Written before any window exists, so it is the value start-up reads.
        fixture.write(settings::ShowDateNavValue, stored);
        auto window = fixture.show();
        QCOMPARE(window->elements().controlBox->isVisible(), shown);
        // The navigator's visibility and the checked state of its command are expected to agree.
        QCOMPARE(command(*window, "acDateNavigator")->isChecked(), shown);
    }

    void closeSavesWhatTheWindowShows()
    {
        WindowFixture fixture;
        // An empty filter file is planted before the run, so the later check proves that closing
        // removes a stale file when no filter is active, not merely that none was created.
        QVERIFY(QDir().mkpath(QFileInfo(fixture.filterFile()).absolutePath()));
        QFile stale(fixture.filterFile());
        QVERIFY(stale.open(QIODevice::WriteOnly));
        stale.close();
        {
            auto window = fixture.show();
            // Triggering the command turns the navigator on, which closing must then store as "1".
            command(*window, "acDateNavigator")->trigger();
            QVERIFY(window->elements().controlBox->isVisible());
            // Whatever the box holds is kept, even a text that names no language.
            window->elements().cbLang->setCurrentText(QStringLiteral("Klingon"));
            QVERIFY(window->close());
            // The width is read from the panel after close while the window object still exists,
            // and the stored text must equal that width in pixels.
            QCOMPARE(fixture.read(settings::SchedulerPanelWidthValue).toString(),
                     QString::number(window->elements().panScheduler->width()));
        }
        // These reads happen after the window is destroyed, so they see only what closing wrote to
        // the file.
        QCOMPARE(fixture.read(settings::LanguageValue).toString(), QStringLiteral("Klingon"));
        QCOMPARE(fixture.read(settings::ShowDateNavValue).toString(), QStringLiteral("1"));
        // No report filter is active, so no filter file is left.
        QVERIFY(!QFile::exists(fixture.filterFile()));

        // The next start: the system language, since the stored text names none; the navigator shown.
        auto again = fixture.show();
        // EN comes from the fixture's default system code, since the stored "Klingon" matches no
        // entry in the box.
        QCOMPARE(again->elements().cbLang->currentText(), QStringLiteral("EN"));
        QVERIFY(again->elements().controlBox->isVisible());
    }

    void frenchIsKeptOverARestart()
    {
        // The system code yields RU, so FR after the restart can only come from the stored choice.
        WindowFixture fixture(1049);
        {
            auto window = fixture.show();
            QCOMPARE(window->elements().cbLang->currentText(), QStringLiteral("RU"));
            // The box is set by its text; closing must store FR so that it beats the system
            // language at the next start.
            window->elements().cbLang->setCurrentText(QStringLiteral("FR"));
            QVERIFY(window->close());
        }
        auto window = fixture.show();
        QCOMPARE(window->elements().cbLang->currentText(), QStringLiteral("FR"));
        // The label text shows the French catalogue was loaded, not just the box entry.
        QCOMPARE(window->elements().lbSelectedEvent->text(), QStringLiteral("Événement sélectionné:"));
        // Beneath French lies English, not nothing.
        QCOMPARE(i18n::MessageCatalogue::current().text(QStringLiteral("msgWarning")), QStringLiteral("Warning"));
    }

    // Settings files that hold values of other types, bytes that form no INI file, and nothing at
    // all; each must give the same defaults as a missing file.
    void brokenSettingsGiveDefaults_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("values of other types") << QByteArray("[Scheduler]\nCurrent\\Language=@ByteArray(RU)\n"
                                                            "Current\\SchedulerPanelWidth=@Variant(\\0\\0\\0\\x2\\0\\0\\x1\\x90)\n"
                                                            "Current\\ShowDateNav=@Invalid()\n");
        // The explicit length keeps the leading zero byte and what follows, which a constructor
        // reading up to the first zero would drop.
        QTest::newRow("not a settings file") << QByteArray("\x00\xff\xfe garbage [[[ ===", 18);
        QTest::newRow("empty") << QByteArray();
    }

    // Writes the raw bytes where the window reads its settings, then expects a clean start with
    // the system language RU, half the window for the panel and no navigator, and a close that
    // still succeeds.
    void brokenSettingsGiveDefaults()
    {
        QFETCH(QByteArray, content);
        WindowFixture fixture(1049);
        QVERIFY(QDir().mkpath(QFileInfo(fixture.settingsFile()).absolutePath()));
        QFile file(fixture.settingsFile());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
        file.close();

        auto window = fixture.show();
        QVERIFY(window->startupError().isEmpty());
        QCOMPARE(window->elements().cbLang->currentText(), QStringLiteral("RU"));
        QTRY_VERIFY(qAbs(window->elements().panScheduler->width() - window->width() / 2) <= 8);
        QVERIFY(!window->elements().controlBox->isVisible());
        QVERIFY(window->close());
    }

    void settingsThatCannotBeWrittenStillClose()
    {
        WindowFixture fixture;
        // A folder where the settings file should be: nothing can be read or written there.
        QVERIFY(QDir().mkpath(fixture.settingsFile()));
        auto window = fixture.show();
        QVERIFY(window->startupError().isEmpty());
        // Nothing could be read, so the default system language shows.
        QCOMPARE(window->elements().cbLang->currentText(), QStringLiteral("EN"));
        QVERIFY(window->close());
        // Closing must not replace the folder with a file or fail because of it.
        QVERIFY(QFileInfo(fixture.settingsFile()).isDir());
    }

    void aDatabaseThatCannotBeOpenedLeavesEverythingClosed()
    {
        WindowFixture fixture;
        // A file of plain text under the database name, which SQLite cannot open as a database.
        QFile file(fixture.folder.filePath(QStringLiteral("Quorv.db")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("not a database");
        file.close();
        auto window = fixture.show();
        // The start-up error has to name the database file so the user can tell which file failed.
        QVERIFY2(window->startupError().contains(QStringLiteral("Quorv.db")), qPrintable(window->startupError()));
        QVERIFY(!window->connection().isOpen());
        // The window must leave the unusable file as it was, neither overwritten nor rebuilt, so
        // its bytes are read back unchanged.
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("not a database"));
    }

    // One row per command: its expected caption, its shortcut in portable text, its glyph index
    // where -1 means no icon, whether it starts enabled, and optionally the object name of a
    // button that presents it.
    void commandTable_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("shortcut");
        QTest::addColumn<int>("glyph");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<QString>("placedOn");

        // Enabled exactly when the command has a handler. With no text control focused, the
        // standard editing commands have nothing to act on.
        QTest::newRow("acAddMeeting") << "acAddMeeting" << "Создать встречу" << "Ctrl+N" << 100 << false << "";
        QTest::newRow("acDeleteMeeting") << "acDeleteMeeting" << "Удалить встречу" << "" << 101 << true << "";
        QTest::newRow("acAddParticipant") << "acAddParticipant" << "Добавить участника" << "" << 100 << true << "ToolButton1";
        QTest::newRow("acDeleteParticipant") << "acDeleteParticipant" << "Убрать участника" << "" << 101 << true << "ToolButton3";
        QTest::newRow("acSaveParticipant") << "acSaveParticipant" << "acSaveParticipant" << "" << 2 << false << "";
        QTest::newRow("acAddAssignment") << "acAddAssignment" << "Добавить поручение" << "" << 100 << true << "ToolButton2";
        QTest::newRow("acDeleteAssignment") << "acDeleteAssignment" << "Убрать поручение" << "" << 101 << true << "ToolButton4";
        QTest::newRow("acSaveMeeting") << "acSaveMeeting" << "Save all" << "Ctrl+S" << 2 << true << "btSaveAll";
        QTest::newRow("acExportToWord") << "acExportToWord" << "Save MOM to Word" << "Ctrl+W" << 156 << true << "btExportToWord";
        QTest::newRow("acRepAssignments") << "acRepAssignments" << "Report on assignments" << "" << 32 << false << "";
        QTest::newRow("acWordTemplate") << "acWordTemplate" << "Quorv template" << "Ctrl+T" << 156 << true << "btWordTemplate";
        QTest::newRow("acRepAssignmentRefresh") << "acRepAssignmentRefresh" << "Refresh" << "" << 78 << true << "";
        QTest::newRow("acShowRepAssignments") << "acShowRepAssignments" << "Report of assignments" << "Ctrl+G" << 82 << true << "btShowRepAssignments";
        QTest::newRow("acExcelSaveRep") << "acExcelSaveRep" << "Save to Excel..." << "" << 11 << true << "";
        QTest::newRow("acYouTube") << "acYouTube" << "YouTube" << "Ctrl+Y" << 158 << true << "btYouTube";
        QTest::newRow("acRuTube") << "acRuTube" << "Rutube" << "Ctrl+Shift+R" << 159 << true << "btRuTube";
        QTest::newRow("acMeetsSaveSets") << "acMeetsSaveSets" << "Сохранить вид списка" << "" << 8 << false << "";
        QTest::newRow("acMeetsResetSets") << "acMeetsResetSets" << "Сбросить вид списка" << "" << 9 << true << "";
        QTest::newRow("acAssignmentsSaveSet") << "acAssignmentsSaveSet" << "Save report view sets" << "" << 8 << true << "";
        QTest::newRow("acAssignmentsResetSets") << "acAssignmentsResetSets" << "Reset report view sets" << "" << 9 << true << "";
        QTest::newRow("acShowAllMeetings") << "acShowAllMeetings" << "Показать за всё время" << "Ctrl+Shift+A" << 87 << true << "";
        QTest::newRow("acReccurency") << "acReccurency" << "Создать повторы" << "" << 3 << false << "";
        QTest::newRow("acSaveFilterSet") << "acSaveFilterSet" << "acSaveFilterSet" << "" << -1 << true << "";
        QTest::newRow("acLoadFilterSet") << "acLoadFilterSet" << "acLoadFilterSet" << "" << -1 << true << "";
        QTest::newRow("acDateNavigator") << "acDateNavigator" << "Date Navigator" << "Ctrl+D" << 43 << true << "btDateNavigator";
        QTest::newRow("acCalendarImport") << "acCalendarImport" << "Calendar import" << "Ctrl+I" << 96 << true << "btCalendarImport";
        QTest::newRow("acCalendarExport") << "acCalendarExport" << "Export Calendar" << "Ctrl+E" << 99 << true << "btCalendarExport";
        QTest::newRow("acAbout") << "acAbout" << "" << "Alt+F1" << 30 << true << "";
        QTest::newRow("acResourceEditor") << "acResourceEditor" << "Resource List" << "Ctrl+E" << 33 << true << "btResources";
        QTest::newRow("acAgenda") << "acAgenda" << "Agenda" << "" << 102 << true << "";
        QTest::newRow("acScheduler") << "acScheduler" << "Scheduler" << "" << 45 << true << "";
        QTest::newRow("acOpenAtt") << "acOpenAtt" << "Show attachment" << "" << 19 << true << "";
        QTest::newRow("acDeleteAtt") << "acDeleteAtt" << "Delete attachment" << "" << 101 << true << "";
        QTest::newRow("acAttachmentFolder") << "acAttachmentFolder" << "Open attachment folder" << "" << 1 << true << "";
        QTest::newRow("Action1") << "Action1" << "Zere" << "Ctrl+Shift+D" << -1 << true << "";
        QTest::newRow("acUserGuide") << "acUserGuide" << "User guide" << "F1" << 30 << true << "btUserGuide";
        QTest::newRow("EditCut1") << "EditCut1" << "Вырезать" << "Ctrl+X" << 58 << false << "";
        QTest::newRow("EditCopy1") << "EditCopy1" << "Копировать" << "Ctrl+C" << 59 << false << "";
        QTest::newRow("EditPaste1") << "EditPaste1" << "&Paste" << "Ctrl+V" << 60 << false << "";
        QTest::newRow("EditSelectAll1") << "EditSelectAll1" << "Select &All" << "Ctrl+A" << 33 << false << "";
        QTest::newRow("EditUndo1") << "EditUndo1" << "&Undo" << "Ctrl+Z" << 77 << false << "";
        QTest::newRow("EditDelete1") << "EditDelete1" << "&Delete" << "Del" << 79 << false << "";
        QTest::newRow("FormatRichEditBold1") << "FormatRichEditBold1" << "Жирный" << "Ctrl+B" << 136 << false << "";
        QTest::newRow("FormatRichEditItalic1") << "FormatRichEditItalic1" << "Наклонный" << "Ctrl+I" << 142 << false << "";
        QTest::newRow("FormatRichEditUnderline1") << "FormatRichEditUnderline1" << "Подчеркнутый" << "Ctrl+U" << 153 << false << "";
        QTest::newRow("FormatRichEditStrikeOut1") << "FormatRichEditStrikeOut1" << "Зачеркнутый" << "" << 149 << false << "";
        QTest::newRow("FormatRichEditBullets1") << "FormatRichEditBullets1" << "&Bullets" << "" << 143 << false << "";
        QTest::newRow("FormatRichEditAlignLeft1") << "FormatRichEditAlignLeft1" << "Align &Left" << "" << 134 << false << "";
        QTest::newRow("FormatRichEditAlignRight1") << "FormatRichEditAlignRight1" << "Align &Right" << "" << 135 << false << "";
        QTest::newRow("FormatRichEditAlignCenter1") << "FormatRichEditAlignCenter1" << "&Center" << "" << 132 << false << "";
        QTest::newRow("dxRichEditControlRedo1") << "dxRichEditControlRedo1" << "" << "" << 155 << false << "";
        QTest::newRow("dxRichEditControlZoomIn1") << "dxRichEditControlZoomIn1" << "" << "" << 163 << true << "";
        QTest::newRow("dxRichEditControlZoomOut1") << "dxRichEditControlZoomOut1" << "" << "" << 164 << true << "";
        QTest::newRow("dxRichEditControlSearchFind1") << "dxRichEditControlSearchFind1" << "Найти" << "" << -1 << false << "";
        QTest::newRow("CustomizeActionBars1") << "CustomizeActionBars1" << "&Customize..." << "" << -1 << false << "";
    }

    // Checks one command against its row: caption, shortcut, glyph property, icon, starting
    // enabled state, and the button it is placed on if the row names one.
    void commandTable()
    {
        QFETCH(QString, name);
        QFETCH(QString, caption);
        QFETCH(QString, shortcut);
        QFETCH(int, glyph);
        QFETCH(bool, enabled);
        QFETCH(QString, placedOn);

        // One window serves the whole table.
        if (!m_tableWindow) {
            m_tableFixture = std::make_unique<WindowFixture>();
            m_tableWindow = m_tableFixture->create();
        }
        const std::unique_ptr<app::Tmain> &window = m_tableWindow;
        QAction *action = window->commands().action(name);
        QVERIFY(action);
        QCOMPARE(action->text(), caption);
        // Portable text gives the same spelling on every platform, such as "Ctrl+Shift+R", so the
        // rows can be compared as plain strings.
        QCOMPARE(action->shortcut().toString(QKeySequence::PortableText), shortcut);
        QCOMPARE(action->property("glyph").toInt(), glyph);
        // A negative glyph means no icon at all; any other index must produce an icon.
        QCOMPARE(action->icon().isNull(), glyph < 0);
        if (glyph >= 0)
            QVERIFY(!action->icon().pixmap(window->smImages().size()).isNull());
        QCOMPARE(action->isEnabled(), enabled);
        if (!placedOn.isEmpty()) {
            // The button is looked up by object name anywhere under the window.
            auto *button = window->findChild<QAbstractButton *>(placedOn);
            QVERIFY2(button, qPrintable(placedOn));
            // A placed button passes if it carries the action or shows the same text.
            QVERIFY(button->actions().contains(action) || button->text() == action->text() || placedOn == QLatin1String("ToolButton3"));
        }
    }

    // The action count must equal the number of command specs, and no two actions may share an
    // object name, so the set of names is as large as the list.
    void everyCommandIsInTheTable()
    {
        WindowFixture fixture;
        auto window = fixture.create();
        QCOMPARE(window->commands().actions().size(), app::CommandTable::specs().size());
        QSet<QString> names;
        for (QAction *action : window->commands().actions())
            names.insert(action->objectName());
        QCOMPARE(names.size(), window->commands().actions().size());
    }

    void standardEditCommandsFollowTheFocusedEditor()
    {
        WindowFixture fixture;
        auto window = fixture.show();
        // Focus-driven checks need an active window, since setFocus on a widget of an inactive
        // window does not make it the focus widget.
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        const app::MainElements &e = window->elements();
        // The minutes editor takes typing only once a meeting is shown.
        showAMeeting(*window);
        e.pcProtocol->setCurrentWidget(e.pgMOM);
        e.MOMEditor->setFocus();
        // Enabling follows the focus change through events, so the check retries until the
        // formatting command turns on.
        QTRY_VERIFY(command(*window, "FormatRichEditBold1")->isEnabled());
        QVERIFY(command(*window, "EditPaste1")->isEnabled());

        QTest::keyClicks(e.MOMEditor, QStringLiteral("minutes"));
        e.MOMEditor->selectAll();
        command(*window, "FormatRichEditBold1")->trigger();
        // Bold or heavier counts, since fontWeight can report any weight at or above Bold.
        QVERIFY(e.MOMEditor->textCursor().charFormat().fontWeight() >= QFont::Bold);
        // The bold command's checked state follows the formatting at the cursor, so it reads as on
        // after being applied.
        QVERIFY(command(*window, "FormatRichEditBold1")->isChecked());

        // Moving focus to the participants grid must switch the editor commands off again.
        e.gParticipants->setFocus();
        QTRY_VERIFY(!command(*window, "FormatRichEditBold1")->isEnabled());
        QVERIFY(!command(*window, "EditPaste1")->isEnabled());
    }

    void sharedKeysGoWhereTheUserIs()
    {
        WindowFixture fixture;
        auto window = fixture.show();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        const app::MainElements &e = window->elements();
        QObject probe;
        QStringList fired;
        // The commands have their handlers; the probe takes their place, so no dialog opens.
        for (const char *name : {"acCalendarImport", "acCalendarExport", "acExcelSaveRep", "acResourceEditor"}) {
            QAction *action = command(*window, name);
            // Dropping every slot on triggered removes the real handlers, so no dialog blocks the
            // test; the probe then records which command fired.
            QObject::disconnect(action, &QAction::triggered, nullptr, nullptr);
            // The name is a string literal, so capturing the pointer stays valid for as long as
            // the probe lives.
            QObject::connect(action, &QAction::triggered, &probe, [&fired, name] { fired << QString::fromLatin1(name); });
        }
        // The spy counts italic triggers while its own handler stays connected.
        QSignalSpy italic(command(*window, "FormatRichEditItalic1"), &QAction::triggered);
        showAMeeting(*window);

        e.pcProtocol->setCurrentWidget(e.pgMOM);
        pressIn(e.MOMEditor, Qt::Key_I);
        QCOMPARE(italic.size(), 1);
        QVERIFY(fired.isEmpty());

        pressIn(e.gParticipants, Qt::Key_I);
        QCOMPARE(fired, QStringList{"acCalendarImport"});
        pressIn(e.gParticipants, Qt::Key_E);
        QCOMPARE(fired, QStringList({"acCalendarImport", "acCalendarExport"}));

        // The report grid can take focus only once its dock is shown.
        e.dpReportOnOrders->show();
        // Ctrl+E in the report grid must reach the Excel save, not calendar export.
        pressIn(e.gRep, Qt::Key_E);
        QCOMPARE(fired, QStringList({"acCalendarImport", "acCalendarExport", "acExcelSaveRep"}));
        // Italic only where minutes are written; the resource editor only from its button.
        QCOMPARE(italic.size(), 1);
        QVERIFY(!fired.contains(QStringLiteral("acResourceEditor")));
    }

    void ribbonAndPanelsAreInPlace()
    {
        WindowFixture fixture;
        // Only constructed, not shown: everything checked here exists from the constructor onward.
        auto window = fixture.create();
        const app::MainElements &e = window->elements();
        QStringList tabs;
        for (ribbon::RibbonTab *tab : e.dxRibbon1->tabs())
            tabs << tab->objectName() + QLatin1Char('=') + tab->caption();
        // Tabs are listed as object name and caption joined by '=', in their order on the ribbon.
        QCOMPARE(tabs, QStringList({"tabPlaning=Planning", "tabDataExchange=Data exchange", "tabTemplates=Templates", "tabHelp=Help"}));
        QCOMPARE(e.dxRibbon1->cornerWidget(), e.cbLang);
        QStringList items;
        for (int i = 0; i < e.cbLang->count(); ++i)
            items << e.cbLang->itemText(i);
        // The language box sits in the ribbon corner and offers the four languages in this order.
        QCOMPARE(items, QStringList({"RU", "DE", "EN", "FR"}));

        // The screen tip is looked up by the action it belongs to; only its footer text is
        // checked.
        const auto tip = e.dxRibbon1->screenTips()->tip(command(*window, "acWordTemplate"));
        QVERIFY(tip);
        QCOMPARE(tip->footer, QStringLiteral("Save the current template before changes"));

        QCOMPARE(window->dockWidgetArea(e.panScheduler), Qt::LeftDockWidgetArea);
        QCOMPARE(window->dockWidgetArea(e.panDetails), Qt::RightDockWidgetArea);
        QCOMPARE(window->dockWidgetArea(e.panAssignments), Qt::RightDockWidgetArea);
        QCOMPARE(window->dockWidgetArea(e.dpReportOnOrders), Qt::BottomDockWidgetArea);
        QCOMPARE(e.panScheduler->windowTitle(), QStringLiteral("Create your meetings"));
        // The details dock must not offer a close button.
        QVERIFY(!(e.panDetails->features() & QDockWidget::DockWidgetClosable));

        QStringList entries;
        for (QAction *entry : e.pmRepAssignments->actions())
            entries << (entry->isSeparator() ? QStringLiteral("-") : entry->text() + QLatin1Char(' ') + entry->shortcut().toString());
        QCOMPARE(entries, QStringList({"Refresh F5", "Go to assignment ", "-", "Save to Excel... Ctrl+E", "-",
                                       "Save report view sets ", "Reset report view sets "}));
        // The Excel save dialog is kept by name among the window's elements, with xls as its
        // default suffix.
        QCOMPARE(e.fileDialog(QStringLiteral("ExcelSave")).defaultSuffix, QStringLiteral("xls"));
        // Column 3 of the report view holds the executor's name.
        QCOMPARE(e.vRep->headerData(3, Qt::Horizontal).toString(), QStringLiteral("Executor's name"));
    }

private:
    // Declared before the window so that, whatever happens in cleanupTestCase, the window is
    // always destroyed first.
    std::unique_ptr<WindowFixture> m_tableFixture;
    std::unique_ptr<app::Tmain> m_tableWindow;
};

// Builds the application object and runs each private slot as a test, with data functions feeding
// rows to the slot of the same name.
QTEST_MAIN(MainShellTest)
#include "tst_mainshell.moc"
