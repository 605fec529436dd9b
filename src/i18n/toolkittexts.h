#pragma once

#include <QString>

namespace quorv::strings {
class StringsStore;
}

namespace quorv::i18n {

// Puts the toolkit's own messages of a language into the strings store: the data layer's (a failed
// open, query, post or delete), the file engines' and the widgets' beyond the calendar's and the
// grids' tables. English brings back their defaults; a language that lacks a message keeps the
// wording the language before it set.
void applyToolkitTexts(strings::StringsStore &store, const QString &code);

} // namespace quorv::i18n
