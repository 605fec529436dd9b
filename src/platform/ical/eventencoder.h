#pragma once

#include "calendarevent.h"

#include <libical/ical.h>

namespace quorv::ical {

// The VEVENT of an event, with a new UID when it has none, without its resources (see
// resourceLines). The caller frees it.
icalcomponent *encodeEvent(const CalendarEvent &event);

// The TZID an event's times are written with: a series' own zone, else the local zone; empty when
// they are written in UTC. The file must carry its VTIMEZONE (see zoneDefinition).
QByteArray writtenZone(const CalendarEvent &event);

// The RESOURCES lines of an event, folded. libical leaves commas in RESOURCES unescaped, which
// would split a room called "Room 1, east wing" into two.
QByteArray resourceLines(const QStringList &resources);

// The names of the properties that carry what plain iCalendar has no property for.
inline constexpr const char *busyStatusProperty = "X-MICROSOFT-CDO-BUSYSTATUS";
inline constexpr const char *labelProperty = "X-QUORV-LABEL";

} // namespace quorv::ical
