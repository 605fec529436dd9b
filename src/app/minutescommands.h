#pragma once

namespace quorv::app {

class SubcommandRegistry;

// quorv minutes ID FILE [--lang CODE]: the minutes document of one meeting.
void addMinutesCommands(SubcommandRegistry &registry);

} // namespace quorv::app
