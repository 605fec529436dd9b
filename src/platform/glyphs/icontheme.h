#pragma once

#include <QString>
#include <QStringList>

namespace quorv::glyphs {

// Points Qt's icon theme lookup at the desktop's icon folders and picks a theme, so that
// QIcon::fromTheme finds pictures even on a platform that names no theme (offscreen, a bare X
// server). A theme the desktop already chose is kept when it is installed. With no theme
// installed at all nothing is set, and the glyph lists fall back to the style and to drawn glyphs.
void setUpIconTheme();

// Every folder of XDG_DATA_DIRS (empty: /usr/local/share:/usr/share) with "/icons" appended.
QStringList iconSearchPaths(const QString &xdgDataDirs);

// The theme to use: the current one if it is installed and not the bare hicolor, else Adwaita,
// else hicolor; empty when none of them is installed under the search paths.
QString chooseIconTheme(const QStringList &searchPaths, const QString &currentTheme);

} // namespace quorv::glyphs
