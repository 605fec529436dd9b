/*
 * Loads the program icon from the SVG in the compiled-in Qt resources.
 */
#include "programicon.h"

namespace quorv::app {

QIcon programIcon()
{
    return QIcon(QStringLiteral(":/quorv/quorv.svg"));
}

} // namespace quorv::app
