#pragma once

#include <QStringList>

namespace quorv::strings {

class StringsStore;

// Registers the calendar control's texts with their English defaults: menus ("&New Event"),
// dialog captions and labels, busy states, the event labels (scxEventLabelNone,
// scxEventLabel0 … scxEventLabel9), the reminder window and the time-range format
// (secxTimeRange, "%s to %s", two placeholders: start and end).
void registerCalendarStrings(StringsStore &store);

// The calendar's identities, in the order the language tables name them.
QStringList calendarIdentities();

} // namespace quorv::strings
