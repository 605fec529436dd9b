#pragma once

#include <QString>
#include <QStringList>

namespace quorv::strings {
class StringsStore;
}

namespace quorv::i18n {

// The program's own messages beyond the message catalogue: what its subsystems (the database
// schema, the report, the minutes document, the exchange of calendars, the command line) tell the
// user, with English defaults, so that a run without a window speaks English.

// Registers the English defaults in a store; the process's store gets them on first use of text().
void registerProgramTexts(strings::StringsStore &store);
// Writes a language's wording into the store; a language that lacks one keeps the previous text.
void applyProgramTexts(strings::StringsStore &store, const QString &code);
QStringList programTextIdentities();

// A text of the process's strings store, by identity, in the language put into effect last:
// a program message, a catalogue entry or a toolkit text.
QString text(const QString &identity);

} // namespace quorv::i18n
