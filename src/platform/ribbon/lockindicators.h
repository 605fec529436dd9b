#pragma once

#include <optional>

namespace quorv::ribbon {

struct LockIndicatorStates
{
    bool capsLock = false;
    bool numLock = false;
    bool scrollLock = false;
};

// The lock lights of the X server's core keyboard. Nothing when the program does not run on X11
// or was built without Xlib's XKB; the caller then tracks the keys itself.
std::optional<LockIndicatorStates> readLockIndicators();

} // namespace quorv::ribbon
