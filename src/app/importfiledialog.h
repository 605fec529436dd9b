#pragma once

#include "mainelements.h"
#include "meetings/exchangecontroller.h"

class QWidget;

namespace quorv::app {

// The open dialog of the calendar import as the file dialog's settings describe it, starting in
// folder, with a check box below the file list to update the meetings imported before from the
// file instead of adding them again. Qt's own dialog, not the desktop's: only it takes the box.
meetings::ImportChoice askImportFile(QWidget *parent, const FileDialogSpec &spec, const QString &folder);

} // namespace quorv::app
