#include "enginestrings.h"

#include "stringsstore.h"

namespace quorv::strings {

namespace {

constexpr DefaultText engineDefaults[] = {
    {"engineCannotWrite", "Cannot write %1: %2"},
};

} // namespace

void registerEngineStrings(StringsStore &store)
{
    registerDefaults(store, engineDefaults);
}

QStringList engineIdentities()
{
    return identitiesOf(engineDefaults);
}

} // namespace quorv::strings
