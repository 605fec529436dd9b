/*
 * Holds the English defaults of the file engines' messages in one constant table, and either hands
 * them to a StringsStore or lists their identities. Nothing is looked up here. The store converts
 * each pair when registerEngineStrings runs. Callers later fetch the wording by identity through
 * text() and fill its %1, %2 … with QString::arg, as the compound-file writer does with
 * "xlsCannotWrite".
 */
#include "enginestrings.h"

#include "stringsstore.h"

namespace quorv::strings {

namespace {

// Each entry points at two literals, so the table allocates nothing until registration. The
// identity is read as Latin-1 and the text as UTF-8, which keeps the curly quotes intact. Some
// entries, such as "icalAtLine" ("line %1: %2"), have no sentence capital or final stop of their
// own. Example: fail() fills "xlsCannotWrite" with the path C:\out.xls and the reason "Disk full",
// giving "Cannot write C:\out.xls: Disk full". When the reason is empty, the text of
// "xlsCompoundFileNotWritten" takes %2.
constexpr DefaultText engineDefaults[] = {
    // Word-processing documents (templates of the minutes and their output)
    {"docxBookmarkNotNearParagraph", "The bookmark “%1” is not next to any paragraph."},
    {"docxBookmarkAcrossCells", "The bookmark “%1” begins and ends in different table cells."},
    {"docxPartNotWellFormed", "The part %1 of the document is not well-formed XML: %2 (at byte %3)."},
    {"docxNoBookmark", "The document has no bookmark “%1”."},
    {"docxNoMainPart", "The package has no main document part (%1); it is not a word-processing document."},
    {"docxNoBody", "The part %1 has no document body."},
    {"docxNotAFile", "“%1” does not exist or is not a file."},
    {"docxNotReadablePackage", "“%1” is not a readable .docx package: %2."},
    {"docxDamaged", "“%1” is damaged: %2."},
    {"docxTooLarge", "“%1” is too large to be a document template."},
    {"docxPartUnreadable", "“%1” is damaged: part %2 cannot be read (%3)."},
    {"docxPartTooLong", "“%1” is damaged: part %2 is longer than its entry says."},
    {"docxEmptyArchive", "“%1” is an empty archive, not a .docx package."},
    {"docxCannotBuild", "Cannot build the document: %1."},
    {"docxCannotReadBack", "Cannot build the document: the archive cannot be read back."},
    {"docxCannotWrite", "Cannot write “%1”: %2."},
    // Calendar files
    {"icalCannotRead", "Cannot read %1: %2"},
    {"icalIsFolder", "it is a folder"},
    {"icalFileNotCalendar", "%1 is not an iCalendar file (it does not begin with BEGIN:VCALENDAR)"},
    {"icalAtLine", "line %1: %2"},
    {"icalComponentTooLarge", "the %1 that begins here is larger than %2"},
    {"icalComponentClosedBy", "%1 closes the %2 that begins on line %3"},
    {"icalComponentNeverEnds", "the %1 that begins here never ends; the file seems cut off"},
    {"icalEventTooLarge", "the VEVENT that begins here is larger than %1"},
    {"icalEventClosedBy", "%1 closes the VEVENT that begins on line %2"},
    {"icalEventUnreadable", "the event cannot be read"},
    {"icalEventNeverEnds", "the VEVENT that begins here never ends; the file seems cut off"},
    {"icalNotCalendar", "this is not an iCalendar file (it does not begin with BEGIN:VCALENDAR)"},
    {"icalTextAfterEnd", "text after the end of the calendar"},
    {"icalNoCalendar", "this is not an iCalendar file (it holds no BEGIN:VCALENDAR)"},
    {"icalCutOff", "the file ends before END:VCALENDAR; it seems cut off"},
    {"icalCannotWrite", "Cannot write %1: %2"},
    {"icalFileNotOpen", "The calendar file is not open."},
    {"icalLineTooLong", "line %1 is longer than %2; this is not a calendar file we can read"},
    {"icalLineNotUtf8", "line %1 is not UTF-8 text"},
    {"icalSizeMegabytes", "%1 MB"},
    {"icalSizeKilobytes", "%1 KB"},
    {"icalRuleNoFrequency", "the recurrence rule \"%1\" has no valid FREQ"},
    {"icalRuleImpossibleEnd", "the recurrence rule \"%1\" ends on an impossible date"},
    {"icalValueUnreadable", "the %1 value \"%2\" cannot be read"},
    {"icalRuleNumberOutOfRange", "the recurrence rule \"%1\" has its %2 out of range"},
    {"icalYearBeyondLast", "the date \"%1\" lies after the year %2, the last a calendar file is read for"},
    {"icalNestedTooDeep", "components are nested more than %1 deep here"},
    {"icalDamagedEndIgnored", "\"%1\" is no END:VCALENDAR; the line was ignored and the events before it imported"},
    {"icalEventNoStart", "the event has no start (DTSTART)"},
    {"icalEventImpossibleStart", "the event's start \"%1\" is no possible date"},
    {"icalEventImpossibleEnd", "the event's end \"%1\" is no possible date"},
    {"icalEventBadDuration", "the event's duration \"%1\" is not a duration"},
    {"icalEventEndsBeforeStart", "the event ends before it starts"},
    {"icalExceptionImpossibleDate", "an exception date \"%1\" is no possible date"},
    {"icalZoneUnknown", "the time zone \"%1\" is defined neither in the file nor on this system; its times were read as local times"},
    {"icalZoneRefused", "the time zone \"%1\" defined here has no usable rules (none, or changes more often than monthly); its times were read as local times"},
    {"icalAlarmFurther", "a further alarm was not kept: a meeting has one reminder (kept: %1 min before the start)"},
    {"icalAlarmUnreadable", "an alarm without a readable trigger was not kept"},
    {"icalAlarmAfterStart", "an alarm %1 after the start was not kept: a reminder goes off before the start"},
    {"icalAlarmNotKept", "an alarm %1 before the start was not kept: a reminder is set in whole minutes"},
    {"icalDays", "%1 d"},
    {"icalHours", "%1 h"},
    {"icalMinutes", "%1 min"},
    {"icalSeconds", "%1 s"},
    // Spreadsheets
    {"xlsCompoundFileNotWritten", "the compound file could not be written"},
    {"xlsCannotWrite", "Cannot write %1: %2"},
    {"xlsTooManyColumns", "A row has %1 values; a sheet holds at most %2 columns."},
    // Change notifications between users
    {"dataDatabaseBusy", "The database is being changed by another window or program; Quorv waited %1 s for it. Try again when it is done."},
    {"notifyNoChannel", "Cannot listen for changes: no channel is named."},
    {"notifyDatabaseNotOpen", "Cannot listen for changes on \"%1\": the database is not open."},
    {"notifyTransactionOpen", "Cannot listen for changes on \"%1\" while a transaction is open."},
    {"notifyCannotListen", "Cannot listen for changes on \"%1\" in %2: %3"},
};

} // namespace

// Registration replaces any default already held under the same identity. StringsStore::instance()
// runs this after the calendar, grid and data tables and before the toolkit's, so if two tables
// share an identity, the later table's wording wins. Overrides a language has set are untouched.
void registerEngineStrings(StringsStore &store)
{
    // The array becomes a std::span here, so the count of entries comes from the array itself, and
    // adding a line to the table needs no other change.
    registerDefaults(store, engineDefaults);
}

// Gives the identities in table order, unsorted and without touching any store.
// StringsStore::identities() differs: it mixes every component's identities and sorts them.
QStringList engineIdentities()
{
    // Builds one QString per entry, fresh on each call, from the Latin-1 literals.
    return identitiesOf(engineDefaults);
}

} // namespace quorv::strings
