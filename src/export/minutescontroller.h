#pragma once

#include "minutescolumns.h"

#include "platform/shell/desktopopener.h"

#include <QDate>
#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>

class QTextEdit;
class QWidget;

namespace quorv::alerts {
class AlertManager;
}
namespace quorv::data {
class Connection;
class Dataset;
} // namespace quorv::data
namespace quorv::grid {
class DataGrid;
}
namespace quorv::meetings {
class MeetingsController;
}

namespace quorv::exporting {

// What the minutes commands work with in the main window.
struct MinutesContext
{
    data::Connection *connection = nullptr;
    meetings::MeetingsController *meetings = nullptr; // the meeting whose details are shown
    grid::DataGrid *gParticipants = nullptr;
    grid::DataGrid *gAssignments = nullptr;
    QTextEdit *MOMEditor = nullptr; // the shown meeting's minutes, saved or not
    alerts::AlertManager *dxAlert = nullptr;
    QWidget *window = nullptr;
    QString programFolder;
    std::function<QString()> documentsFolder;
    std::function<QString()> language;                      // "RU", "EN", …
    std::function<QString(const QString &proposed)> askSavePath; // empty when cancelled
    shell::DesktopOpener open = shell::openWithDesktop;
    std::function<QString(const QString &entry)> text;      // the message catalogue
};

// The minutes document of the meeting whose details are shown, saved where the user chooses
// (its folder in the document area by default) and opened; and the template, copied to the
// user's data folder to be edited there, which later exports then use.
class MinutesController : public QObject
{
    Q_OBJECT

public:
    explicit MinutesController(const MinutesContext &context, QObject *parent = nullptr);

    // "Minutes of Meeting-<subject> <date>": the subject cleaned as a folder name is, the date in
    // the language's short form with the characters a file name must not hold made "-".
    static QString proposedFileName(const QString &caption, const QString &subject, const QDate &date, const QString &language);
    // A grid's visible columns in display order, under their headers; "Done" left out when asked.
    static QList<MinutesColumn> shownColumns(const grid::DataGrid &grid, bool withoutDone);

public Q_SLOTS:
    void acExportToWordExecute();
    void acWordTemplateExecute();

private:
    void open(const QString &path);

    MinutesContext m_context;
};

} // namespace quorv::exporting
