#include "commanddatabase.h"

#include "commandline.h"
#include "db/schemaversion.h"
#include "platform/data/connection.h"

#include <QTextStream>

namespace quorv::app {

bool openCommandDatabase(const SubcommandCall &call, data::Connection &connection)
{
    QString error;
    const auto target = data::ConnectionTarget::parse(call.database, &error);
    if (!target || !db::openMeetingDatabase(connection, *target, data::Connection::OpenMode::ExistingOnly, &error)) {
        call.err << error << Qt::endl;
        return false;
    }
    return true;
}

} // namespace quorv::app
