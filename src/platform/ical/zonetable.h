#pragma once

#include <libical/ical.h>

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QSet>
#include <QTimeZone>

namespace quorv::ical {

// The time zones an iCalendar file refers to by TZID: the VTIMEZONE definitions it carries, Olson
// names (also with libical's "/freeassociation.sourceforge.net/" prefix) and Windows zone names.
class ZoneTable
{
public:
    ZoneTable() = default;
    ~ZoneTable();
    ZoneTable(const ZoneTable &) = delete;
    ZoneTable &operator=(const ZoneTable &) = delete;

    // Takes over a VTIMEZONE of the file. A definition without a usable observance (none, one
    // without an offset, or rules more often than monthly or naming many days, which would cost
    // libical minutes to expand) is refused: its TZID is returned, and times in it are read as
    // floating. Empty when the definition was taken, or has no TZID at all.
    QByteArray addDefinition(icalcomponent *vtimezone);

    // A wall-clock time in the zone named tzid, as an instant: in a system zone, or with its offset
    // from UTC for a zone only the file defines. A time
    // without a zone, and one in a zone that neither the file nor the system defines, is floating:
    // it keeps its wall-clock time and comes back in local time. The unknown TZID is remembered.
    QDateTime instant(const QDate &date, const QTime &time, const QByteArray &tzid) const;

    // The IANA id of the system zone a TZID stands for: its Olson or Windows name, or for a zone
    // the file defines under another name, a system zone with the same offsets; empty if none.
    QByteArray systemZoneId(const QByteArray &tzid) const;

    // TZIDs that were used but are known neither to the file nor to the system, in order of use.
    QList<QByteArray> unknownZones() const { return m_unknown; }

private:
    QTimeZone systemZone(const QByteArray &tzid) const;

    QHash<QByteArray, icaltimezone *> m_definitions;
    // Looking a name up among the system's zones is slow; a file names few zones many times.
    mutable QHash<QByteArray, QTimeZone> m_systemZones;
    mutable QList<QByteArray> m_unknown;
    mutable QSet<QByteArray> m_unknownSet;
    QSet<QByteArray> m_refused; // said when the definition was read, not again at each use
};

} // namespace quorv::ical
