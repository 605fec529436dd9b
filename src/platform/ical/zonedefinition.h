#pragma once

#include <QByteArray>

namespace quorv::ical {

// The VTIMEZONE text of a system zone under its plain IANA name ("TZID:Europe/Berlin"), so that
// other calendar programs find the zone's rules in the file: libical's rules for named zones, one
// fixed observance for UTC and other zones without summer time. Empty when neither is known.
// UTC and its aliases ("Etc/UTC", "Etc/GMT") are all named "UTC".
QByteArray zoneDefinition(const QByteArray &ianaId);

// The name a zone is written under: "UTC" for UTC's aliases, else the id itself.
QByteArray writtenZoneName(const QByteArray &ianaId);

} // namespace quorv::ical
