#pragma once

#include <QIcon>

namespace quorv::app {

// The program's own icon, compiled into the program: its mark on the splash window's blue.
QIcon programIcon();

} // namespace quorv::app
