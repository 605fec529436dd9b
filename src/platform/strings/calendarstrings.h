#pragma once

namespace quorv::strings {

class StringsStore;

// Registers the calendar control's texts with their English defaults.
void registerCalendarStrings(StringsStore &store);

} // namespace quorv::strings
