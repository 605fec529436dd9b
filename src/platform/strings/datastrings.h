#pragma once

#include <QStringList>

namespace quorv::strings {

class StringsStore;

// Registers the data toolkit's texts with their English defaults: what a failed open, query,
// post or delete tells the user. Details the engine or the caller supplies stay as placeholders
// (%1, %2 …) in the order each default names them.
void registerDataStrings(StringsStore &store);

// The data toolkit's identities ("dataRowChangedByOther" …).
QStringList dataIdentities();

} // namespace quorv::strings
