/*
 * Registers the calendar's default texts; here only the New Event menu text.
 */
#include "calendarstrings.h"

#include "stringsstore.h"

namespace quorv::strings {

void registerCalendarStrings(StringsStore &store)
{
    store.registerDefault(QStringLiteral("scxpmNewEvent"), QStringLiteral("&New Event"));
}

} // namespace quorv::strings
