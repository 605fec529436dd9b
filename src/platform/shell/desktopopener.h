#pragma once

#include <QUrl>

#include <functional>

namespace quorv::shell {

// Opens a file or folder with the program the desktop has for it; false when it has none (a
// desktop without a word processor, a bare X server), so that the caller can say so.
using DesktopOpener = std::function<bool(const QUrl &url)>;
bool openWithDesktop(const QUrl &url);

} // namespace quorv::shell
