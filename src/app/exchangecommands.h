#pragma once

namespace quorv::app {

class SubcommandRegistry;

// quorv export-ics FILE and import-ics FILE [--update]: meetings to and from iCalendar files.
void addExchangeCommands(SubcommandRegistry &registry);

} // namespace quorv::app
