/*
 * The tests check that the main window's ribbon, commands, panels, pages, grid headers, file
 * dialogs and screen tips show the caption table's texts for the language picked in the language
 * box. WindowFixture builds a window that is never shown, with its own temporary folder and a
 * start language. shownText maps a caption entry's element and property to the text the user
 * meets. switchTo changes language the way a user would. The tests check three things: every
 * catalogue language names only known elements, single rows started in one language and switched
 * through others, and a full round trip back to English.
 */
#include "commandtable.h"
#include "i18n/captiontable.h"
#include "i18n/messagecatalogue.h"
#include "interfacecaptions.h"
#include "platform/grid/gridcolumnsmodel.h"
#include "platform/ribbon/ribbon.h"
#include "platform/ribbon/ribbongroup.h"
#include "platform/ribbon/ribbontab.h"
#include "platform/ribbon/screentiprepository.h"
#include "tmain.h"

#include <QAction>
#include <QComboBox>
#include <QDockWidget>
#include <QMenu>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

using namespace quorv;

namespace {

// A main window that is created but never shown, so no database is opened; its settings live in
// a folder of the test's own, and the system language decides the language it starts in.
struct WindowFixture
{
    // Maps the start code to a system language number; any code not in the hash gives 0 from
    // value(), and the window gets that as its system language.
    std::unique_ptr<app::Tmain> create(const QString &startLanguage) const
    {
        const QHash<QString, int> systemLanguages = {
            {QStringLiteral("EN"), 1033}, {QStringLiteral("RU"), 1049}, {QStringLiteral("DE"), 1031}};
        // All three paths lie inside the fixture's temporary folder, so no two tests share a
        // database or settings file.
        return std::make_unique<app::Tmain>(app::TmainOptions{folder.filePath(QStringLiteral("Quorv.db")),
                                                              folder.filePath(QStringLiteral("settings/Quorv.conf")),
                                                              folder.path(), systemLanguages.value(startLanguage)});
    }

    // Declared inside the fixture, which each test creates before its window, so the window is
    // destroyed before the folder and its settings are removed.
    QTemporaryDir folder;
};

// The text an element shows for a property, read from the widget or setting the user meets.
QString shownText(const app::Tmain &window, const QString &element, const QString &property)
{
    // The checks run in a fixed order, and an element name that several kinds of widget could
    // carry resolves to the first match.
    const app::MainElements &e = window.elements();
    QAction *command = window.commands().action(element);
    // The language box's tip is read from the box itself, since no command carries it.
    if (property == QLatin1String("Hint") && element == QLatin1String("cbLang"))
        return e.cbLang->toolTip();
    // Buttons of ToolBar1 with their own text win over a command of the same name; ToolButton3
    // thus reads "Remove participant" in Russian and German alike.
    if (auto *own = e.ToolBar1->findChild<QToolButton *>(element))
        return property == QLatin1String("Hint") ? own->toolTip() : own->text();
    // Any other hint is the command's tool tip; a name with no command yields an empty string,
    // which fails any non-empty expectation.
    if (property == QLatin1String("Hint"))
        return command ? command->toolTip() : QString();
    // Titles and filters exist only for file dialogs, looked up by the dialog's name.
    if (property == QLatin1String("Title"))
        return e.fileDialog(element).title;
    if (property == QLatin1String("Filter"))
        return e.fileDialog(element).filter;
    if (property == QLatin1String("Description") || property == QLatin1String("Footer")) {
        auto *button = e.dxRibbon1->findChild<QToolButton *>(element);
        // The tip is found through the button's default action, so a ribbon button without one
        // also counts as having no tip.
        const auto tip = button ? e.dxRibbon1->screenTips()->tip(button->defaultAction()) : std::nullopt;
        // The marker text makes a missing button or tip show up plainly in a failed comparison.
        if (!tip)
            return QStringLiteral("<no tip>");
        return property == QLatin1String("Footer") ? tip->footer : tip->description;
    }
    // With hints handled above, a command answers for its caption.
    if (command)
        return command->text();
    // Tabs are matched by object name first, then each tab is asked for a group of that name.
    for (ribbon::RibbonTab *tab : e.dxRibbon1->tabs()) {
        if (tab->objectName() == element)
            return tab->caption();
        if (ribbon::RibbonGroup *group = tab->group(element))
            return group->caption();
    }
    if (auto *panel = window.findChild<QDockWidget *>(element))
        return panel->windowTitle();
    if (auto *page = e.pcProtocol->findChild<QWidget *>(element))
        return e.pcProtocol->tabText(e.pcProtocol->indexOf(page));
    // columnOf gives a negative value for a name a grid lacks, so the three grids are tried in
    // turn.
    for (grid::GridColumnsModel *view : {e.vParticipants, e.vAssignments, e.vRep}) {
        if (view->columnOf(element) >= 0)
            return view->headerData(view->columnOf(element), Qt::Horizontal).toString();
    }
    // Ribbon buttons without a command of that name, such as btView, are read here.
    if (auto *button = e.dxRibbon1->findChild<QToolButton *>(element))
        return button->text();
    if (auto *entry = e.pmRepAssignments->findChild<QAction *>(element))
        return entry->text();
    // Reached only when no kind of element carries the name, so the row fails with this text.
    return QStringLiteral("<no element>");
}

// Only the box's selection is set; the captions must follow synchronously, since each caller reads
// them right after without processing events.
void switchTo(const app::Tmain &window, const QString &code)
{
    window.elements().cbLang->setCurrentText(code);
}

// Every entry of a language, and the room-editor button, as the window shows them.
QStringList allShown(const app::Tmain &window)
{
    // Entries follow the English table's order, so lists read in different languages line up index
    // by index.
    QStringList texts;
    for (const i18n::Caption &caption : i18n::captionsOf(QStringLiteral("EN")))
        texts << caption.element + QLatin1Char('.') + caption.property + QLatin1Char('=') +
                     shownText(window, caption.element, caption.property);
    // The room-editor button is added by hand because its caption comes from the catalogue's
    // room-list title.
    texts << QStringLiteral("acResourceEditor=") + shownText(window, QStringLiteral("acResourceEditor"), QStringLiteral("Caption"));
    return texts;
}

} // namespace

class InterfaceCaptionsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // One row per language the catalogue offers.
    void everyEntryNamesAnElement_data()
    {
        QTest::addColumn<QString>("code");
        for (const QString &code : i18n::MessageCatalogue::languages())
            QTest::newRow(qPrintable(code)) << code;
    }

    void everyEntryNamesAnElement()
    {
        QFETCH(QString, code);
        WindowFixture fixture;
        // The window starts in English whatever language the row checks.
        auto window = fixture.create(QStringLiteral("EN"));
        // The window hands its elements out read-only; a copy points at the same widgets.
        app::MainElements elements = window->elements();
        // Guards against an empty table passing the next check trivially.
        QVERIFY(!i18n::captionsOf(code).isEmpty());
        // Applying a language's captions must return an empty list for every language.
        QCOMPARE(app::applyInterfaceCaptions(code, i18n::MessageCatalogue::current(), window->commands(), elements), QStringList());
    }

    void captions_data()
    {
        // Switching runs through the rest of the list in order.
        QTest::addColumn<QStringList>("languages"); // the first is the one the window starts in
        QTest::addColumn<QString>("element");
        QTest::addColumn<QString>("property");
        QTest::addColumn<QString>("shown");

        using L = QStringList;
        // Ribbon tabs and groups, from the first entry of the table.
        QTest::newRow("EN first tab") << L{"EN"} << "tabPlaning" << "Caption" << "Planning";
        QTest::newRow("RU first tab") << L{"RU"} << "tabPlaning" << "Caption" << "Планирование";
        QTest::newRow("DE second group") << L{"DE"} << "barExportMOM" << "Caption" << "Aktionen";
        QTest::newRow("FR tab with apostrophe") << L{"EN", "FR"} << "tabDataExchange" << "Caption" << "L'échange de données";
        QTest::newRow("RU last group") << L{"RU"} << "barHelp" << "Caption" << "Видео";
        // Panels and pages; French shows some in English.
        QTest::newRow("RU panel") << L{"RU"} << "panDetails" << "Caption" << "Добавляйте участников, создавайте рабочие записи (протокол)";
        QTest::newRow("EN report panel") << L{"EN"} << "dpReportOnOrders" << "Caption" << "Report of assignments";
        QTest::newRow("DE user guide") << L{"DE"} << "acUserGuide" << "Caption" << "Benutzerhandbuch";
        QTest::newRow("FR user guide hint") << L{"EN", "FR"} << "acUserGuide" << "Hint" << "Guide de l'utilisateur (F1)";
        QTest::newRow("DE page") << L{"DE"} << "pgParticipants" << "Caption" << "Teilnehmer";
        QTest::newRow("FR page in English") << L{"RU", "FR"} << "pgMOM" << "Caption" << "Minutes of Meeting";
        // Commands: caption and hint are separate entries of one element.
        QTest::newRow("RU caption") << L{"RU"} << "acDateNavigator" << "Caption" << "Навигатор дат";
        QTest::newRow("RU hint") << L{"RU"} << "acDateNavigator" << "Hint" << "Навигатор событий";
        QTest::newRow("EN hint as written") << L{"EN"} << "acExportToWord" << "Hint"
                                            << "Export to Microsoft Word (c) your work mintuse of current meeting";
        QTest::newRow("DE first hint") << L{"DE"} << "acAddParticipant" << "Hint" << "Teilnehmer hinzufügen";
        // A window that starts in English keeps the designed caption of this command, which is
        // Russian.
        QTest::newRow("EN designed caption kept") << L{"EN"} << "acAddParticipant" << "Caption" << "Добавить участника";
        QTest::newRow("FR caption") << L{"EN", "FR"} << "acExcelSaveRep" << "Caption" << "Enregistrer dans Excel...";
        QTest::newRow("FR menu entry") << L{"DE", "FR"} << "GotoAssignment" << "Caption" << "Aller au devoir";
        QTest::newRow("EN menu entry") << L{"RU", "EN"} << "GotoAssignment" << "Caption" << "Go to assignment";
        QTest::newRow("DE view drop-down") << L{"DE"} << "btView" << "Caption" << "Sicht";
        // French leaves texts it does not cover as the previous language set them, so the result
        // depends on which language came before.
        QTest::newRow("FR keeps German view drop-down") << L{"DE", "FR"} << "btView" << "Caption" << "Sicht";
        QTest::newRow("FR keeps Russian command") << L{"RU", "FR"} << "acAgenda" << "Caption" << "Повестка дня";
        QTest::newRow("FR keeps German hint") << L{"DE", "FR"} << "acOpenAtt" << "Hint" << "Ausgewählten Anhang öffnen";
        QTest::newRow("RU tool tip of a command without hint") << L{"RU"} << "acScheduler" << "Hint" << "Календарь встреч";
        QTest::newRow("EN last command hint") << L{"RU", "EN"} << "acDeleteAtt" << "Hint" << "Delete attachment";
        // The room-editor button copies the catalogue's room-list title; French has none.
        QTest::newRow("EN room editor") << L{"EN"} << "acResourceEditor" << "Caption" << "Resource List";
        QTest::newRow("RU room editor") << L{"RU"} << "acResourceEditor" << "Caption" << "Перечень ресурсов";
        QTest::newRow("DE room editor") << L{"EN", "DE"} << "acResourceEditor" << "Caption" << "Ressourcenliste";
        // French has no room-list title, so the Russian one from the start stays.
        QTest::newRow("FR keeps room editor") << L{"RU", "FR"} << "acResourceEditor" << "Caption" << "Перечень ресурсов";
        // Screen tips: blanks kept as written.
        QTest::newRow("DE footer with trailing blank") << L{"DE"} << "btWordTemplate" << "Footer"
                                                       << "Speichern Sie die aktuelle Vorlage vor Änderungen ";
        QTest::newRow("DE double blank") << L{"DE"} << "btCalendarImport" << "Description"
                                         << "Importieren Sie Zeitplan  aus dem MS Outlook-Kalender (ICS-Format)";
        QTest::newRow("RU trailing blank") << L{"RU"} << "btExportToWord" << "Description"
                                           << "Экспортируйте протокол в Word для печати или рассылки участникам встречи! ";
        QTest::newRow("FR keeps German tip") << L{"DE", "FR"} << "btResources" << "Description"
                                             << "Als Ressourcen können Sie Projekte, Personen oder einen Geschäftsbereich verwenden";
        QTest::newRow("EN last tip") << L{"EN"} << "btWordTemplate" << "Footer" << "Save the current template before changes";
        // Column headers of the three grids; French shows them in English.
        QTest::newRow("RU first column") << L{"RU"} << "vParticipantsNum" << "Caption" << "№";
        QTest::newRow("EN apostrophe") << L{"EN"} << "vRepNAME" << "Caption" << "Executor's name";
        QTest::newRow("FR column in English") << L{"RU", "FR"} << "vAssignmentsTermDate" << "Caption" << "Term";
        QTest::newRow("RU last column") << L{"RU"} << "vRepDONE" << "Caption" << "Вып.";
        // File dialogs, their filters in Qt's form.
        QTest::newRow("EN first title") << L{"EN"} << "odCalendar" << "Title" << "Import calendar";
        QTest::newRow("EN filter") << L{"EN"} << "odCalendar" << "Filter" << "iCalendar data file (*.ics)";
        QTest::newRow("RU filter") << L{"RU"} << "sdCalendar" << "Filter" << "iCalendar файлы (*.ics)";
        QTest::newRow("DE filter naming its pattern") << L{"DE"} << "WordSave" << "Filter" << "Microsoft Word-Dateien(*.docx);;PDF-Dokument (*.pdf)";
        // A start in German keeps the designed filter, whose "data files" differs from the English
        // entry's "data file".
        QTest::newRow("DE start keeps designed filter") << L{"DE"} << "odCalendar" << "Filter" << "iCalendar data files (*.ics)";
        QTest::newRow("DE keeps Russian filter") << L{"RU", "DE"} << "sdCalendar" << "Filter" << "iCalendar файлы (*.ics)";
        QTest::newRow("FR keeps German title") << L{"DE", "FR"} << "ExcelSave" << "Title" << "In Excel speichern";
        QTest::newRow("EN last filter") << L{"DE", "EN"} << "ExcelSave" << "Filter" << "Microsoft Excel files (*.xls)";
        // Texts designed to stay in every language, the participants' remove button's own among them.
        QTest::newRow("RU language box tip") << L{"RU"} << "cbLang" << "Hint" << "Language\nChoose your language and enjoy!";
        QTest::newRow("DE own button hint") << L{"RU", "DE"} << "ToolButton3" << "Hint" << "Remove participant";
        QTest::newRow("RU own button caption") << L{"RU"} << "ToolButton3" << "Caption" << "Remove participant";
        // A typed text that names no language changes no caption.
        QTest::newRow("no language") << L{"RU", "Klingon"} << "tabPlaning" << "Caption" << "Планирование";
        QTest::newRow("lower case") << L{"RU", "en"} << "acScheduler" << "Caption" << "Календарь встреч";
    }

    void captions()
    {
        QFETCH(QStringList, languages);
        QFETCH(QString, element);
        QFETCH(QString, property);
        QFETCH(QString, shown);
        WindowFixture fixture;
        auto window = fixture.create(languages.first());
        // Proves the system language chose the start language before any switch.
        QCOMPARE(window->elements().cbLang->currentText(), languages.first());
        // Everything after the first code is a switch, applied in list order.
        for (const QString &code : languages.mid(1))
            switchTo(*window, code);
        QCOMPARE(shownText(*window, element, property), shown);
    }

    void frenchThenEnglishRestoresEveryEnglishText()
    {
        WindowFixture fixture;
        auto window = fixture.create(QStringLiteral("EN"));
        const QStringList english = allShown(*window);
        switchTo(*window, QStringLiteral("RU"));
        const QStringList russian = allShown(*window);
        switchTo(*window, QStringLiteral("FR"));
        // French must change something, so the final comparison shows English undoing French over
        // Russian.
        QVERIFY(allShown(*window) != russian);
        switchTo(*window, QStringLiteral("EN"));
        // Switching back to English must rewrite every entry, including those French left in
        // Russian.
        QCOMPARE(allShown(*window), english);
        // Russian had changed every one of them but those designed to stay in every language.
        QSet<QString> sameInEveryLanguage;
        const QList<i18n::Caption> russianCaptions = i18n::captionsOf(QStringLiteral("RU"));
        for (const i18n::Caption &caption : i18n::captionsOf(QStringLiteral("EN")))
            for (const i18n::Caption &other : russianCaptions)
                if (other.element == caption.element && other.property == caption.property && other.text == caption.text)
                    sameInEveryLanguage << caption.element + QLatin1Char('.') + caption.property + QLatin1Char('=')
                                               + caption.text;
        // Pins the entries that are alike in English and Russian to three, so any new identical
        // pair makes this check fail until it is looked at.
        QCOMPARE(sameInEveryLanguage.size(), 3);
        // Pairs the English and Russian lists by index, which relies on allShown's fixed order.
        for (qsizetype i = 0; i < english.size(); ++i)
            if (!sameInEveryLanguage.contains(english.at(i)))
                QVERIFY2(english.at(i) != russian.at(i), qPrintable(english.at(i)));

        // What the user sees follows the commands: buttons, menu entries and the tip's header.
        const app::MainElements &e = window->elements();
        // After the round trip, widgets are read directly as well, not through shownText, to see
        // that buttons, menu entries, page tabs and headers follow their commands and entries.
        QCOMPARE(e.dxRibbon1->findChild<QToolButton *>(QStringLiteral("btExportToWord"))->text(), QStringLiteral("Save MOM to Word"));
        QCOMPARE(e.pmRepAssignments->actions().first()->text(), QStringLiteral("Refresh"));
        QCOMPARE(e.pmRepAssignments->actions().at(3)->text(), QStringLiteral("Save to Excel..."));
        QCOMPARE(e.pcProtocol->tabText(e.pcProtocol->indexOf(e.pgAttach)), QStringLiteral("Attachments"));
        QCOMPARE(e.vAssignments->headerData(e.vAssignments->columnOf(QStringLiteral("vAssignmentsNote")), Qt::Horizontal).toString(),
                 QStringLiteral("Note"));
    }
};

// Creates the application object the widgets need and runs every private slot as a test.
QTEST_MAIN(InterfaceCaptionsTest)
#include "tst_interfacecaptions.moc"
