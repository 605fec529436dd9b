/*
 * Lays a user's edit over the event as it is stored now, one property group at a time. Merger
 * starts from the stored event, and group() copies the user's values over it only where the user
 * changed them from what was read. When the stored event also moved to something else, group()
 * records a conflict. mergeEdit calls group() once per property set and returns what was
 * collected.
 */
#include "eventmerge.h"

namespace quorv::scheduler {

namespace {

class Merger
{
public:
    Merger(const SchedulerEvent &read, const SchedulerEvent &edited, const SchedulerEvent &current, bool keepTheirs)
        : m_read(read), m_edited(edited), m_current(current), m_keepTheirs(keepTheirs)
    {
        // Starting from the current event keeps every group the user left alone at its stored
        // value.
        m_result.merged = current;
    }

    // A group is the user's when any member differs between edited and read. It conflicts only
    // when the stored value also differs from read and not every member already equals the edit.
    // Example: read 9:00, edited 10:00, stored 10:00 gives theirs and same both true, so there is
    // no conflict and the copy changes nothing.
    template <typename... Members> void group(const char *name, Members... members)
    {
        const bool mine = ((m_edited.*members != m_read.*members) || ...);
        if (!mine)
            return;
        const bool theirs = ((m_current.*members != m_read.*members) || ...);
        const bool same = ((m_current.*members == m_edited.*members) && ...);
        if (theirs && !same) {
            m_result.conflicts << QString::fromLatin1(name);
            if (m_keepTheirs)
                return;
        }
        ((m_result.merged.*members = m_edited.*members), ...);
    }

    EventMerge result() const { return m_result; }

private:
    const SchedulerEvent &m_read;
    const SchedulerEvent &m_edited;
    const SchedulerEvent &m_current;
    bool m_keepTheirs;
    EventMerge m_result;
};

} // namespace

EventMerge mergeEdit(const SchedulerEvent &read, const SchedulerEvent &edited, const SchedulerEvent &current,
                     bool keepTheirs)
{
    using E = SchedulerEvent;
    Merger merger(read, edited, current, keepTheirs);
    merger.group("calendarPropertySubject", &E::caption);
    merger.group("calendarPropertyLocation", &E::location);
    merger.group("calendarPropertyDescription", &E::message);
    // Start and finish are taken together, so a result never pairs one side's start with the other
    // side's finish.
    merger.group("calendarPropertyTime", &E::start, &E::finish);
    merger.group("calendarPropertyResource", &E::resourceId);
    merger.group("calendarPropertyRecurrence", &E::eventType, &E::recurrenceInfo);
    merger.group("calendarPropertyReminder", &E::options, &E::reminderDate, &E::reminderMinutesBeforeStart,
                 &E::reminderResourcesData);
    merger.group("calendarPropertyShownAs", &E::state, &E::labelColor);
    return merger.result();
}

} // namespace quorv::scheduler
