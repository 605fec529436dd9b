/*
 * Passes the URL to QDesktopServices::openUrl and returns its success flag.
 */
#include "desktopopener.h"

#include <QDesktopServices>

namespace quorv::shell {

bool openWithDesktop(const QUrl &url)
{
    return QDesktopServices::openUrl(url);
}

} // namespace quorv::shell
