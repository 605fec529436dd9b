#include "tmain.h"

#include "commandtable.h"
#include "db/meetingqueries.h"
#include "db/schemaversion.h"
#include "i18n/languagecontroller.h"
#include "i18n/languageswitcher.h"
#include "i18n/messagecatalogue.h"
#include "i18n/windowslanguage.h"
#include "mainlayout.h"
#include "meetings/holidaylists.h"
#include "platform/alerts/alertmanager.h"
#include "platform/glyphs/glyphlist.h"
#include "platform/glyphs/glyphsize.h"
#include "platform/ribbon/ribbon.h"
#include "platform/ribbon/ribbonstatusbar.h"
#include "platform/ribbon/ribbontab.h"
#include "platform/scheduler/holidays.h"
#include "platform/settings/settingsstore.h"
#include "shortcutrouter.h"
#include "standardeditcommands.h"
#include "windowsettings.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDockWidget>
#include <QLabel>
#include <QMenu>
#include <QScreen>
#include <QStandardPaths>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTableView>
#include <QTextEdit>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>

namespace quorv::app {

namespace {

QString documentsFolder(const TmainOptions &options)
{
    return options.documentsFolder.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)
                                             : options.documentsFolder;
}

} // namespace

Tmain::Tmain(const TmainOptions &options, QWidget *parent)
    : QMainWindow(parent), m_options(options),
      m_store(options.settingsFile.isEmpty() ? std::make_unique<settings::SettingsStore>()
                                             : std::make_unique<settings::SettingsStore>(options.settingsFile))
{
    setObjectName(QStringLiteral("main"));
    setWindowTitle(QStringLiteral("Quorv"));
    QFont face = font();
    face.setFamilies({QStringLiteral("Tahoma"), QStringLiteral("DejaVu Sans")});
    face.setPixelSize(11);
    setFont(face);
    resize(1110, 584 + 56 + 23);
    if (const QScreen *screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());

    m_settings = std::make_unique<WindowSettings>(*m_store, documentsFolder(options) + QStringLiteral("/QuorvDocuments/mfilter.txt"));
    m_queries = new db::MeetingQueries(m_connection, this);
    m_commands = new CommandTable(this);
    addActions(m_commands->actions());
    m_holidays = new scheduler::Holidays(this);
    meetings::addHolidayLists(*m_holidays);

    buildPanels(this, *m_commands, *m_queries, m_elements);
    buildRibbon(this, *m_commands, m_elements);
    m_editCommands = new StandardEditCommands(*m_commands, this);
    m_commands->bindHandler(QStringLiteral("acDateNavigator"), this, &Tmain::acDateNavigatorExecute);
    routeSharedKeys();
    // The Insert key's mode holds in the editors where text is typed.
    connect(m_elements.rbStatusBar, &ribbon::RibbonStatusBar::overwriteModeChanged, this, [this](bool overwrite) {
        m_elements.MOMEditor->setOverwriteMode(overwrite);
        m_elements.cxDBMemo1->setOverwriteMode(overwrite);
    });

    m_switcher = new i18n::LanguageSwitcher(i18n::MessageCatalogue::current(), m_holidays, this);
    m_languages = new i18n::LanguageController({m_elements.cbLang, m_elements.lbSelectedEvent}, *m_switcher,
                                               i18n::MessageCatalogue::current(), this);
    m_alerts = new alerts::AlertManager(this);
    m_alerts->setObjectName(QStringLiteral("dxAlert"));

    FormCreate();
}

Tmain::~Tmain()
{
    // The queries hold prepared statements of the connection: they go before it closes, not
    // after it, as children of the window otherwise would.
    delete m_queries;
    m_queries = nullptr;
}

int Tmain::langCode() const
{
    return m_languages->langCode();
}

void Tmain::FormCreate()
{
    // Files dropped on the window become attachments.
    setAcceptDrops(true);
    m_settings->storeDesignedStates();
    m_connection.close();
    applyGlyphs();
    m_languages->chooseAtStartup(m_settings->storedLanguage(),
                                 m_options.systemLanguageId.value_or(i18n::systemInterfaceLanguageId()));
}

// Every command, page and tool bar shows the glyphs that suit the screen's scaling; the alerts
// show the 32-pixel ones.
void Tmain::applyGlyphs()
{
    const int size = glyphs::mostSuitableGlyphSize(screen());
    m_smImages = std::make_unique<glyphs::GlyphList>(size);
    m_bigImages = std::make_unique<glyphs::GlyphList>(32);
    for (QAction *action : m_commands->actions())
        action->setIcon(m_smImages->icon(action->property("glyph").toInt()));
    for (QAction *entry : m_elements.pmRepAssignments->actions()) {
        if (entry->property("glyph").isValid())
            entry->setIcon(m_smImages->icon(entry->property("glyph").toInt()));
    }
    m_elements.dxRibbon1->setGlyphSizes(size, 2 * size);
    for (QToolBar *bar : {m_elements.ToolBar1, m_elements.ToolBar2, m_elements.ToolBar3})
        bar->setIconSize(QSize(size, size));
    QTabWidget *pages = m_elements.pcProtocol;
    pages->setIconSize(QSize(size, size));
    const std::pair<QWidget *, int> pageGlyphs[] = {
        {m_elements.pgParticipants, 69}, {m_elements.pgAgenda, 103}, {m_elements.pgMOM, 127}, {m_elements.pgAttach, 18}};
    for (const auto &[page, glyph] : pageGlyphs)
        pages->setTabIcon(pages->indexOf(page), m_smImages->icon(glyph));
    m_elements.dpReportOnOrders->setWindowIcon(m_smImages->icon(82));
    if (auto *view = m_elements.dxRibbon1->findChild<QToolButton *>(QStringLiteral("btView")))
        view->setIcon(m_smImages->icon(view->property("glyph").toInt()));
    m_alerts->setImageProvider([this](int index) { return m_bigImages->icon(index); });
}

// Ctrl+E and Ctrl+I belong to more than one command: the focus decides.
void Tmain::routeSharedKeys()
{
    m_router = new ShortcutRouter(this);
    const QKeySequence ctrlE(Qt::CTRL | Qt::Key_E);
    const QKeySequence ctrlI(Qt::CTRL | Qt::Key_I);
    m_router->addRoute(ctrlE, m_commands->action(QStringLiteral("acExcelSaveRep")), m_elements.gRep);
    m_router->addRoute(ctrlE, m_commands->action(QStringLiteral("acCalendarExport")));
    m_router->addRoute(ctrlI, m_commands->action(QStringLiteral("FormatRichEditItalic1")), m_elements.MOMEditor);
    m_router->addRoute(ctrlI, m_commands->action(QStringLiteral("acCalendarImport")));
    // The resource editor keeps Ctrl+E as its stored key, but runs from its button only.
    m_commands->action(QStringLiteral("acResourceEditor"))->setShortcutContext(Qt::WidgetShortcut);
    for (const char *shared : {"acExcelSaveRep", "acCalendarExport", "FormatRichEditItalic1", "acCalendarImport", "acResourceEditor"})
        removeAction(m_commands->action(QString::fromLatin1(shared)));
}

void Tmain::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (m_shownOnce)
        return;
    m_shownOnce = true;
    FormShow();
}

void Tmain::FormShow()
{
    m_elements.dxRibbon1->setCurrentTab(m_elements.dxRibbon1->tab(QStringLiteral("tabPlaning")));
    int panelWidth = width() / 2;
    GetVersion();
    if (!connectDatabase())
        return;
    panelWidth = m_settings->restorePanelWidth(this).value_or(panelWidth);
    setSchedulerPanelWidth(panelWidth);
    setDateNavigatorShown(m_settings->storedDateNavigatorShown());
    m_settings->restoreComponentStates();
    m_elements.pcProtocol->setCurrentWidget(m_elements.pgParticipants);
    m_settings->restoreReportFilter();
}

void Tmain::closeEvent(QCloseEvent *event)
{
    FormCloseQuery();
    // Closing is never refused.
    event->accept();
}

void Tmain::FormCloseQuery()
{
    m_settings->saveAtClose(this, m_elements.panScheduler, m_languages->currentText(), isDateNavigatorShown());
}

// The panels share the window's width with no central widget between them: the details side
// takes what the calendar panel leaves.
void Tmain::setSchedulerPanelWidth(int panelWidth)
{
    const int separator = style()->pixelMetric(QStyle::PM_DockWidgetSeparatorExtent, nullptr, this);
    resizeDocks({m_elements.panScheduler, m_elements.panDetails}, {panelWidth, qMax(1, width() - panelWidth - separator)},
                Qt::Horizontal);
}

void Tmain::GetVersion()
{
    const QString version = QApplication::applicationVersion();
    if (version.size() > 1)
        m_elements.rbStatusBar->setPanelText(0, QStringLiteral(" v") + version);
}

void Tmain::bringForward()
{
    showNormal();
    raise();
    activateWindow();
}

void Tmain::acDateNavigatorExecute()
{
    setDateNavigatorShown(m_commands->action(QStringLiteral("acDateNavigator"))->isChecked());
}

bool Tmain::isDateNavigatorShown() const
{
    return m_commands->action(QStringLiteral("acDateNavigator"))->isChecked();
}

void Tmain::setDateNavigatorShown(bool shown)
{
    m_commands->action(QStringLiteral("acDateNavigator"))->setChecked(shown);
    m_elements.controlBox->setVisible(shown);
}

bool Tmain::connectDatabase()
{
    QString error;
    const auto target = data::ConnectionTarget::parse(m_options.database, &error);
    if (!target) {
        m_startupError = error;
        return false;
    }
    if (!db::openMeetingDatabase(m_connection, *target, data::Connection::OpenMode::CreateIfMissing, &error)
        || !m_queries->openAtStartup(&error)) {
        m_startupError = error;
        return false;
    }
    return true;
}

} // namespace quorv::app
