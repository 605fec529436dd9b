/*
 * Builds the ribbon as the window's menu widget, with four tabs of grouped buttons, each bound to
 * an action looked up by name in the command table. It then attaches screen tips, puts a language
 * combo box in the tab area and adds a ribbon status bar. The created widgets are stored in the
 * shared MainElements so other code can reach them.
 */
#include "commandtable.h"
#include "mainlayout.h"
#include "platform/ribbon/ribbon.h"
#include "platform/ribbon/ribbongroup.h"
#include "platform/ribbon/ribbonstatusbar.h"
#include "platform/ribbon/ribbontab.h"
#include "platform/ribbon/screentip.h"

#include <QAction>
#include <QComboBox>
#include <QMainWindow>
#include <QToolButton>

namespace quorv::app {

namespace {

// Text of one screen tip for the action named in command. The footer may be empty, and picture
// makes the tip show that action's icon.
struct TipSpec
{
    const char *command;
    const char *name;
    const char *description;
    const char *footer;
    bool picture;
};

// Screen tips: the header is the command's hint when the tip shows; these are the rest.
const TipSpec tips[] = {
    {"acDateNavigator", "tipDateNavigator", "You can switch fast between events on different periods by calendar navigate\n", "", true},
    {"acResourceEditor", "tipResources", "You can use projects, people, or a line of business as resources", "", false},
    {"acSaveMeeting", "tipSaveMeeting", "Save a meeting, minutes etc.", "", true},
    {"acExportToWord", "tipWord", "Export to Microsoft Word (c) your work mintuse of current meeting", "", false},
    {"acShowRepAssignments", "tipRep", "Group, filter the statuses of orders, executors for the fast control of their execution", "", true},
    {"acWordTemplate", "tipWordTemplate", "Edit the template in Microsoft Word\nImportant! Bookmarks cannot be deleted in the template",
     "Save the current template before changes", false},
    {"acCalendarImport", "tipImportICS", "Import meetings from MS Outlook Calendar (ICS-format)", "", true},
    {"acCalendarExport", "tipExportICS", "Export meetings to MS Outlook Calendar (ICS-format)", "", true},
};

// Adds the action to the group as a tool button, gives the button an object name and keeps it out
// of keyboard focus.
QToolButton *addButton(ribbon::RibbonGroup *group, const char *name, QAction *command)
{
    QToolButton *button = group->addAction(command);
    button->setObjectName(QString::fromLatin1(name));
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

} // namespace

void buildRibbon(QMainWindow *window, CommandTable &commands, MainElements &e)
{
    e.dxRibbon1 = new ribbon::Ribbon(window);
    e.dxRibbon1->setObjectName(QStringLiteral("dxRibbon1"));
    // The ribbon takes the menu bar's place, so the window has no separate menu bar.
    window->setMenuWidget(e.dxRibbon1);

    ribbon::RibbonTab *planning = e.dxRibbon1->addTab(QStringLiteral("tabPlaning"), QStringLiteral("Planing"));
    ribbon::RibbonGroup *meetings = planning->addGroup(QStringLiteral("barMeetings"), QStringLiteral("Scheduler"));
    // The View button opens a menu holding the Scheduler and Agenda actions and borrows the
    // Scheduler icon. Because it is built directly rather than through addButton, it sets its own
    // focus policy.
    QToolButton *view = meetings->addMenuButton(QStringLiteral("btView"), QStringLiteral("View"), commands["acScheduler"]->icon(),
                                                {commands["acScheduler"], commands["acAgenda"]});
    view->setProperty("glyph", 19);
    view->setToolTip(QStringLiteral("View"));
    view->setFocusPolicy(Qt::NoFocus);
    addButton(meetings, "btDateNavigator", commands["acDateNavigator"]);
    addButton(meetings, "btResources", commands["acResourceEditor"]);
    ribbon::RibbonGroup *actions = planning->addGroup(QStringLiteral("barExportMOM"), QStringLiteral("Actions"));
    addButton(actions, "btSaveAll", commands["acSaveMeeting"]);
    addButton(actions, "btExportToWord", commands["acExportToWord"]);
    addButton(actions, "btShowRepAssignments", commands["acShowRepAssignments"]);

    ribbon::RibbonTab *exchange = e.dxRibbon1->addTab(QStringLiteral("tabDataExchange"), QStringLiteral("Data exchange"));
    ribbon::RibbonGroup *outlook = exchange->addGroup(QStringLiteral("barDataEchange"), QStringLiteral("Outlook"));
    addButton(outlook, "btCalendarImport", commands["acCalendarImport"]);
    addButton(outlook, "btCalendarExport", commands["acCalendarExport"]);

    ribbon::RibbonTab *templates = e.dxRibbon1->addTab(QStringLiteral("tabTemplates"), QStringLiteral("Templates"));
    ribbon::RibbonGroup *settings = templates->addGroup(QStringLiteral("barTemplates"), QStringLiteral("Settings"));
    addButton(settings, "btWordTemplate", commands["acWordTemplate"]);

    ribbon::RibbonTab *help = e.dxRibbon1->addTab(QStringLiteral("tabHelp"), QStringLiteral("Help"));
    ribbon::RibbonGroup *videos = help->addGroup(QStringLiteral("barHelp"), QStringLiteral("Videos"));
    addButton(videos, "btRuTube", commands["acRuTube"]);
    addButton(videos, "btYouTube", commands["acYouTube"]);
    addButton(videos, "btUserGuide", commands["acUserGuide"]);

    // Each tip is attached to its action, so only the description, the footer and the optional
    // icon are passed here. A tip whose picture is false gets an empty QIcon.
    for (const TipSpec &tip : tips)
        e.dxRibbon1->setScreenTip(commands[tip.command], {QString::fromUtf8(tip.description), QString::fromUtf8(tip.footer),
                                                          tip.picture ? commands[tip.command]->icon() : QIcon()});

    // The language box in the tab area.
    e.cbLang = new QComboBox;
    e.cbLang->setObjectName(QStringLiteral("cbLang"));
    e.cbLang->setToolTip(QStringLiteral("Language\nChoose your language and enjoy!"));
    // The box is at least 54 pixels wide and grows to fit its longest entry.
    e.cbLang->setMinimumWidth(54);
    e.cbLang->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    e.dxRibbon1->setCornerWidget(e.cbLang);

    e.rbStatusBar = new ribbon::RibbonStatusBar(window);
    e.rbStatusBar->setObjectName(QStringLiteral("rbStatusBar"));
    // setStatusBar makes the window own the status bar and replaces any existing one.
    window->setStatusBar(e.rbStatusBar);
}

} // namespace quorv::app
