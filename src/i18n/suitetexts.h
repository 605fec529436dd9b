#pragma once

#include <QString>

namespace quorv::strings {
class StringsStore;
}

namespace quorv::i18n {

// The built-in texts of the toolkit's components in Russian, English and German, written into the
// strings store as overrides: the calendar control's (menus, dialogs, the recurrence editor, the
// reminder window, the event labels, the time-range format, and the language its day and month
// names are drawn in) and the grids' with their filters, bars and print preview. Each table names
// the identities it overrides; an identity a table leaves out keeps what an earlier language wrote,
// or its default. French has no tables: these functions do nothing for "FR" or any other code.
void applySchedulerTexts(strings::StringsStore &store, const QString &code);
void applyGridTexts(strings::StringsStore &store, const QString &code);

} // namespace quorv::i18n
