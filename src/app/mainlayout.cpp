/*
 * Builds the main window's four dock panels, with their grids, tool bars, editors and context
 * menus, stores each long-lived widget in the MainElements passed in, and sets up the file
 * dialogs' settings. buildPanels runs the builders in a fixed order because each relies on what
 * earlier ones stored. The assignments panel splits off the details panel and looks up names
 * through the participants grid's model. The menus attach to the attachments grid and the calendar
 * panel. Commands come from the command table by name, and the grids read datasets of the meeting
 * queries.
 */
#include "mainlayout.h"

#include "commandtable.h"
#include "db/meetingqueries.h"
#include "platform/data/datasetmodel.h"
#include "platform/docking/docktitlebar.h"
#include "platform/grid/datagrid.h"
#include "platform/grid/griddelegates.h"
#include "platform/richedit/richtexteditor.h"
#include "platform/scheduler/controlbox.h"
#include "platform/scheduler/datenavigator.h"
#include "platform/scheduler/schedulercontrol.h"

#include <QAction>
#include <QDockWidget>
#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTableView>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace quorv::app {

namespace {

using grid::GridColumn;

// The details panels' own face: silver, Verdana 11 px.
void useDetailsLook(QWidget *widget)
{
    // Without auto-fill the widget's background is not painted from its palette, so the silver
    // Window colour would not show.
    widget->setAutoFillBackground(true);
    QPalette palette = widget->palette();
    // lighter(118) returns the silver 18% brighter.
    palette.setColor(QPalette::Window, QColor(0xC0, 0xC0, 0xC0).lighter(118));
    widget->setPalette(palette);
    QFont font = widget->font();
    font.setFamilies({QStringLiteral("Verdana"), QStringLiteral("DejaVu Sans")});
    font.setPixelSize(11);
    widget->setFont(font);
}

QDockWidget *addPanel(QMainWindow *window, const char *name, const QString &caption, Qt::DockWidgetArea area,
                      QDockWidget::DockWidgetFeatures features)
{
    auto *dock = new QDockWidget(caption, window);
    dock->setObjectName(QString::fromLatin1(name));
    // The features decide the title bar: only panels without a close button get the custom one.
    dock->setFeatures(features);
    // The working panels maximize over the others; only the report keeps the plain close button.
    if (!(features & QDockWidget::DockWidgetClosable))
        dock->setTitleBarWidget(new docking::DockTitleBar(dock));
    // The dock is added to the window before it is returned, so callers can split it against
    // panels added earlier.
    window->addDockWidget(area, dock);
    return dock;
}

QToolBar *verticalToolBar(const char *name, QWidget *parent)
{
    auto *bar = new QToolBar(parent);
    bar->setObjectName(QString::fromLatin1(name));
    bar->setOrientation(Qt::Vertical);
    // Icon-only buttons show their captions only as tool tips.
    bar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    return bar;
}

// A tool bar button for a command; the buttons never take the focus, so the editor or grid the
// user works in keeps it.
QToolButton *addButton(QToolBar *bar, const char *name, QAction *command)
{
    bar->addAction(command);
    // widgetForAction returns the button the tool bar made for the action just added; the
    // interface captions look the button up by the name given here.
    auto *button = qobject_cast<QToolButton *>(bar->widgetForAction(command));
    button->setObjectName(QString::fromLatin1(name));
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

// A menu entry that runs a command but carries a key of its own, shown in the menu and active
// while the menu is open; the command's own key is left as it is.
QAction *addEntryWithOwnKey(QMenu *menu, QAction *command, const QKeySequence &key)
{
    auto *entry = new QAction(menu);
    entry->setObjectName(command->objectName() + QStringLiteral("Entry"));
    // The entry copies the command's text, icon, tip and enabled state now, and again on each
    // change signal of the command, so it stays in step with the command.
    auto follow = [entry, command] {
        entry->setText(command->text());
        entry->setIcon(command->icon());
        entry->setToolTip(command->toolTip());
        entry->setEnabled(command->isEnabled());
    };
    follow();
    QObject::connect(command, &QAction::changed, entry, follow);
    // Triggering the entry triggers the command, so the command's handlers run; the key belongs to
    // the entry only.
    QObject::connect(entry, &QAction::triggered, command, &QAction::trigger);
    entry->setShortcut(key);
    // WidgetShortcut: the key fires only while the menu itself has the focus, that is while it is
    // open.
    entry->setShortcutContext(Qt::WidgetShortcut);
    menu->addAction(entry);
    return entry;
}

grid::DataGrid *addGrid(const char *name, const char *viewName, data::Dataset *source, const QList<GridColumn> &columns,
                        grid::GridColumnsModel **view, QWidget *parent)
{
    // The grid's columns model is named after the view and handed back through view, so the
    // elements keep a pointer to it beside the grid.
    auto *table = new grid::DataGrid(source, columns, parent);
    table->setObjectName(QString::fromLatin1(name));
    table->columnsModel()->setObjectName(QString::fromLatin1(viewName));
    *view = table->columnsModel();
    return table;
}

// Sorts a grid the first time it is shown: a grid on a hidden panel (the report of every
// assignment) costs nothing at start-up.
class SortWhenShown : public QObject
{
public:
    // Parented to the table, so the filter is destroyed with the table even if the table is never
    // shown.
    SortWhenShown(QTableView *table, int column, Qt::SortOrder order) : QObject(table), m_column(column), m_order(order)
    {
        table->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show) {
            auto *table = static_cast<QTableView *>(watched);
            // A sorting restored meanwhile (a saved layout) is the user's: it stays.
            const QHeaderView *header = table->horizontalHeader();
            // The header reports section -1 when no sort indicator is set, and then the column and
            // order given at construction apply. Example: a restored layout sorted by column 2
            // descending keeps that sort; otherwise the report sorts by its date column, newest
            // first.
            const bool restored = header->sortIndicatorSection() >= 0;
            const int column = restored ? header->sortIndicatorSection() : m_column;
            const Qt::SortOrder order = restored ? header->sortIndicatorOrder() : m_order;
            table->setSortingEnabled(true);
            table->sortByColumn(column, order);
            // The filter removes itself and is deleted later, so the sort happens on the first
            // Show only; deleteLater keeps it alive until this call returns.
            deleteLater();
            table->removeEventFilter(this);
        }
        // Returning false lets the Show event reach the table as usual.
        return false;
    }

private:
    int m_column;
    Qt::SortOrder m_order;
};

// Read-only grids sort when first shown and are not edited in place.
void sortReadOnlyGrid(grid::DataGrid *table, const QString &column, Qt::SortOrder order)
{
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    // The column is looked up by name here, so it must match a column name given to addGrid.
    new SortWhenShown(table, table->columnOf(column), order);
}

QWidget *page(QTabWidget *pages, const char *name, const QString &caption, QLayout *layout)
{
    auto *widget = new QWidget(pages);
    widget->setObjectName(QString::fromLatin1(name));
    widget->setLayout(layout);
    // Pages run edge to edge, with no margins or spacing around their content.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Tab indexes follow the order in which the pages are added.
    pages->addTab(widget, caption);
    return widget;
}

void buildCalendarPanel(QMainWindow *window, MainElements &e)
{
    // Only movable and floatable, with no close button, so this panel gets the custom title bar.
    e.panScheduler = addPanel(window, "panScheduler", QStringLiteral("Create your meetings"), Qt::LeftDockWidgetArea,
                              QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
    auto *content = new QWidget(e.panScheduler);
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(2, 2, 2, 2);

    // The calendar, with the date navigator and the control box (the selected meeting) beside it.
    e.sched = new scheduler::SchedulerControl(content);
    e.sched->setObjectName(QStringLiteral("sched"));
    e.controlBox = new scheduler::ControlBox;
    // The label is looked up by name inside the control box; it is null when the box has no such
    // child.
    e.lbSelectedEvent = e.controlBox->findChild<QLabel *>(QStringLiteral("lbSelectedEvent"));
    e.sched->setDateNavigator(new scheduler::DateNavigator);
    e.sched->setControlBox(e.controlBox);
    // Stretch 1 gives the calendar all the spare height of the panel.
    layout->addWidget(e.sched, 1);
    e.panScheduler->setWidget(content);
}

void buildDetailsPanel(QMainWindow *window, CommandTable &commands, db::MeetingQueries &queries, MainElements &e)
{
    e.panDetails = addPanel(window, "panDetails", QStringLiteral("Add participants and make your records"), Qt::RightDockWidgetArea,
                            QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
    e.pcProtocol = new QTabWidget(e.panDetails);
    e.pcProtocol->setObjectName(QStringLiteral("pcProtocol"));
    e.pcProtocol->setDocumentMode(true);
    useDetailsLook(e.pcProtocol);

    auto *participants = new QHBoxLayout;
    e.pgParticipants = page(e.pcProtocol, "pgParticipants", QStringLiteral("Participants"), participants);
    e.ToolBar1 = verticalToolBar("ToolBar1", e.pgParticipants);
    addButton(e.ToolBar1, "ToolButton1", commands["acAddParticipant"]);
    QToolButton *remove = addButton(e.ToolBar1, "ToolButton3", commands["acDeleteParticipant"]);
    // This button keeps its own caption and hint ("Remove participant", the interface captions
    // write them) whatever the command's are; the command's changes would overwrite them.
    remove->setProperty(ownCaptionProperty, QStringLiteral("Remove participant"));
    remove->setProperty(ownHintProperty, QStringLiteral("Remove participant"));
    auto ownText = [remove] {
        remove->setText(remove->property(ownCaptionProperty).toString());
        remove->setToolTip(remove->property(ownHintProperty).toString());
    };
    // Applied once now, since the connection below fires only on later changes.
    ownText();
    // Runs on each change of the command and puts the button's own caption and hint back over
    // whatever the command set.
    QObject::connect(commands["acDeleteParticipant"], &QAction::changed, remove, ownText);
    participants->addWidget(e.ToolBar1);
    // Each column gives a name (used for caption and column lookups), a dataset field and a
    // default caption; the number column has no field.
    e.gParticipants = addGrid("gParticipants", "vParticipants", queries.dsetParticipants,
                              {{"vParticipantsNum", "", "#"},
                               {"vParticipantsName", "FIO", "Name"},
                               {"vParticipantsJobName", "JOB_TITLE", "Job position"},
                               {"vParticipantsCompany", "COMPANY", "Company"},
                               {"vParticipantsID", "ID", "ID", false},
                               {"vParticipantsMEETING_ID", "MEETING_ID", "MEETING_ID", false}},
                              &e.vParticipants, e.pgParticipants);
    participants->addWidget(e.gParticipants, 1);
    // Names, job positions and companies entered for any meeting are offered as they are typed.
    const auto suggest = [&e](const char *column, data::Dataset *list, const char *field) {
        // Each suggestion column gets its own model over a list dataset, parented to the grid, and
        // the delegate offers that list's values of the given field.
        auto *model = new data::DatasetModel(list, e.gParticipants);
        e.gParticipants->setItemDelegateForColumn(e.gParticipants->columnOf(QString::fromLatin1(column)),
                                                  new grid::SuggestionDelegate(model, QString::fromLatin1(field), e.gParticipants));
    };
    suggest("vParticipantsName", queries.dsetParticipantList, "FIO");
    suggest("vParticipantsJobName", queries.JobList, "JOB_TITLE");
    suggest("vParticipantsCompany", queries.dsetCompanyList, "COMPANY");
    e.gParticipants->setSortable(true);
    // Participants are dragged onto the assignments grid to hand out assignments.
    e.gParticipants->setDragEnabled(true);
    // DragOnly: rows can be dragged out of the grid, but nothing can be dropped onto it.
    e.gParticipants->setDragDropMode(QAbstractItemView::DragOnly);

    auto *agenda = new QVBoxLayout;
    e.pgAgenda = page(e.pcProtocol, "pgAgenda", QStringLiteral("Agenda"), agenda);
    e.cxDBMemo1 = new QPlainTextEdit(e.pgAgenda);
    e.cxDBMemo1->setObjectName(QStringLiteral("cxDBMemo1"));
    QFont memoFont = e.cxDBMemo1->font();
    // The agenda text is set to 13 px, larger than the 11 px it takes from the details look of its
    // parent tabs.
    memoFont.setPixelSize(13);
    e.cxDBMemo1->setFont(memoFont);
    agenda->addWidget(e.cxDBMemo1);
    // The agenda is edited as the calendar event's message; its page stays out of sight.
    e.pcProtocol->setTabVisible(e.pcProtocol->indexOf(e.pgAgenda), false);

    auto *minutes = new QVBoxLayout;
    e.pgMOM = page(e.pcProtocol, "pgMOM", QStringLiteral("Minutes of Meeting"), minutes);
    e.ToolBar3 = new QToolBar(e.pgMOM);
    e.ToolBar3->setObjectName(QStringLiteral("ToolBar3"));
    for (const char *name : {"EditUndo1", "dxRichEditControlRedo1", "EditCut1", "EditCopy1", "EditPaste1", "EditDelete1", "",
                             "FormatRichEditBold1", "FormatRichEditItalic1", "FormatRichEditUnderline1",
                             "FormatRichEditStrikeOut1", "FormatRichEditBullets1", "FormatRichEditAlignLeft1",
                             "FormatRichEditAlignCenter1", "FormatRichEditAlignRight1", "dxRichEditControlZoomIn1",
                             "dxRichEditControlZoomOut1"}) {
        // An empty name marks a separator; every other name is both the command's name and the
        // button's object name.
        if (*name)
            addButton(e.ToolBar3, name, commands[name])->setFixedSize(25, 25);
        else
            e.ToolBar3->addSeparator();
    }
    minutes->addWidget(e.ToolBar3);
    e.MOMEditor = new richedit::RichTextEditor(e.pgMOM);
    e.MOMEditor->setObjectName(QStringLiteral("MOMEditor"));
    // No horizontal scroll bar is shown for the minutes.
    e.MOMEditor->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Stretch 1: the editor takes all the height below the formatting bar.
    minutes->addWidget(e.MOMEditor, 1);

    auto *attachments = new QVBoxLayout;
    e.pgAttach = page(e.pcProtocol, "pgAttach", QStringLiteral("Attachments"), attachments);
    e.cxAttachment = addGrid("cxAttachment", "vAttachment", queries.dsetAttachment,
                             {{"vAttachmentColumn1", "", ""}, {"vAttachmentATTACH_FILE_NAME", "ATTACH_FILE_NAME", "File"}},
                             &e.vAttachment, e.pgAttach);
    // With the header hidden, the list cannot be re-sorted by clicking; it sorts once by file name
    // when first shown.
    e.cxAttachment->horizontalHeader()->hide();
    e.cxAttachment->verticalHeader()->setDefaultSectionSize(20);
    sortReadOnlyGrid(e.cxAttachment, QStringLiteral("vAttachmentATTACH_FILE_NAME"), Qt::AscendingOrder);
    attachments->addWidget(e.cxAttachment);

    e.panDetails->setWidget(e.pcProtocol);
}

void buildAssignmentsPanel(QMainWindow *window, CommandTable &commands, db::MeetingQueries &queries, MainElements &e)
{
    e.panAssignments = addPanel(window, "panAssignments", QStringLiteral("Add assignments"), Qt::RightDockWidgetArea,
                                QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
    // A vertical split puts the assignments panel below the details panel in the right area, so
    // panDetails must already be added.
    window->splitDockWidget(e.panDetails, e.panAssignments, Qt::Vertical);
    auto *content = new QWidget(e.panAssignments);
    useDetailsLook(content);
    auto *layout = new QHBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    e.ToolBar2 = verticalToolBar("ToolBar2", content);
    addButton(e.ToolBar2, "ToolButton2", commands["acAddAssignment"]);
    addButton(e.ToolBar2, "ToolButton4", commands["acDeleteAssignment"]);
    layout->addWidget(e.ToolBar2);
    e.gAssignments = addGrid("gAssignments", "vAssignments", queries.dsetAssignments,
                             {{"vAssignmentsNum", "", "#"},
                              {"vAssignmentsName", "PARTICIPANT_ID", "Name"},
                              {"vAssignmentsAssignments", "ASSIGNMENT", "Assignment"},
                              {"vAssignmentsTermDate", "TERM_DATE", "Term"},
                              {"vAssignmentsNote", "NOTE", "Notes"},
                              {"vAssignmentsDone", "DONE", "Done"}},
                             &e.vAssignments, content);
    layout->addWidget(e.gAssignments, 1);
    grid::DataGrid *assignments = e.gAssignments;
    // The column indexes are looked up by name once and reused for the delegates and the fixed
    // widths below.
    const int term = assignments->columnOf(QStringLiteral("vAssignmentsTermDate"));
    const int done = assignments->columnOf(QStringLiteral("vAssignmentsDone"));
    // The executor is chosen among the participants of the meeting, by name.
    assignments->setItemDelegateForColumn(
        assignments->columnOf(QStringLiteral("vAssignmentsName")),
        new grid::LookupDelegate(e.gParticipants->datasetModel(), QStringLiteral("ID"), QStringLiteral("FIO"), assignments));
    assignments->setItemDelegateForColumn(term, new grid::DateDelegate(assignments));
    assignments->columnsModel()->setCheckColumn(QStringLiteral("vAssignmentsDone"), true);
    assignments->setItemDelegateForColumn(done, new grid::CheckDelegate(assignments));
    // Done assignments are drawn in green.
    assignments->columnsModel()->setRowColour(QStringLiteral("vAssignmentsDone"), 1, QColor(0, 128, 0));
    // Term and Done get fixed widths of 87 and 82 pixels, which the user cannot resize.
    for (const auto &[column, width] : {std::pair{term, 87}, std::pair{done, 82}}) {
        assignments->horizontalHeader()->setSectionResizeMode(column, QHeaderView::Fixed);
        assignments->horizontalHeader()->resizeSection(column, width);
    }
    assignments->setRowsFitText(true);
    // Selection works cell by cell, not by whole rows.
    assignments->setSelectionBehavior(QAbstractItemView::SelectItems);
    // Accepts rows dropped from the participants grid, the counterpart of that grid's DragOnly
    // mode.
    assignments->setAcceptsRowDrops(true);
    e.panAssignments->setWidget(content);
}

void buildReportPanel(QMainWindow *window, CommandTable &commands, db::MeetingQueries &queries, MainElements &e)
{
    // The only panel with a close button, so it keeps the standard title bar.
    e.dpReportOnOrders = addPanel(window, "dpReportOnOrders", QStringLiteral("Report on assignments"), Qt::BottomDockWidgetArea,
                                  QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
    // The executor's name is read from the report dataset's qualified field p.FIO.
    e.gRep = addGrid("gRep", "vRep", queries.dsetRepAssignments,
                     {{"vRepMEET_DATE", "START", "Date"},
                      {"vRepMEET_SUBJECT", "MEET_SUBJECT", "Subject"},
                      {"vRepASSIGNMENT", "ASSIGNMENT", "Assignment"},
                      {"vRepNAME", "p.FIO", "Executor name"},
                      {"vRepTERM_DATE", "TERM_DATE", "Term"},
                      {"vRepNOTE", "NOTE", "Note", false},
                      {"vRepDONE", "DN", "Done"}},
                     &e.vRep, e.dpReportOnOrders);
    // Sorted by meeting date, newest first, when the hidden panel is first shown, unless a
    // restored layout already set a sort.
    sortReadOnlyGrid(e.gRep, QStringLiteral("vRepMEET_DATE"), Qt::DescendingOrder);
    // Meeting dates as dd.mm.yyyy, due dates in the regional form, the done flag ("Y") as a box.
    auto *meetingDate = new grid::DateDelegate(e.gRep);
    meetingDate->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    e.gRep->setItemDelegateForColumn(e.gRep->columnOf(QStringLiteral("vRepMEET_DATE")), meetingDate);
    e.gRep->setItemDelegateForColumn(e.gRep->columnOf(QStringLiteral("vRepTERM_DATE")), new grid::DateDelegate(e.gRep));
    e.gRep->columnsModel()->setCheckColumn(QStringLiteral("vRepDONE"), false);
    e.gRep->setItemDelegateForColumn(e.gRep->columnOf(QStringLiteral("vRepDONE")), new grid::CheckDelegate(e.gRep));
    // The group-by box above the report: headers dragged onto it group the rows.
    e.gRep->setGroupable(true);
    auto *report = new QWidget(e.dpReportOnOrders);
    auto *reportLayout = new QVBoxLayout(report);
    reportLayout->setContentsMargins(0, 0, 0, 0);
    reportLayout->setSpacing(0);
    // Group-by box above the grid and filter bar below it, with the grid taking the remaining
    // height.
    reportLayout->addWidget(e.gRep->createGroupByBox(report));
    reportLayout->addWidget(e.gRep, 1);
    reportLayout->addWidget(e.gRep->createFilterBar(report));
    e.dpReportOnOrders->setWidget(report);
    e.dpReportOnOrders->resize(869, 317);
    // The report shows when asked for; its panel starts hidden.
    e.dpReportOnOrders->hide();

    e.pmRepAssignments = new QMenu(e.gRep);
    e.pmRepAssignments->setObjectName(QStringLiteral("pmRepAssignments"));
    // The menu entry shows F5 and runs the refresh command while the menu is open.
    addEntryWithOwnKey(e.pmRepAssignments, commands["acRepAssignmentRefresh"], QKeySequence(Qt::Key_F5));
    // F5 refreshes the report wherever the focus is in its panel, not only while its menu is open.
    auto *refreshKey = new QAction(e.dpReportOnOrders);
    refreshKey->setObjectName(QStringLiteral("acRepAssignmentRefreshKey"));
    refreshKey->setShortcut(QKeySequence(Qt::Key_F5));
    // The key is inactive while the focus is outside the panel.
    refreshKey->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    QObject::connect(refreshKey, &QAction::triggered, commands["acRepAssignmentRefresh"], &QAction::trigger);
    // The action has to be added to the dock for its shortcut to take effect.
    e.dpReportOnOrders->addAction(refreshKey);
    auto *gotoAssignment = e.pmRepAssignments->addAction(QStringLiteral("Go to selected assignment"));
    gotoAssignment->setObjectName(QStringLiteral("GotoAssignment"));
    gotoAssignment->setToolTip(gotoAssignment->text());
    gotoAssignment->setProperty("glyph", 130);
    // Its handler comes with the report.
    gotoAssignment->setEnabled(false);
    e.pmRepAssignments->addSeparator();
    // Ctrl+E is shown on the entry and works only while the menu is open; acExcelSaveRep's own key
    // is untouched.
    addEntryWithOwnKey(e.pmRepAssignments, commands["acExcelSaveRep"], QKeySequence(Qt::CTRL | Qt::Key_E));
    e.pmRepAssignments->addSeparator();
    // These two commands are added directly, so they show the command's own text, key and state.
    e.pmRepAssignments->addAction(commands["acAssignmentsSaveSet"]);
    e.pmRepAssignments->addAction(commands["acAssignmentsResetSets"]);
    e.gRep->setContextMenuPolicy(Qt::CustomContextMenu);
    // The lambda copies the elements struct, keeping the menu and grid pointers set above. The
    // requested position is in viewport coordinates, so it is mapped to the screen through the
    // viewport.
    QObject::connect(e.gRep, &QWidget::customContextMenuRequested, e.pmRepAssignments,
                     [e](const QPoint &at) { e.pmRepAssignments->popup(e.gRep->viewport()->mapToGlobal(at)); });
}

void buildMenus(CommandTable &commands, MainElements &e)
{
    // The menu is parented to the attachments grid, so it can only be built after the details
    // panel.
    e.pmAttatchments = new QMenu(e.cxAttachment);
    e.pmAttatchments->setObjectName(QStringLiteral("pmAttatchments"));
    e.pmAttatchments->addAction(commands["acOpenAtt"]);
    e.pmAttatchments->addAction(commands["acAttachmentFolder"]);
    e.pmAttatchments->addSeparator();
    e.pmAttatchments->addAction(commands["acDeleteAtt"]);
    e.cxAttachment->setContextMenuPolicy(Qt::CustomContextMenu);
    // As with the report menu, the position is mapped from the grid's viewport to screen
    // coordinates.
    QObject::connect(e.cxAttachment, &QWidget::customContextMenuRequested, e.pmAttatchments,
                     [e](const QPoint &at) { e.pmAttatchments->popup(e.cxAttachment->viewport()->mapToGlobal(at)); });

    // Kept with its entries, but attached to no control.
    e.pmMeetings = new QMenu(e.panScheduler);
    e.pmMeetings->setObjectName(QStringLiteral("pmMeetings"));
    e.pmMeetings->addAction(commands["acShowAllMeetings"]);
    e.pmMeetings->addSeparator();
    e.pmMeetings->addAction(commands["acAddMeeting"]);
    e.pmMeetings->addAction(commands["acDeleteMeeting"]);
    e.pmMeetings->addSeparator();
    e.pmMeetings->addAction(commands["acMeetsSaveSets"]);
    e.pmMeetings->addAction(commands["acMeetsResetSets"]);
    e.pmMeetings->addSeparator();
    e.pmMeetings->addAction(commands["acExportToWord"]);
}

} // namespace

// Linear search by name; an unknown name yields a default spec with empty name, title and filter
// and both flags false.
FileDialogSpec MainElements::fileDialog(const QString &name) const
{
    for (const FileDialogSpec &spec : fileDialogs) {
        if (spec.name == name)
            return spec;
    }
    return {};
}

void buildPanels(QMainWindow *window, CommandTable &commands, db::MeetingQueries &queries, MainElements &e)
{
    // Nesting lets the details and assignments panels share the right area, one above the other.
    window->setDockNestingEnabled(true);
    buildCalendarPanel(window, e);
    buildDetailsPanel(window, commands, queries, e);
    buildAssignmentsPanel(window, commands, queries, e);
    buildReportPanel(window, commands, queries, e);
    buildMenus(commands, e);

    // Spreadsheets are written as .xls workbooks: the suffix follows the filter.
    e.fileDialogs = {
        {QStringLiteral("WordSave"), QStringLiteral("Save to Word"), QStringLiteral("Microsoft Word (*.docx);;PDF document (*.pdf)"), QStringLiteral("docx"), true, true},
        {QStringLiteral("ExcelSave"), QStringLiteral("Save to Excel"), QStringLiteral("Microsoft Excel (*.xls)"), QStringLiteral("xls"), true, true},
        {QStringLiteral("odCalendar"), QStringLiteral("Open calendar"), QStringLiteral("iCalendar data files (*.ics)"), QStringLiteral("ics"), false, false},
        {QStringLiteral("sdCalendar"), QStringLiteral("Open calendar"), QStringLiteral("iCalendar data file (*.ics)"), QStringLiteral("ics"), true, true},
    };
}

} // namespace quorv::app
