#pragma once

#include <libical/ical.h>

#include <QByteArray>
#include <QDateTime>
#include <QHash>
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

    // Takes over a VTIMEZONE of the file; false when it defines no zone.
    bool addDefinition(icalcomponent *vtimezone);

    // The local wall-clock time of a wall-clock time in the zone named tzid. A zone that neither the
    // file nor the system defines is taken as local time, as a time without a zone is.
    QDateTime toLocal(const QDate &date, const QTime &time, const QByteArray &tzid) const;

private:
    QTimeZone systemZone(const QByteArray &tzid) const;

    QHash<QByteArray, icaltimezone *> m_definitions;
    // Looking a name up among the system's zones is slow; a file names few zones many times.
    mutable QHash<QByteArray, QTimeZone> m_systemZones;
};

} // namespace quorv::ical
