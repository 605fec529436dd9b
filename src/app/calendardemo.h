#pragma once

namespace quorv::app {

// Opens the calendar alone over a generated week of meetings in three rooms, for trying it without
// a database; touches no settings and no files. Returns the event loop's exit code.
int runCalendarDemo();

} // namespace quorv::app
