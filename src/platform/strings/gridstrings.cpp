#include "gridstrings.h"

#include "stringsstore.h"

namespace quorv::strings {

namespace {

// In the order the language tables name them.
constexpr DefaultText gridDefaults[] = {
    {"scxGridNoDataInfoText", "<No data to display>"},
    {"cxSGridSortColumnAsc", "Sort Ascending"},
    {"cxSGridSortColumnDesc", "Sort Descending"},
    {"cxSGridClearSorting", "Clear Sorting"},
};

} // namespace

void registerGridStrings(StringsStore &store)
{
    registerDefaults(store, gridDefaults);
}

QStringList gridIdentities()
{
    return identitiesOf(gridDefaults);
}

} // namespace quorv::strings
