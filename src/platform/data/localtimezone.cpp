/*
 * Sets TZ to name /etc/localtime, unless TZ is set or that file is missing, then calls tzset.
 */
#include "localtimezone.h"

#include <QFileInfo>
#include <QtGlobal>

#include <ctime>

namespace quorv::data {

void readLocalTimeZoneOnce()
{
    if (qEnvironmentVariableIsSet("TZ") || !QFileInfo::exists(QStringLiteral("/etc/localtime")))
        return;
    qputenv("TZ", ":/etc/localtime");
    tzset();
}

} // namespace quorv::data
