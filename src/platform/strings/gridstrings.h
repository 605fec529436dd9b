#pragma once

#include <QStringList>

namespace quorv::strings {

class StringsStore;

// Registers the texts of the grids and their companions with their English defaults: grid views
// ("scxGridNoDataInfoText"), the column-header and footer menus ("cxSGridSortColumnAsc"), the
// filter box, filter operators and filter builder ("cxSFilter…"), the print preview ("sdx…"), the
// bars and the ribbon's customization ("dxSBAR_…", "sdxRibbonCustomizationForm…") and the tree
// list's menus ("scxTreeList…").
void registerGridStrings(StringsStore &store);

// The identities, in the order the language tables name them.
QStringList gridIdentities();

} // namespace quorv::strings
