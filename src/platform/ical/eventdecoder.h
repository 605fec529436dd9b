#pragma once

#include "calendarevent.h"

#include <libical/ical.h>

#include <QString>

namespace quorv::ical {

class ZoneTable;

// Reads one VEVENT into an event: times into local time, DURATION into an end, the alarm into
// minutes before the start. Properties it does not know are ignored. False with a message (without
// a line number) when the event has no usable start, ends before it starts or has a broken rule.
bool decodeEvent(icalcomponent *vevent, const ZoneTable &zones, CalendarEvent *event, QString *error);

// libical wraps a COUNT beyond int and an INTERVAL beyond short around and reads 0 as none, so each
// RRULE content line is checked before libical sees it. False with a message for such a number;
// other lines pass.
bool checkRecurrenceLine(const QByteArray &line, QString *error);

} // namespace quorv::ical
