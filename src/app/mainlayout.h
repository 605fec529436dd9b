#pragma once

#include "mainelements.h"

class QMainWindow;

namespace quorv::db {
class MeetingQueries;
}

namespace quorv::app {

class CommandTable;

// Builds the main window's docking panels with their pages, grids, tool bars and popup menus, bound
// to the commands and queries, and records the file dialogs' settings.
void buildPanels(QMainWindow *window, CommandTable &commands, db::MeetingQueries &queries, MainElements &elements);

// Builds the ribbon with its tabs, groups, buttons, screen tips and the language box, and the
// status bar.
void buildRibbon(QMainWindow *window, CommandTable &commands, MainElements &elements);

} // namespace quorv::app
