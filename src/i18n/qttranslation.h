#pragma once

#include <QString>

namespace quorv::i18n {

// Qt's own texts (the file dialogs' labels, the standard buttons "OK", "Cancel", "Save" …) in the
// interface language, from the translations Qt ships; English, or a language Qt has none for,
// removes them. Without an application object nothing happens.
void applyQtTranslation(const QString &code);

} // namespace quorv::i18n
