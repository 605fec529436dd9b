#include "reportcommands.h"

#include "commandline.h"

namespace quorv::app {

void addReportCommands(SubcommandRegistry &registry)
{
    Q_UNUSED(registry);
}

} // namespace quorv::app
