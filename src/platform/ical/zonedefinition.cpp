/*
 * Produces the VTIMEZONE text for an IANA id and caches it per id behind a mutex. UTC aliases get
 * a fixed "UTC" definition. Other ids try libical's builtin zone, renamed to the plain id, then a
 * single fixed observance for a system zone without summer time. Any other id gives empty text.
 * Results are cached whether empty or not.
 */
#include "zonedefinition.h"

#include "icaltime.h"

#include <QHash>
#include <QMutex>
#include <QTimeZone>

namespace quorv::ical {

namespace {

bool isUtcAlias(const QByteArray &id)
{
    static const QByteArray aliases[] = {"UTC", "Etc/UTC", "Etc/GMT", "GMT", "Etc/Universal", "Universal",
                                         "Etc/Zulu", "Zulu", "Etc/GMT0", "Etc/GMT+0", "Etc/GMT-0", "Etc/UCT", "UCT"};
    // Matching is exact and case-sensitive, so "utc" is no alias.
    return std::find(std::begin(aliases), std::end(aliases), id) != std::end(aliases);
}

// Example: -12600 seconds gives 210 minutes and the text "-0330".
QByteArray offsetText(int seconds)
{
    const int minutes = std::abs(seconds) / 60;
    return (seconds < 0 ? "-" : "+") + QByteArray::number(minutes / 60).rightJustified(2, '0') +
           QByteArray::number(minutes % 60).rightJustified(2, '0');
}

QByteArray fixedDefinition(const QByteArray &name, int offsetSeconds, const QByteArray &abbreviation)
{
    const QByteArray offset = offsetText(offsetSeconds);
    // A single STANDARD observance from 1970 with equal from and to offsets describes a zone that
    // never changes.
    return "BEGIN:VTIMEZONE\r\nTZID:" + name + "\r\nBEGIN:STANDARD\r\nDTSTART:19700101T000000\r\nTZOFFSETFROM:" + offset +
           "\r\nTZOFFSETTO:" + offset + "\r\nTZNAME:" + abbreviation + "\r\nEND:STANDARD\r\nEND:VTIMEZONE\r\n";
}

QByteArray builtinDefinition(const QByteArray &id)
{
    icaltimezone *zone = icaltimezone_get_builtin_timezone(id.constData());
    icalcomponent *original = zone ? icaltimezone_get_component(zone) : nullptr;
    if (!original)
        return {};
    // libical names its zones "/freeassociation.sourceforge.net/Europe/Berlin"; other calendar
    // programs expect the plain name that the events refer to.
    icalcomponent *component = icalcomponent_new_clone(original);
    icalproperty *tzid = icalcomponent_get_first_property(component, ICAL_TZID_PROPERTY);
    if (tzid)
        icalproperty_set_tzid(tzid, id.constData());
    else
        icalcomponent_add_property(component, icalproperty_new_tzid(id.constData()));
    // The returned buffer is copied into the QByteArray before it is freed with
    // icalmemory_free_buffer.
    char *text = icalcomponent_as_ical_string_r(component);
    const QByteArray result(text);
    icalmemory_free_buffer(text);
    icalcomponent_free(component);
    return result;
}

QByteArray makeDefinition(const QByteArray &id)
{
    if (isUtcAlias(id))
        return fixedDefinition("UTC", 0, "UTC");
    if (const QByteArray builtin = builtinDefinition(id); !builtin.isEmpty())
        return builtin;
    const QTimeZone zone(id);
    // A zone with summer time cannot be one observance; without it, the current offset and
    // abbreviation are used.
    if (zone.isValid() && !zone.hasDaylightTime()) {
        const QDateTime now = QDateTime::currentDateTimeUtc();
        return fixedDefinition(id, zone.offsetFromUtc(now), zone.abbreviation(now).toUtf8());
    }
    return {};
}

} // namespace

QByteArray writtenZoneName(const QByteArray &ianaId)
{
    return isUtcAlias(ianaId) ? QByteArray("UTC") : ianaId;
}

QByteArray zoneDefinition(const QByteArray &ianaId)
{
    // libical is set up before any builtin-zone call.
    initialiseLibical();
    static QMutex mutex;
    static QHash<QByteArray, QByteArray> made;
    const QMutexLocker lock(&mutex);
    auto known = made.constFind(ianaId);
    if (known == made.constEnd())
        known = made.insert(ianaId, ianaId.isEmpty() ? QByteArray() : makeDefinition(ianaId));
    return *known;
}

} // namespace quorv::ical
