#pragma once

#include <QString>

// Where the program keeps its settings: key paths below the user's store, written with backslashes as in the
// Windows registry, and the names of the values under them. On Windows the root is
// HKEY_CURRENT_USER\Software\Quorv; elsewhere a conf file stands in for it (see SettingsStore).
namespace quorv::settings {

inline const QString AStoreRoot = QStringLiteral("Software\\Quorv");
inline const QString ADefaultStoreKey = QStringLiteral("Software\\Quorv\\Scheduler\\Default");
inline const QString ACurrentStoreKey = QStringLiteral("Software\\Quorv\\Scheduler\\Current");
inline const QString AMainDockSiteKey = QStringLiteral("Software\\Quorv\\MainDockSite\\Current");
inline const QString AReportAssignmentsKey = QStringLiteral("Software\\Quorv\\Report\\Assignments");

// Values under ACurrentStoreKey.
inline const QString LanguageValue = QStringLiteral("Language");
inline const QString SchedulerPanelWidthValue = QStringLiteral("SchedulerPanelWidth");
inline const QString ShowDateNavValue = QStringLiteral("ShowDateNav");

// The main window's dock layout (QMainWindow::saveState) under AMainDockSiteKey.
inline const QString MainDockSiteLayoutName = QStringLiteral("Layout");

// Layout names under AReportAssignmentsKey.
inline const QString MainViewLayoutName = QStringLiteral("MainView Layout");
inline const QString DefaultViewLayoutName = QStringLiteral("DefaultView");

} // namespace quorv::settings
