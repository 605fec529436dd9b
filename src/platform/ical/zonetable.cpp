#include "zonetable.h"

#include <QTimeZone>

#include <algorithm>

namespace quorv::ical {

namespace {

template <size_t N> int listSize(const short (&list)[N])
{
    int size = 0;
    while (size < int(N) && list[size] != ICAL_RECURRENCE_ARRAY_MAX)
        ++size;
    return size;
}

// libical expands a zone's observances from their DTSTART (often 1601) to the year asked for: a
// rule more often than monthly, or one naming many days of its period, would cost it minutes and
// gigabytes. Real zones change their offset a few times a year.
bool observancesAreSane(icalcomponent *vtimezone)
{
    int observances = 0;
    for (icalcomponent *c = icalcomponent_get_first_component(vtimezone, ICAL_ANY_COMPONENT); c;
         c = icalcomponent_get_next_component(vtimezone, ICAL_ANY_COMPONENT)) {
        const icalcomponent_kind kind = icalcomponent_isa(c);
        if (kind != ICAL_XSTANDARD_COMPONENT && kind != ICAL_XDAYLIGHT_COMPONENT)
            continue;
        ++observances;
        if (!icalcomponent_get_first_property(c, ICAL_TZOFFSETTO_PROPERTY))
            return false;
        for (icalproperty *p = icalcomponent_get_first_property(c, ICAL_RRULE_PROPERTY); p;
             p = icalcomponent_get_next_property(c, ICAL_RRULE_PROPERTY)) {
            const icalrecurrencetype rule = icalproperty_get_rrule(p);
            if (rule.freq != ICAL_YEARLY_RECURRENCE && rule.freq != ICAL_MONTHLY_RECURRENCE)
                return false;
            if (listSize(rule.by_day) > 2 || listSize(rule.by_month_day) > 7 || listSize(rule.by_year_day) > 2 ||
                listSize(rule.by_week_no) > 2 || listSize(rule.by_hour) > 0 || listSize(rule.by_minute) > 0 ||
                listSize(rule.by_second) > 0)
                return false;
        }
    }
    return observances > 0;
}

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

// Offsets of a defined zone at noon UTC on the 1st and 15th of each month of two years.
QList<int> sampleOffsets(icaltimezone *zone, int year)
{
    QList<int> offsets;
    for (int y = year; y <= year + 1; ++y)
        for (int month = 1; month <= 12; ++month)
            for (int day : {1, 15}) {
                icaltimetype t = icaltime_null_time();
                t.year = y;
                t.month = month;
                t.day = day;
                t.hour = 12;
                int daylight = 0;
                offsets << icaltimezone_get_utc_offset_of_utc_time(zone, &t, &daylight);
            }
    return offsets;
}

QList<int> sampleOffsets(const QTimeZone &zone, int year)
{
    QList<int> offsets;
    for (int y = year; y <= year + 1; ++y)
        for (int month = 1; month <= 12; ++month)
            for (int day : {1, 15})
                offsets << zone.offsetFromUtc(QDateTime(QDate(y, month, day), QTime(12, 0), Qt::UTC));
    return offsets;
}

// A system zone whose offsets agree with a file's own definition over this year and the next.
// The main zone of each Windows zone is tried first, so Berlin's rules find "Europe/Berlin" or
// "Europe/Paris" rather than some small place with the same rules.
QByteArray matchingSystemZone(icaltimezone *zone)
{
    const int year = QDate::currentDate().year();
    const QList<int> wanted = sampleOffsets(zone, year);
    QList<QByteArray> candidates;
    // Summer time only ever adds, so the smallest offset is the standard one.
    const QList<QByteArray> all = QTimeZone::availableTimeZoneIds(*std::min_element(wanted.begin(), wanted.end()));
    for (const QByteArray &id : all) {
        const QByteArray windowsId = QTimeZone::ianaIdToWindowsId(id);
        if (!windowsId.isEmpty() && QTimeZone::windowsIdToDefaultIanaId(windowsId) == id)
            candidates.prepend(id);
        else
            candidates.append(id);
    }
    for (const QByteArray &id : std::as_const(candidates)) {
        if (id.startsWith("Etc/") || id == "UTC")
            continue;
        if (sampleOffsets(QTimeZone(id), year) == wanted)
            return id;
    }
    return {};
}

} // namespace

ZoneTable::~ZoneTable()
{
    for (icaltimezone *zone : std::as_const(m_definitions))
        icaltimezone_free(zone, 1);
}

QByteArray ZoneTable::addDefinition(icalcomponent *vtimezone)
{
    icalproperty *tzid = icalcomponent_get_first_property(vtimezone, ICAL_TZID_PROPERTY);
    if (!tzid || !icalproperty_get_tzid(tzid)) {
        icalcomponent_free(vtimezone);
        return {};
    }
    const QByteArray name(icalproperty_get_tzid(tzid));
    if (!observancesAreSane(vtimezone)) {
        icalcomponent_free(vtimezone);
        m_refused.insert(name);
        return name;
    }
    icaltimezone *zone = icaltimezone_new();
    if (!icaltimezone_set_component(zone, vtimezone)) {
        icaltimezone_free(zone, 1);
        icalcomponent_free(vtimezone);
        m_refused.insert(name);
        return name;
    }
    if (icaltimezone *previous = m_definitions.value(name))
        icaltimezone_free(previous, 1);
    m_definitions.insert(name, zone);
    m_systemZones.remove(name);
    m_refused.remove(name);
    return {};
}

QTimeZone ZoneTable::systemZone(const QByteArray &tzid) const
{
    auto known = m_systemZones.constFind(tzid);
    if (known == m_systemZones.constEnd()) {
        QTimeZone zone = findSystemZone(tzid);
        if (!zone.isValid())
            if (icaltimezone *defined = m_definitions.value(tzid))
                if (const QByteArray id = matchingSystemZone(defined); !id.isEmpty())
                    zone = QTimeZone(id);
        known = m_systemZones.insert(tzid, zone);
    }
    return *known;
}

QByteArray ZoneTable::systemZoneId(const QByteArray &tzid) const
{
    const QTimeZone zone = systemZone(tzid);
    return zone.isValid() ? zone.id() : QByteArray();
}

QDateTime ZoneTable::instant(const QDate &date, const QTime &time, const QByteArray &tzid) const
{
    if (tzid.isEmpty())
        return QDateTime(date, time);
    // The system's rules are complete; a file's own definition is often cut down to a few years.
    const QTimeZone zone = systemZone(tzid);
    // Most files name the local zone: its times are local times, without a conversion each.
    static const QByteArray localId = QTimeZone::systemTimeZoneId();
    if (zone.isValid() && zone.id() == localId)
        return QDateTime(date, time);
    if (zone.isValid())
        return QDateTime(date, time, zone);
    if (icaltimezone *defined = m_refused.contains(tzid) ? nullptr : m_definitions.value(tzid)) {
        icaltimetype t = icaltime_null_time();
        t.year = date.year();
        t.month = date.month();
        t.day = date.day();
        t.hour = time.hour();
        t.minute = time.minute();
        t.second = time.second();
        icaltimezone_convert_time(&t, defined, icaltimezone_get_utc_timezone());
        const QDateTime utc(QDate(t.year, t.month, t.day), QTime(t.hour, t.minute, t.second), Qt::UTC);
        // With the offset of that moment: a zone of the file's own is no zone a series can recur in.
        if (utc.isValid())
            return QDateTime(date, time, Qt::OffsetFromUTC, int(utc.secsTo(QDateTime(date, time, Qt::UTC))));
    }
    if (!m_unknownSet.contains(tzid) && !m_refused.contains(tzid)) {
        m_unknownSet.insert(tzid);
        m_unknown << tzid;
    }
    return QDateTime(date, time);
}

} // namespace quorv::ical
