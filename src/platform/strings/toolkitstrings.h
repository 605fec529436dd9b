#pragma once

#include <QStringList>

namespace quorv::strings {

class StringsStore;

// Registers the toolkit's own texts beyond the calendar's and the data layer's tables, with their
// English defaults: why the calendar's storage refuses an edit ("calendarNoStart" …), the dock
// panels' caption buttons ("dockMaximize" …) and the alert window's close button.
void registerToolkitStrings(StringsStore &store);

QStringList toolkitIdentities();

} // namespace quorv::strings
