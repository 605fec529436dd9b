#pragma once

#include "mainelements.h"
#include "platform/data/connection.h"

#include <QMainWindow>

#include <memory>
#include <optional>

namespace quorv::alerts {
class AlertManager;
}
namespace quorv::content {
class AttachmentsController;
class ReportController;
} // namespace quorv::content
namespace quorv::db {
class MeetingQueries;
class MeetingStorage;
class TeamChanges;
} // namespace quorv::db
namespace quorv::exporting {
class MinutesController;
}
namespace quorv::meetings {
class AssignmentsController;
class ExchangeController;
class MeetingsController;
class ShownMeeting;
class ParticipantsController;
} // namespace quorv::meetings
namespace quorv::glyphs {
class GlyphList;
}
namespace quorv::i18n {
class LanguageController;
class LanguageSwitcher;
} // namespace quorv::i18n
namespace quorv::scheduler {
class Holidays;
class SchedulerEditing;
} // namespace quorv::scheduler
namespace quorv::settings {
class SettingsStore;
}

namespace quorv::app {

class CommandTable;
class ServerWatch;
class ShortcutRouter;
class StandardEditCommands;
class WindowSettings;

// Where the main window finds what it needs from outside; empty values mean the user's own.
struct TmainOptions
{
    QString database;
    // The settings conf file; empty for the user's settings store.
    QString settingsFile;
    // The user's documents folder; empty for the desktop's.
    QString documentsFolder;
    // The system's interface language as a Windows language identifier; empty for the system's.
    std::optional<int> systemLanguageId;
};

// The main window: the composition root that owns the connection, the queries, the command table,
// the panels and the controllers. Creating it builds the layout and chooses the language; showing
// it connects to the database and restores the saved layout; closing it saves the settings.
class Tmain : public QMainWindow
{
    Q_OBJECT
public:
    explicit Tmain(const TmainOptions &options, QWidget *parent = nullptr);
    ~Tmain() override;

    data::Connection &connection() { return m_connection; }
    db::MeetingQueries *queries() const { return m_queries; }
    // The calendar's storage over the meetings query.
    db::MeetingStorage *evStorage() const { return m_evStorage; }
    meetings::MeetingsController *meetingsController() const { return m_meetings; }
    meetings::ParticipantsController *participantsController() const { return m_participants; }
    meetings::AssignmentsController *assignmentsController() const { return m_assignments; }
    content::AttachmentsController *attachmentsController() const { return m_attachments; }
    content::ReportController *reportController() const { return m_report; }
    scheduler::SchedulerEditing *schedulerEditing() const { return m_editing; }
    ServerWatch *serverWatch() const { return m_serverWatch; }
    CommandTable &commands() const { return *m_commands; }
    const MainElements &elements() const { return m_elements; }
    alerts::AlertManager *dxAlert() const { return m_alerts; }
    scheduler::Holidays *holidays() const { return m_holidays; }
    i18n::LanguageSwitcher *languages() const { return m_switcher; }
    const settings::SettingsStore &settingsStore() const { return *m_store; }
    // The glyph list every command, grid, page and menu shows, sized for the screen.
    const glyphs::GlyphList &smImages() const { return *m_smImages; }
    const glyphs::GlyphList &bigImages() const { return *m_bigImages; }
    // The Windows language identifier the start chose.
    int langCode() const;
    // The failure of the last attempt to connect, empty when connected.
    QString startupError() const { return m_startupError; }
    // The account may only read the database: what would write is off.
    bool isReadOnly() const { return m_readOnly; }
    bool isDateNavigatorShown() const;

public Q_SLOTS:
    // Shown normal, raised and activated: what a second start of the program asks for.
    void bringForward();
    void acDateNavigatorExecute();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    // Files from the desktop's file manager become attachments of the meeting shown.
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void FormCreate();
    void FormShow();
    void FormCloseQuery();
    bool confirmClosingUnsaved();
    void applyGlyphs();
    void routeSharedKeys();
    void GetVersion();
    bool connectDatabase();
    void showReadOnly();
    void setDateNavigatorShown(bool shown);
    void setSchedulerPanelWidth(int panelWidth);
    void buildCalendar();
    void buildDetails();
    void buildAttachments();
    void buildReport();
    void buildExchange();
    void buildMinutes();
    void reportDataErrors();

    TmainOptions m_options;
    data::Connection m_connection;
    db::MeetingQueries *m_queries = nullptr;
    db::MeetingStorage *m_evStorage = nullptr;
    db::TeamChanges *m_team = nullptr;
    ServerWatch *m_serverWatch = nullptr;
    meetings::ShownMeeting *m_shown = nullptr;
    meetings::MeetingsController *m_meetings = nullptr;
    meetings::ParticipantsController *m_participants = nullptr;
    meetings::AssignmentsController *m_assignments = nullptr;
    content::AttachmentsController *m_attachments = nullptr;
    content::ReportController *m_report = nullptr;
    meetings::ExchangeController *m_exchange = nullptr;
    exporting::MinutesController *m_minutes = nullptr;
    scheduler::SchedulerEditing *m_editing = nullptr;
    std::unique_ptr<settings::SettingsStore> m_store;
    std::unique_ptr<WindowSettings> m_settings;
    std::unique_ptr<glyphs::GlyphList> m_smImages;
    std::unique_ptr<glyphs::GlyphList> m_bigImages;
    CommandTable *m_commands = nullptr;
    MainElements m_elements;
    scheduler::Holidays *m_holidays = nullptr;
    i18n::LanguageSwitcher *m_switcher = nullptr;
    i18n::LanguageController *m_languages = nullptr;
    StandardEditCommands *m_editCommands = nullptr;
    ShortcutRouter *m_router = nullptr;
    alerts::AlertManager *m_alerts = nullptr;
    bool m_shownOnce = false;
    bool m_readOnly = false;
    QString m_startupError;
};

} // namespace quorv::app
