#pragma once

#include <QStringList>

namespace quorv::strings {

class StringsStore;

// Registers the file engines' messages with their English defaults: what reading or writing a
// calendar file, a word-processing document or a spreadsheet tells the user when it fails.
// Details the engine supplies stay as placeholders (%1, %2 …).
void registerEngineStrings(StringsStore &store);

QStringList engineIdentities();

} // namespace quorv::strings
