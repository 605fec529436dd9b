#pragma once

#include "platform/grid/datagrid.h"
#include "platform/richedit/richtexteditor.h"

#include <QList>
#include <QString>

class QComboBox;
class QDockWidget;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QTabWidget;
class QTableView;
class QTextEdit;
class QToolBar;
class QWidget;

namespace quorv::scheduler {
class ControlBox;
class SchedulerControl;
} // namespace quorv::scheduler
namespace quorv::ribbon {
class Ribbon;
class RibbonStatusBar;
} // namespace quorv::ribbon

namespace quorv::app {

// A tool button bound to a command that keeps a caption and a hint of its own holds them in these
// properties; the interface captions write them there.
inline constexpr char ownCaptionProperty[] = "quorvOwnCaption";
inline constexpr char ownHintProperty[] = "quorvOwnHint";

// A file dialog's settings, for the commands that ask for a file.
struct FileDialogSpec
{
    QString name;
    QString title;
    QString filter;        // Qt's form: "Microsoft Word (*.docx)"
    QString defaultSuffix; // without the dot
    bool save = false;
    bool confirmOverwrite = false;
};

// The long-lived elements of the main window, by the names the rest of the program knows them by.
// The window owns them all; these are views onto them.
struct MainElements
{
    ribbon::Ribbon *dxRibbon1 = nullptr;
    QComboBox *cbLang = nullptr;
    ribbon::RibbonStatusBar *rbStatusBar = nullptr;

    QDockWidget *panScheduler = nullptr;
    QDockWidget *panDetails = nullptr;
    QDockWidget *panAssignments = nullptr;
    QDockWidget *dpReportOnOrders = nullptr;

    // The calendar on panScheduler, and the control box (the current meeting's subject) beside its
    // date navigator.
    scheduler::SchedulerControl *sched = nullptr;
    scheduler::ControlBox *controlBox = nullptr;
    QLabel *lbSelectedEvent = nullptr;

    QTabWidget *pcProtocol = nullptr;
    QWidget *pgParticipants = nullptr;
    QWidget *pgAgenda = nullptr;
    QWidget *pgMOM = nullptr;
    QWidget *pgAttach = nullptr;

    QToolBar *ToolBar1 = nullptr;
    QToolBar *ToolBar2 = nullptr;
    QToolBar *ToolBar3 = nullptr;

    grid::DataGrid *gParticipants = nullptr;
    grid::DataGrid *gAssignments = nullptr;
    grid::DataGrid *cxAttachment = nullptr;
    grid::DataGrid *gRep = nullptr;
    grid::GridColumnsModel *vParticipants = nullptr;
    grid::GridColumnsModel *vAssignments = nullptr;
    grid::GridColumnsModel *vAttachment = nullptr;
    grid::GridColumnsModel *vRep = nullptr;

    QPlainTextEdit *cxDBMemo1 = nullptr;
    richedit::RichTextEditor *MOMEditor = nullptr;

    QMenu *pmAttatchments = nullptr;
    QMenu *pmRepAssignments = nullptr;
    QMenu *pmMeetings = nullptr;

    QList<FileDialogSpec> fileDialogs;
    FileDialogSpec fileDialog(const QString &name) const;
};

} // namespace quorv::app
