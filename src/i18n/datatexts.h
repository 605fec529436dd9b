#pragma once

#include <QString>

namespace quorv::strings {
class StringsStore;
}

namespace quorv::i18n {

// Puts the data toolkit's messages (a failed open, query, post or delete) of a language into the
// strings store. English brings back their defaults; a language that lacks a message keeps the
// wording the language before it set.
void applyDataTexts(strings::StringsStore &store, const QString &code);

} // namespace quorv::i18n
