#include "minutescommands.h"

#include "commandline.h"

namespace quorv::app {

void addMinutesCommands(SubcommandRegistry &registry)
{
    Q_UNUSED(registry);
}

} // namespace quorv::app
