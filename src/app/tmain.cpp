/*
 * Builds and runs the application's main window. The constructor makes the settings store,
 * queries, command table, panels and ribbon, then calls the build steps in a fixed order. Each
 * step fills a context with shared pieces, creates a controller and binds its commands by name.
 * FormCreate finishes construction without a database. The first show runs FormShow, which
 * connects to the database and restores the stored layout. Closing stores pending work and then
 * the settings. The destructor frees the calendar's pieces and the queries before the connection
 * member is destroyed.
 */
#include "tmain.h"

#include "commandtable.h"
#include "content/attachmentscontroller.h"
#include "content/documentarea.h"
#include "content/reportcontroller.h"
#include "db/databasecheck.h"
#include "db/meetingqueries.h"
#include "db/meetingstorage.h"
#include "db/teamchanges.h"
#include "db/schemaversion.h"
#include "helpcommands.h"
#include "i18n/languagecontroller.h"
#include "i18n/languageswitcher.h"
#include "i18n/messagecatalogue.h"
#include "i18n/programtexts.h"
#include "i18n/windowslanguage.h"
#include "importfiledialog.h"
#include "interfacecaptions.h"
#include "mainlayout.h"
#include "paintlog.h"
#include "serverwatch.h"
#include "meetings/holidaylists.h"
#include "meetings/meetingdetails.h"
#include "export/minutescontroller.h"
#include "meetings/exchangecontroller.h"
#include "meetings/meetingscontroller.h"
#include "meetings/resourcelistdialog.h"
#include "meetings/shownmeeting.h"
#include "meetings/textconflictdialog.h"
#include "platform/alerts/alertmanager.h"
#include "platform/glyphs/glyphlist.h"
#include "platform/grid/datagrid.h"
#include "platform/grid/griddelegates.h"
#include "platform/glyphs/glyphsize.h"
#include "platform/ribbon/ribbon.h"
#include "platform/ribbon/ribbonstatusbar.h"
#include "platform/ribbon/ribbontab.h"
#include "platform/calendar/holidays.h"
#include "platform/calendar/reminderscheduler.h"
#include "platform/scheduler/controlbox.h"
#include "platform/scheduler/dayview.h"
#include "platform/scheduler/schedulercontrol.h"
#include "platform/scheduler/schedulerediting.h"
#include "platform/settings/settingsstore.h"
#include "shortcutrouter.h"
#include "standardeditcommands.h"
#include "windowsettings.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QDockWidget>
#include <QFileDialog>
#include <QFileInfo>
#include <QRegularExpression>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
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
    // An empty option falls back to the user's documents location, so every folder below derives
    // from the same base.
    return options.documentsFolder.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)
                                             : options.documentsFolder;
}

// An entry of the message catalogue in the interface language.
QString catalogueText(const QString &entry)
{
    // Passed as a function to the controllers, it reads MessageCatalogue::current() on every call
    // rather than once.
    return i18n::MessageCatalogue::current().text(entry);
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
    // The window is centred on the screen it starts on; without a screen it keeps the position Qt
    // gives it.
    if (const QScreen *screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());

    m_settings = std::make_unique<WindowSettings>(*m_store, documentsFolder(options) + QStringLiteral("/QuorvDocuments/mfilter.txt"));
    // The queries and the command table must exist before the panels are built, since buildPanels
    // and buildRibbon take them.
    m_queries = new db::MeetingQueries(m_connection, this);
    m_commands = new CommandTable(this);
    // Adding the actions to the window lets their shortcuts fire anywhere in it. routeSharedKeys
    // later removes the shared ones again.
    addActions(m_commands->actions());
    m_holidays = new scheduler::Holidays(this);
    meetings::addHolidayLists(*m_holidays);

    // buildPanels fills m_elements, which every later step reads, so it comes first.
    buildPanels(this, *m_commands, *m_queries, m_elements);
    buildRibbon(this, *m_commands, m_elements);
    m_editCommands = new StandardEditCommands(*m_commands, this);
    m_commands->bindHandler(QStringLiteral("acDateNavigator"), this, &Tmain::acDateNavigatorExecute);
    // Needs gRep and MOMEditor from m_elements, so it follows buildPanels.
    routeSharedKeys();
    // The Insert key's mode holds in the editors where text is typed.
    connect(m_elements.rbStatusBar, &ribbon::RibbonStatusBar::overwriteModeChanged, this, [this](bool overwrite) {
        // Both editors get the same mode, so one Insert toggle in the status bar holds wherever
        // text is typed.
        m_elements.MOMEditor->setOverwriteMode(overwrite);
        m_elements.cxDBMemo1->setOverwriteMode(overwrite);
    });

    m_switcher = new i18n::LanguageSwitcher(i18n::MessageCatalogue::current(), m_holidays, this);
    m_switcher->setInterfaceCaptions([this](const QString &code) {
        // An entry that no element of the window takes is only logged; captioning goes on.
        for (const QString &entry : applyInterfaceCaptions(code, i18n::MessageCatalogue::current(), *m_commands, m_elements))
            qWarning("No element of the main window takes the caption %s", qPrintable(entry));
    });
    m_languages = new i18n::LanguageController({m_elements.cbLang, m_elements.lbSelectedEvent}, *m_switcher,
                                               i18n::MessageCatalogue::current(), this);
    // The alert manager must exist before buildCalendar, which hands it to ServerWatch and to the
    // meetings context.
    m_alerts = new alerts::AlertManager(this);
    m_alerts->setObjectName(QStringLiteral("dxAlert"));
    // The order matters. buildCalendar creates m_meetings and m_serverWatch, which the later steps
    // take; buildDetails makes m_participants before m_assignments; reportDataErrors connects
    // every query to m_serverWatch.
    buildCalendar();
    buildDetails();
    buildAttachments();
    buildReport();
    buildExchange();
    buildMinutes();
    reportDataErrors();
    new HelpCommands(this);

    // Runs last, once every controller exists.
    FormCreate();
}

Tmain::~Tmain()
{
    // The meetings controller and the editing go first, since both were given the calendar and its
    // storage. Each pointer is nulled so nothing later in destruction reaches a deleted object.
    delete m_meetings;
    m_meetings = nullptr;
    delete m_editing;
    m_editing = nullptr;
    // The calendar is told first, so it never holds a pointer to the deleted storage.
    m_elements.sched->setStorage(nullptr);
    delete m_evStorage;
    m_evStorage = nullptr;
    // The queries hold prepared statements of the connection: they go before it closes, not
    // after it, as children of the window otherwise would.
    delete m_queries;
    m_queries = nullptr;
}

int Tmain::langCode() const
{
    return m_languages->langCode();
}

// The calendar over the meetings query, its own editing and reminders, and the handlers around it.
void Tmain::buildCalendar()
{
    scheduler::SchedulerControl *sched = m_elements.sched;
    // The calendar reads and writes its events through this storage, which works on the meetings
    // and resources queries.
    m_evStorage = new db::MeetingStorage(m_connection, m_queries->DsetMeetings, m_queries->dsetResources, this);
    m_evStorage->setObjectName(QStringLiteral("evStorage"));
    // TeamChanges and ServerWatch share the one connection and query set; after a reconnect,
    // ServerWatch restarts TeamChanges and reopens the open queries.
    m_team = new db::TeamChanges(m_connection, *m_queries, this);
    m_serverWatch = new ServerWatch(m_connection, *m_queries, *m_team, m_alerts, catalogueText, this);
    sched->setStorage(m_evStorage);
    sched->setHolidays(m_holidays);
    sched->dayView()->setGroupByResource(true);
    // m_smImages exists only once applyGlyphs has run; until then the day view gets empty icons.
    sched->dayView()->setGlyphProvider([this](int index) { return m_smImages ? m_smImages->icon(index) : QIcon(); });
    m_editing = new scheduler::SchedulerEditing(sched, this);
    new FirstPaintLog(sched->dayView(), [this] { return m_queries->DsetMeetings->isOpen(); }, QStringLiteral("calendar"));

    scheduler::ControlBox *box = m_elements.controlBox;
    meetings::ShownMeetingParts shownParts;
    shownParts.queries = m_queries;
    shownParts.minutes = m_elements.MOMEditor;
    shownParts.agenda = m_elements.cxDBMemo1;
    shownParts.grids = {m_elements.gParticipants, m_elements.gAssignments, m_elements.cxAttachment};
    // The shown meeting reaches the control box only through this callback.
    shownParts.showSubject = [box](const QString &subject) { box->setSubject(subject); };
    m_shown = new meetings::ShownMeeting(shownParts, this);
    // A text conflict with a teammate's edit goes to the user in a modal dialog over this window;
    // its answer is returned to ShownMeeting.
    m_shown->setConflictResolver(
        [this](const meetings::TextConflict &conflict) { return meetings::TextConflictDialog::ask(conflict, this); });
    // The meeting dialog's description is the agenda: a teammate's agenda is shown beside the user's.
    m_editing->setDescriptionConflict([this](const QString &subject, const QString &theirs, const QString &yours) {
        return meetings::TextConflictDialog::ask({meetings::TextConflict::Text::Agenda, subject, theirs, yours}, this);
    });
    meetings::MeetingsContext context;
    context.window = this;
    context.queries = m_queries;
    context.evStorage = m_evStorage;
    context.sched = sched;
    context.shown = m_shown;
    context.dxAlert = m_alerts;
    context.acSaveMeeting = m_commands->action(QStringLiteral("acSaveMeeting"));
    context.acScheduler = m_commands->action(QStringLiteral("acScheduler"));
    context.acAgenda = m_commands->action(QStringLiteral("acAgenda"));
    context.text = catalogueText;
    m_meetings = new meetings::MeetingsController(context);
    // By the time reconnected is emitted, ServerWatch has reconnected, restarted TeamChanges and
    // reopened every open query, so afterReconnect sees fresh data.
    connect(m_serverWatch, &ServerWatch::reconnected, m_meetings, &meetings::MeetingsController::afterReconnect);
    using meetings::MeetingsController;
    m_commands->bindHandler(QStringLiteral("acSaveMeeting"), m_meetings, &MeetingsController::acSaveMeetingExecute);
    m_commands->bindHandler(QStringLiteral("acDeleteMeeting"), m_meetings, &MeetingsController::acDeleteMeetingExecute);
    m_commands->bindHandler(QStringLiteral("acScheduler"), m_meetings, &MeetingsController::acSchedulerExecute);
    m_commands->bindHandler(QStringLiteral("acAgenda"), m_meetings, &MeetingsController::acAgendaExecute);
    // The minutes zoom in and out by a tenth; the editor holds the factor between 1/64 and 64.
    richedit::RichTextEditor *minutes = m_elements.MOMEditor;
    // The steps add rather than multiply: from 1.0, three zoom-ins give 1.3 and one zoom-out then
    // gives 1.2.
    m_commands->bindHandler(QStringLiteral("dxRichEditControlZoomIn1"), minutes,
                            [minutes] { minutes->setZoomFactor(minutes->zoomFactor() + 0.1); });
    m_commands->bindHandler(QStringLiteral("dxRichEditControlZoomOut1"), minutes,
                            [minutes] { minutes->setZoomFactor(minutes->zoomFactor() - 0.1); });
    // The calendar page starts as the checked view.
    m_commands->action(QStringLiteral("acScheduler"))->setChecked(true);

    // A deleted meeting's folder goes to the trash; an occurrence of a series has none of its own.
    connect(m_evStorage, &db::MeetingStorage::eventRemoved, this, [this](const scheduler::SchedulerEvent &event) {
        // Only single meetings and series patterns own a folder; every other event type is
        // skipped.
        if (event.eventType == scheduler::SchedulerEvent::Single || event.eventType == scheduler::SchedulerEvent::Pattern)
            content::trashMeetingFolder(documentsFolder(m_options), event.caption, event.id);
    });

    // The window settings store and restore the calendar's layout through these two callbacks,
    // under the key they are given and the name State.
    m_settings->calendar.store = [sched](const settings::SettingsStore &store, const QString &key) {
        store.storeLayout(key, QStringLiteral("State"), sched->saveState());
    };
    m_commands->bindHandler(QStringLiteral("acMeetsResetSets"), this, [this] { m_settings->restoreDesignedCalendar(); });
    // The room list works on the window's resources query, which the calendar follows.
    m_commands->bindHandler(QStringLiteral("acResourceEditor"), this, [this] {
        // The dialog is modal and works on the same query objects the calendar shows, so its
        // changes reach the calendar through them.
        meetings::ResourceListDialog dialog(m_queries->dsetResources, m_queries->DsetMeetings, this);
        dialog.exec();
    });
    m_settings->calendar.restore = [sched](const settings::SettingsStore &store, const QString &key) {
        // With no stored state, the calendar keeps the layout it already has.
        if (const auto state = store.restoreLayout(key, QStringLiteral("State")))
            sched->restoreState(*state);
    };
}

// The participants and assignments of the shown meeting, with their commands; Insert in either
// grid starts a row as its add command does.
void Tmain::buildDetails()
{
    meetings::DetailsContext context;
    context.queries = m_queries;
    context.meetings = m_meetings;
    context.gParticipants = m_elements.gParticipants;
    context.gAssignments = m_elements.gAssignments;
    context.text = catalogueText;
    m_participants = new meetings::ParticipantsController(context, this);
    // The assignments controller takes the participants controller, so it must be made second.
    m_assignments = new meetings::AssignmentsController(context, m_participants, this);
    using meetings::AssignmentsController;
    using meetings::ParticipantsController;
    m_commands->bindHandler(QStringLiteral("acAddParticipant"), m_participants, &ParticipantsController::acAddParticipantExecute);
    m_commands->bindHandler(QStringLiteral("acDeleteParticipant"), m_participants,
                            &ParticipantsController::acDeleteParticipantExecute);
    m_commands->bindHandler(QStringLiteral("acAddAssignment"), m_assignments, &AssignmentsController::acAddAssignmentExecute);
    m_commands->bindHandler(QStringLiteral("acDeleteAssignment"), m_assignments,
                            &AssignmentsController::acDeleteAssignmentExecute);
    // The name, job and company cells offer what was typed for any meeting, up to date.
    grid::DataGrid *participants = m_elements.gParticipants;
    for (const char *column : {"vParticipantsName", "vParticipantsJobName", "vParticipantsCompany"}) {
        auto *suggestions = qobject_cast<grid::SuggestionDelegate *>(
            participants->itemDelegateForColumn(participants->columnOf(QString::fromLatin1(column))));
        if (suggestions)
            suggestions->setBeforeOffering([this] { m_participants->refreshSuggestions(); });
    }
    connect(m_elements.gParticipants, &grid::DataGrid::insertRequested, m_participants,
            &ParticipantsController::acAddParticipantExecute);
    connect(m_elements.gAssignments, &grid::DataGrid::insertRequested, m_assignments,
            &AssignmentsController::acAddAssignmentExecute);
}

// The attachments of the shown meeting, with their commands and the window's file drops.
void Tmain::buildAttachments()
{
    content::AttachmentsContext context;
    context.dsetAttachment = m_queries->dsetAttachment;
    context.meetings = m_meetings;
    context.cxAttachment = m_elements.cxAttachment;
    context.panDetails = m_elements.panDetails;
    context.pcProtocol = m_elements.pcProtocol;
    context.pgAttach = m_elements.pgAttach;
    context.dxAlert = m_alerts;
    context.documentsFolder = [this] { return documentsFolder(m_options); };
    // The subject is read from the database on each call, so the folder name follows the stored
    // subject, not the one being typed.
    context.subjectOf = [this](qint64 meeting) {
        const QVariant subject =
            m_connection.scalar(QStringLiteral("SELECT MEET_SUBJECT FROM MEETING WHERE ID = ?"), {meeting});
        // A meeting without a subject still has a folder; one that does not exist has none.
        return subject.isValid() ? std::optional<QString>(subject.toString()) : std::nullopt;
    };
    context.text = catalogueText;
    m_attachments = new content::AttachmentsController(context, this);
    using content::AttachmentsController;
    m_commands->bindHandler(QStringLiteral("acOpenAtt"), m_attachments, &AttachmentsController::acOpenAttExecute);
    m_commands->bindHandler(QStringLiteral("acAttachmentFolder"), m_attachments,
                            &AttachmentsController::acAttachmentFolderExecute);
    m_commands->bindHandler(QStringLiteral("acDeleteAtt"), m_attachments, &AttachmentsController::acDeleteAttExecute);
}

namespace {

// A save dialog as the file dialog's settings describe it, starting at the proposed path; empty
// when the user cancels.
QString askSaveFile(QWidget *parent, const FileDialogSpec &spec, const QString &proposed)
{
    QFileDialog dialog(parent, spec.title, proposed, spec.filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(spec.defaultSuffix);
    // With more than one type offered, a name typed without an extension gets the chosen type's.
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog](const QString &filter) {
        // Compiled once for every dialog. Example: the filter "Word (*.docx)" captures "docx",
        // which becomes the suffix. A filter with two patterns, such as "(*.docx *.doc)", does not
        // match and leaves the suffix as it was.
        static const QRegularExpression suffix(QStringLiteral("\\(\\*\\.(\\w+)\\)"));
        const QRegularExpressionMatch match = suffix.match(filter);
        if (match.hasMatch())
            dialog.setDefaultSuffix(match.captured(1));
    });
    // The dialog asks before replacing a file only when the spec asks it to.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !spec.confirmOverwrite);
    // A folder proposes where, not a name: the name field starts empty.
    if (!QFileInfo(proposed).isDir())
        dialog.selectFile(proposed);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().first();
}

} // namespace

// The minutes document of the shown meeting, and the template's own copy to edit.
void Tmain::buildMinutes()
{
    exporting::MinutesContext context;
    context.connection = &m_connection;
    context.meetings = m_meetings;
    context.gParticipants = m_elements.gParticipants;
    context.gAssignments = m_elements.gAssignments;
    context.MOMEditor = m_elements.MOMEditor;
    context.dxAlert = m_alerts;
    context.window = this;
    // The folder holding the running executable.
    context.programFolder = QCoreApplication::applicationDirPath();
    context.documentsFolder = [this] { return documentsFolder(m_options); };
    context.language = [] { return i18n::MessageCatalogue::current().language(); };
    context.askSavePath = [this](const QString &proposed) {
        // Each save opens the WordSave dialog settings from m_elements, starting at the path the
        // controller proposes.
        return askSaveFile(this, m_elements.fileDialog(QStringLiteral("WordSave")), proposed);
    };
    context.text = catalogueText;
    m_minutes = new exporting::MinutesController(context, this);
    using exporting::MinutesController;
    m_commands->bindHandler(QStringLiteral("acExportToWord"), m_minutes, &MinutesController::acExportToWordExecute);
    m_commands->bindHandler(QStringLiteral("acWordTemplate"), m_minutes, &MinutesController::acWordTemplateExecute);
}

// Import and export of iCalendar files.
void Tmain::buildExchange()
{
    meetings::ExchangeContext context;
    context.connection = &m_connection;
    context.queries = m_queries;
    context.meetings = m_meetings;
    context.dxAlert = m_alerts;
    context.window = this;
    // The import and export dialogs both start in the documents folder.
    context.askImportFile = [this] {
        return askImportFile(this, m_elements.fileDialog(QStringLiteral("odCalendar")), documentsFolder(m_options));
    };
    context.askSavePath = [this] {
        return askSaveFile(this, m_elements.fileDialog(QStringLiteral("sdCalendar")), documentsFolder(m_options));
    };
    context.text = catalogueText;
    m_exchange = new meetings::ExchangeController(context, this);
    using meetings::ExchangeController;
    m_commands->bindHandler(QStringLiteral("acCalendarImport"), m_exchange, &ExchangeController::acCalendarImportExecute);
    m_commands->bindHandler(QStringLiteral("acCalendarExport"), m_exchange, &ExchangeController::acCalendarExportExecute);
}

// The report of all assignments, with its commands and its menu's entry.
void Tmain::buildReport()
{
    content::ReportContext context;
    context.queries = m_queries;
    context.meetings = m_meetings;
    context.gRep = m_elements.gRep;
    context.gAssignments = m_elements.gAssignments;
    context.dpReportOnOrders = m_elements.dpReportOnOrders;
    context.dxAlert = m_alerts;
    context.documentsFolder = [this] { return documentsFolder(m_options); };
    context.askSavePath = [this](const QString &proposed) {
        return askSaveFile(this, m_elements.fileDialog(QStringLiteral("ExcelSave")), proposed);
    };
    // Only Yes overwrites. No is the default button, so pressing Enter keeps the file.
    context.confirmOverwrite = [this](const QString &path) {
        return QMessageBox::question(this, m_elements.fileDialog(QStringLiteral("ExcelSave")).title,
                                     i18n::text(QStringLiteral("fileReplaceQuestion")).arg(QDir::toNativeSeparators(path)),
                                     QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
               == QMessageBox::Yes;
    };
    context.text = catalogueText;
    context.settings = m_store.get();
    // The name is built from the window title at each call, in the current working directory.
    context.filterSetFile = [this] { return QDir::current().filePath(windowTitle() + QStringLiteral(".txt")); };
    m_report = new content::ReportController(context, this);
    // WindowSettings reaches the report only through these four callbacks.
    m_settings->report.layout = [this] { return m_report->layout(); };
    m_settings->report.applyLayout = [this](const QByteArray &layout) { m_report->applyLayout(layout); };
    m_settings->report.activeFilter = [this] { return m_report->activeFilter(); };
    m_settings->report.applyFilter = [this](const QByteArray &filter) { m_report->applyFilter(filter); };
    using content::ReportController;
    m_commands->bindHandler(QStringLiteral("acShowRepAssignments"), m_report, &ReportController::acShowRepAssignmentsExecute);
    m_commands->bindHandler(QStringLiteral("acRepAssignmentRefresh"), m_report,
                            &ReportController::acRepAssignmentRefreshExecute);
    m_commands->bindHandler(QStringLiteral("acExcelSaveRep"), m_report, &ReportController::acExcelSaveRepExecute);
    m_commands->bindHandler(QStringLiteral("acAssignmentsSaveSet"), m_report, &ReportController::acAssignmentsSaveSetExecute);
    m_commands->bindHandler(QStringLiteral("acAssignmentsResetSets"), m_report,
                            &ReportController::acAssignmentsResetSetsExecute);
    m_commands->bindHandler(QStringLiteral("acSaveFilterSet"), m_report, &ReportController::acSaveFilterSetExecute);
    m_commands->bindHandler(QStringLiteral("acLoadFilterSet"), m_report, &ReportController::acLoadFilterSetExecute);
    // Only the menu entry named GotoAssignment is enabled and wired; the others keep their state.
    for (QAction *entry : m_elements.pmRepAssignments->actions()) {
        if (entry->objectName() == QLatin1String("GotoAssignment")) {
            entry->setEnabled(true);
            connect(entry, &QAction::triggered, m_report, &ReportController::GotoAssignmentClick);
        }
    }
}

namespace {

// The local files of a drop from the desktop; none for anything else (grid rows among them).
QList<QUrl> droppedFiles(const QMimeData *data)
{
    QList<QUrl> files;
    // URLs that are not local files are left out, so a drop of web links alone is refused.
    if (data && data->hasUrls())
        for (const QUrl &url : data->urls())
            if (url.isLocalFile())
                files << url;
    return files;
}

} // namespace

// Accepting both enter and move makes the window offer the drop only for local files; other drags
// show no drop cursor.
void Tmain::dragEnterEvent(QDragEnterEvent *event)
{
    if (!droppedFiles(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void Tmain::dragMoveEvent(QDragMoveEvent *event)
{
    if (!droppedFiles(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void Tmain::dropEvent(QDropEvent *event)
{
    const QList<QUrl> files = droppedFiles(event->mimeData());
    if (files.isEmpty())
        return;
    event->acceptProposedAction();
    // The attachments controller decides where the files go.
    m_attachments->dropFiles(files);
}

// A failed write or read of the detail lists reaches the user as an alert; the calendar's own
// failures come with the edit that failed.
void Tmain::reportDataErrors()
{
    // Every query's failure, the calendar's included, goes to the server watch. The alert below is
    // only for the detail lists.
    for (data::Dataset *query : m_queries->all()) {
        // A failure may mean the server went away; it is looked at once the failed work has ended.
        connect(query, &data::Dataset::errorOccurred, m_serverWatch, &ServerWatch::check, Qt::QueuedConnection);
        // The calendar's failures come with the edit that failed, the shown meeting's texts' with
        // "Save all".
        if (query == m_queries->DsetMeetings || query == m_queries->dsetMeeting)
            continue;
        connect(query, &data::Dataset::errorOccurred, this, [this](const QString &message) {
            // The dataset's own message is shown under the save-error title.
            m_alerts->show(catalogueText(QStringLiteral("msgSaveError")), message, 93);
        });
    }
}

// The last step of construction, before the window is shown or any database is open.
void Tmain::FormCreate()
{
    // Files dropped on the window become attachments.
    setAcceptDrops(true);
    // The designed states are stored before anything is restored, so acMeetsResetSets can return
    // to them later.
    m_settings->storeDesignedStates();
    // The window starts without an open connection; connectDatabase opens it during the first
    // show.
    m_connection.close();
    applyGlyphs();
    // chooseAtStartup gets the stored language and a system language id: the option's id when it
    // is set, otherwise the one the system reports.
    m_languages->chooseAtStartup(m_settings->storedLanguage(),
                                 m_options.systemLanguageId.value_or(i18n::systemInterfaceLanguageId()));
}

// Every command, page and tool bar shows the glyphs that suit the screen's scaling; the alerts
// show the 32-pixel ones.
void Tmain::applyGlyphs()
{
    // One size serves commands, menu entries, tool bars and pages.
    const int size = glyphs::mostSuitableGlyphSize(screen());
    m_smImages = std::make_unique<glyphs::GlyphList>(size);
    m_bigImages = std::make_unique<glyphs::GlyphList>(32);
    for (QAction *action : m_commands->actions())
        action->setIcon(m_smImages->icon(action->property("glyph").toInt()));
    for (QAction *entry : m_elements.pmRepAssignments->actions()) {
        // Unlike the commands, a menu entry without a glyph property keeps its icon.
        if (entry->property("glyph").isValid())
            entry->setIcon(m_smImages->icon(entry->property("glyph").toInt()));
    }
    // The ribbon's large glyphs are twice the small size; for example, 24 gives 48.
    m_elements.dxRibbon1->setGlyphSizes(size, 2 * size);
    for (QToolBar *bar : {m_elements.ToolBar1, m_elements.ToolBar2, m_elements.ToolBar3})
        bar->setIconSize(QSize(size, size));
    QTabWidget *pages = m_elements.pcProtocol;
    pages->setIconSize(QSize(size, size));
    const std::pair<QWidget *, int> pageGlyphs[] = {
        {m_elements.pgParticipants, 69}, {m_elements.pgAgenda, 103}, {m_elements.pgMOM, 127}, {m_elements.pgAttach, 18}};
    // indexOf finds each page's tab, so the glyphs follow the pages whatever their order.
    for (const auto &[page, glyph] : pageGlyphs)
        pages->setTabIcon(pages->indexOf(page), m_smImages->icon(glyph));
    m_elements.dpReportOnOrders->setWindowIcon(m_smImages->icon(82));
    if (auto *view = m_elements.dxRibbon1->findChild<QToolButton *>(QStringLiteral("btView")))
        view->setIcon(m_smImages->icon(view->property("glyph").toInt()));
    // Set last, once both glyph lists exist.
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
    // Taken off the window so their own shortcuts no longer compete with the router's.
    // acResourceEditor is removed too, so its stored Ctrl+E no longer fires from the window.
    for (const char *shared : {"acExcelSaveRep", "acCalendarExport", "FormatRichEditItalic1", "acCalendarImport", "acResourceEditor"})
        removeAction(m_commands->action(QString::fromLatin1(shared)));
}

void Tmain::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // FormShow runs only on the first show; showing the window again after hiding or minimising
    // skips it.
    if (m_shownOnce)
        return;
    m_shownOnce = true;
    FormShow();
}

void Tmain::FormShow()
{
    m_elements.dxRibbon1->setCurrentTab(m_elements.dxRibbon1->tab(QStringLiteral("tabPlaning")));
    // Half the window's width is the fallback when no width was stored.
    int panelWidth = width() / 2;
    GetVersion();
    // Without a database the rest is skipped: no layout is restored and no reminders start. The
    // reason stays in m_startupError.
    if (!connectDatabase())
        return;
    panelWidth = m_settings->restorePanelWidth(this).value_or(panelWidth);
    setSchedulerPanelWidth(panelWidth);
    // Read before the component states are restored, and applied after them.
    const bool navigatorShown = m_settings->storedDateNavigatorShown();
    m_settings->restoreComponentStates();
    // The stored switch decides, whatever the calendar's own state remembers.
    setDateNavigatorShown(navigatorShown);
    // Reminders start only once the database is open.
    m_editing->reminders()->start();
    m_elements.pcProtocol->setCurrentWidget(m_elements.pgParticipants);
    m_settings->restoreReportFilter();
    // A report left open at the last close opens at its top row, as when it is shown anew.
    if (!m_elements.dpReportOnOrders->isHidden()) {
        // Refreshed only when stale, then scrolled to its top row.
        m_report->refreshIfStale();
        m_report->showTopRow();
    }
}

void Tmain::closeEvent(QCloseEvent *event)
{
    // What is being typed is stored first, through its checks. Closing asks nothing unless that
    // fails: then the user decides whether it may be lost.
    if (!m_meetings->storePendingWork() && !confirmClosingUnsaved()) {
        // The window stays open and no settings are saved.
        event->ignore();
        return;
    }
    // Settings are saved only when the close goes ahead.
    FormCloseQuery();
    event->accept();
}

bool Tmain::confirmClosingUnsaved()
{
    const QString question = catalogueText(QStringLiteral("textCloseUnsaved"));
    // No is the default button, so pressing Enter keeps the window open.
    return QMessageBox::question(this, windowTitle(), question, QMessageBox::Yes | QMessageBox::No, QMessageBox::No) ==
           QMessageBox::Yes;
}

void Tmain::FormCloseQuery()
{
    // Stores the window, the calendar panel's width, the chosen language's text and the navigator
    // switch.
    m_settings->saveAtClose(this, m_elements.panScheduler, m_languages->currentText(), isDateNavigatorShown());
}

// The panels share the window's width with no central widget between them: the details side
// takes what the calendar panel leaves.
void Tmain::setSchedulerPanelWidth(int panelWidth)
{
    // Example: a window 1110 wide, a panel of 555 and a separator of 4 give the details 551. qMax
    // keeps the details at least 1 pixel wide when the panel takes everything.
    const int separator = style()->pixelMetric(QStyle::PM_DockWidgetSeparatorExtent, nullptr, this);
    resizeDocks({m_elements.panScheduler, m_elements.panDetails}, {panelWidth, qMax(1, width() - panelWidth - separator)},
                Qt::Horizontal);
}

void Tmain::GetVersion()
{
    const QString version = QApplication::applicationVersion();
    // A version of one character or none is not shown; "1.2" shows as " v1.2" in the first panel.
    if (version.size() > 1)
        m_elements.rbStatusBar->setPanelText(0, QStringLiteral(" v") + version);
}

void Tmain::bringForward()
{
    // showNormal undoes minimising; raise and activateWindow then bring the window to the front
    // with the focus.
    showNormal();
    raise();
    activateWindow();
}

void Tmain::acDateNavigatorExecute()
{
    // The action's checked state is the switch, applied here to the calendar.
    setDateNavigatorShown(m_commands->action(QStringLiteral("acDateNavigator"))->isChecked());
}

bool Tmain::isDateNavigatorShown() const
{
    // The action, not the calendar, holds the switch.
    return m_commands->action(QStringLiteral("acDateNavigator"))->isChecked();
}

void Tmain::setDateNavigatorShown(bool shown)
{
    // Keeps the action's check and the calendar's navigator in step, whoever changes them.
    m_commands->action(QStringLiteral("acDateNavigator"))->setChecked(shown);
    m_elements.sched->setDateNavigatorVisible(shown);
}

bool Tmain::connectDatabase()
{
    QString error;
    const auto target = data::ConnectionTarget::parse(m_options.database, &error);
    // An unreadable database option stops start-up with the parser's message.
    if (!target) {
        m_startupError = error;
        return false;
    }
    // A missing database is created. The queries open only after the database does, and either
    // failure stops start-up with its message.
    if (!db::openMeetingDatabase(m_connection, *target, data::Connection::OpenMode::CreateIfMissing, &error)
        || !m_queries->openAtStartup(&error)) {
        m_startupError = error;
        return false;
    }
    // Without the server's notices the window still works; it only does not see teammates' changes.
    if (!m_team->start(&error))
        m_alerts->show(catalogueText(QStringLiteral("msgWarning")), error, 93);
    // Starts after the connection is open, since the watch reads the open connection's engine and
    // watches only PostgreSQL.
    m_serverWatch->start();
    // An account that may not change data gets the read-only window; the connection stays open for
    // reading.
    if (!db::accountMayChange(m_connection))
        showReadOnly();
    return true;
}

void Tmain::showReadOnly()
{
    m_readOnly = true;
    // The title marks the read-only mode.
    setWindowTitle(QStringLiteral("Quorv — %1").arg(i18n::text(QStringLiteral("readOnlyTitle"))));
    m_alerts->show(catalogueText(QStringLiteral("msgInfo")),
                   i18n::text(QStringLiteral("readOnlyAccount")).arg(m_connection.target().displayName()), 93);
    // The grids' rows cannot be edited; the calendar's edits reach the server, which refuses them
    // in words.
    for (data::Dataset *query : m_queries->all())
        query->setReadOnly(query != m_queries->DsetMeetings && query != m_queries->dsetMeeting);
    // Both text editors are locked as well.
    m_elements.MOMEditor->setReadOnly(true);
    m_elements.cxDBMemo1->setReadOnly(true);
    m_meetings->setReadOnly(true);
    // What would write stays off, whatever later enables it.
    static const char *const writing[] = {"acAddMeeting", "acDeleteMeeting", "acAddParticipant", "acDeleteParticipant",
                                          "acSaveParticipant", "acAddAssignment", "acDeleteAssignment", "acSaveMeeting",
                                          "acReccurency", "acCalendarImport", "acResourceEditor", "acDeleteAtt"};
    // A name missing from the command table is skipped.
    for (const char *name : writing) {
        QAction *action = m_commands->action(QString::fromLatin1(name));
        if (!action)
            continue;
        action->setEnabled(false);
        connect(action, &QAction::changed, action, [action] {
            // Re-disabling on each change keeps the command off even when a controller enables it
            // later. The check ends the handler after its own change, since the action is then
            // already disabled.
            if (action->isEnabled())
                action->setEnabled(false);
        });
    }
}

} // namespace quorv::app
