#include "zonetable.h"

#include <QTimeZone>

namespace quorv::ical {

ZoneTable::~ZoneTable()
{
    for (icaltimezone *zone : std::as_const(m_definitions))
        icaltimezone_free(zone, 1);
}

bool ZoneTable::addDefinition(icalcomponent *vtimezone)
{
    icalproperty *tzid = icalcomponent_get_first_property(vtimezone, ICAL_TZID_PROPERTY);
    if (!tzid || !icalproperty_get_tzid(tzid)) {
        icalcomponent_free(vtimezone);
        return false;
    }
    const QByteArray name(icalproperty_get_tzid(tzid));
    icaltimezone *zone = icaltimezone_new();
    if (!icaltimezone_set_component(zone, vtimezone)) {
        icaltimezone_free(zone, 1);
        icalcomponent_free(vtimezone);
        return false;
    }
    if (icaltimezone *previous = m_definitions.value(name))
        icaltimezone_free(previous, 1);
    m_definitions.insert(name, zone);
    return true;
}

namespace {
QTimeZone findSystemZone(const QByteArray &tzid)
{
    // "/freeassociation.sourceforge.net/Europe/Berlin", "/mozilla.org/20050126_1/Europe/Berlin": the
    // Olson name is at the end.
    QByteArray name = tzid.trimmed();
    while (!name.isEmpty() && !QTimeZone::isTimeZoneIdAvailable(name)) {
        const qsizetype slash = name.indexOf('/');
        if (slash < 0)
            break;
        name = name.mid(slash + 1);
    }
    if (QTimeZone::isTimeZoneIdAvailable(name))
        return QTimeZone(name);
    const QByteArray fromWindows = QTimeZone::windowsIdToDefaultIanaId(tzid.trimmed());
    return fromWindows.isEmpty() ? QTimeZone() : QTimeZone(fromWindows);
}
} // namespace

QTimeZone ZoneTable::systemZone(const QByteArray &tzid) const
{
    auto known = m_systemZones.constFind(tzid);
    if (known == m_systemZones.constEnd())
        known = m_systemZones.insert(tzid, findSystemZone(tzid));
    return *known;
}

QDateTime ZoneTable::toLocal(const QDate &date, const QTime &time, const QByteArray &tzid) const
{
    if (tzid.isEmpty())
        return QDateTime(date, time);
    // The system's rules are complete; a file's own definition is often cut down to a few years.
    const QTimeZone zone = systemZone(tzid);
    static const QByteArray localId = QTimeZone::systemTimeZoneId();
    if (zone.isValid() && zone.id() == localId)
        return QDateTime(date, time);
    if (zone.isValid())
        return QDateTime(date, time, zone).toLocalTime();
    if (icaltimezone *defined = m_definitions.value(tzid)) {
        icaltimetype t = icaltime_null_time();
        t.year = date.year();
        t.month = date.month();
        t.day = date.day();
        t.hour = time.hour();
        t.minute = time.minute();
        t.second = time.second();
        icaltimezone_convert_time(&t, defined, icaltimezone_get_utc_timezone());
        const QDateTime utc(QDate(t.year, t.month, t.day), QTime(t.hour, t.minute, t.second), Qt::UTC);
        if (utc.isValid())
            return utc.toLocalTime();
    }
    return QDateTime(date, time);
}

} // namespace quorv::ical
