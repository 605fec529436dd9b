#pragma once

#include <QString>

namespace quorv::shell {

// The local server name under which one instance of a program runs for the current user login.
// The user's identity is hashed into it, so that two users on one machine never share a name and
// the name is valid on every platform whatever the key holds. On Unix it lies in the user's own
// runtime folder where there is one, out of reach of other users.
QString instanceServerName(const QString &key);

// The lock file that orders starts which claim the same server name at the same moment.
QString instanceLockFilePath(const QString &serverName);

} // namespace quorv::shell
