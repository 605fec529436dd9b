#pragma once

namespace quorv::data {
class Connection;
}

namespace quorv::app {

struct SubcommandCall;

// Opens the meeting database that the command line chose (it must exist; an older schema is
// brought up to date). On failure the reason is on the call's error stream and false returned.
bool openCommandDatabase(const SubcommandCall &call, data::Connection &connection);

} // namespace quorv::app
