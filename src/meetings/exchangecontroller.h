#pragma once

#include <QObject>
#include <QString>

#include <functional>

class QWidget;

namespace quorv::alerts {
class AlertManager;
}
namespace quorv::data {
class Connection;
}
namespace quorv::db {
class MeetingQueries;
}

namespace quorv::meetings {

class MeetingsController;

// What the open dialog of an import gave: the file, empty when the user cancels, and whether the
// meetings imported before are updated from it rather than added again.
struct ImportChoice
{
    QString path;
    bool updateImported = false;
};

// What the exchange commands work with in the main window; the file dialogs are the window's.
struct ExchangeContext
{
    data::Connection *connection = nullptr;
    db::MeetingQueries *queries = nullptr;
    MeetingsController *meetings = nullptr;
    alerts::AlertManager *dxAlert = nullptr;
    QWidget *window = nullptr; // parent of the progress window
    std::function<ImportChoice()> askImportFile;
    std::function<QString()> askSavePath;
    std::function<QString(const QString &entry)> text; // the message catalogue
};

// Import and export of iCalendar files from the window: the file dialog, a progress window while
// the file is read or written, then the calendar read again after an import. An import is all or
// nothing: one that fails leaves the calendar as it was and says why, never that it succeeded; one
// that updates says how many meetings it added and updated.
class ExchangeController : public QObject
{
    Q_OBJECT

public:
    explicit ExchangeController(const ExchangeContext &context, QObject *parent = nullptr);

public Q_SLOTS:
    void acCalendarImportExecute();
    void acCalendarExportExecute();

private:
    ExchangeContext m_context;
};

} // namespace quorv::meetings
