#include "exchangecommands.h"

#include "commandline.h"

namespace quorv::app {

void addExchangeCommands(SubcommandRegistry &registry)
{
    Q_UNUSED(registry);
}

} // namespace quorv::app
