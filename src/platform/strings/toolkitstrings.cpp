/*
 * Hands the toolkit's calendar-storage, dock and alert texts to a StringsStore and lists their
 * identities. Both come from one constant table, the same way the other string components work.
 */
#include "toolkitstrings.h"

#include "stringsstore.h"

namespace quorv::strings {

namespace {

// "calendarChangedMeanwhile" has two placeholders, %1 ahead of %2. The calendarProperty… entries
// are lower-case phrases with none.
constexpr DefaultText toolkitDefaults[] = {
    {"calendarNoStart", "The event has no start."},
    {"calendarEndBeforeStart", "The event's end date is before its start date."},
    {"calendarBadRecurrence", "The recurrence pattern is not valid: %1"},
    {"calendarNoSeries", "The occurrence belongs to no recurring event."},
    {"calendarOccurrenceTaken", "That occurrence has been changed or deleted already."},
    {"calendarNoSuchEvent", "The event does not exist."},
    {"calendarNotLoaded", "The meetings are not loaded."},
    {"calendarChangedMeanwhile",
     "Someone else changed %1 of “%2” while you were editing it. Keep your changes (Yes), or take theirs (No)?"},
    {"calendarPropertySubject", "the subject"},
    {"calendarPropertyLocation", "the location"},
    {"calendarPropertyDescription", "the description"},
    {"calendarPropertyTime", "the time"},
    {"calendarPropertyResource", "the room"},
    {"calendarPropertyRecurrence", "the recurrence"},
    {"calendarPropertyReminder", "the reminder or all-day setting"},
    {"calendarPropertyShownAs", "the label or busy state"},
    {"dockRestore", "Restore"},
    {"dockMaximize", "Maximize"},
    {"dockDock", "Dock"},
    {"dockFloat", "Float"},
    {"alertClose", "Close"},
};

} // namespace

// StringsStore::instance() registers this table last, so these defaults replace any earlier one
// under the same identity.
void registerToolkitStrings(StringsStore &store)
{
    registerDefaults(store, toolkitDefaults);
}

QStringList toolkitIdentities()
{
    return identitiesOf(toolkitDefaults);
}

} // namespace quorv::strings
