#include "calendarwriter.h"

#include "eventencoder.h"
#include "icaltime.h"

#include "platform/strings/stringsstore.h"

#include <QFileInfo>

namespace quorv::ical {

namespace {

QByteArray serialise(icalcomponent *component)
{
    char *text = icalcomponent_as_ical_string_r(component);
    QByteArray result(text);
    icalmemory_free_buffer(text);
    return result;
}

// libical names its zones "/freeassociation.sourceforge.net/Europe/Berlin"; other calendar
// programs expect the plain Olson name that our events refer to.
QByteArray localZoneText()
{
    icaltimezone *zone = localZone();
    if (!zone)
        return {};
    icalcomponent *component = icalcomponent_new_clone(icaltimezone_get_component(zone));
    icalproperty *tzid = icalcomponent_get_first_property(component, ICAL_TZID_PROPERTY);
    const QByteArray name = localZoneName().toUtf8();
    if (tzid)
        icalproperty_set_tzid(tzid, name.constData());
    else
        icalcomponent_add_property(component, icalproperty_new_tzid(name.constData()));
    const QByteArray text = serialise(component);
    icalcomponent_free(component);
    return text;
}

} // namespace

CalendarWriter::CalendarWriter(const QString &productId) : m_productId(productId)
{
    initialiseLibical();
}

bool CalendarWriter::open(const QString &path)
{
    m_events = 0;
    m_file.setFileName(path);
    if (!m_file.open(QIODevice::WriteOnly)) {
        m_error = strings::text(QStringLiteral("icalCannotWrite"))
                      .arg(QFileInfo(path).absoluteFilePath(), m_file.errorString());
        return false;
    }
    QByteArray head = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:" + m_productId.toUtf8() + "\r\nCALSCALE:GREGORIAN\r\n";
    head += localZoneText();
    return put(head);
}

bool CalendarWriter::write(const CalendarEvent &event)
{
    if (!put(eventText(event)))
        return false;
    ++m_events;
    return true;
}

bool CalendarWriter::commit()
{
    if (!put("END:VCALENDAR\r\n"))
        return false;
    if (!m_file.commit()) {
        m_error = strings::text(QStringLiteral("icalCannotWrite"))
                      .arg(QFileInfo(m_file.fileName()).absoluteFilePath(), m_file.errorString());
        return false;
    }
    return true;
}

QByteArray CalendarWriter::eventText(const CalendarEvent &event)
{
    initialiseLibical();
    icalcomponent *component = encodeEvent(event);
    QByteArray text = serialise(component);
    icalcomponent_free(component);
    if (!event.resources.isEmpty()) {
        // Properties come before the alarm.
        qsizetype at = text.indexOf("BEGIN:VALARM\r\n");
        if (at < 0)
            at = text.lastIndexOf("END:VEVENT");
        text.insert(at, resourceLines(event.resources));
    }
    return text;
}

bool CalendarWriter::put(const QByteArray &text)
{
    if (!m_file.isOpen()) {
        if (m_error.isEmpty())
            m_error = strings::text(QStringLiteral("icalFileNotOpen"));
        return false;
    }
    if (m_file.write(text) != text.size()) {
        m_error = strings::text(QStringLiteral("icalCannotWrite"))
                      .arg(QFileInfo(m_file.fileName()).absoluteFilePath(), m_file.errorString());
        m_file.cancelWriting();
        return false;
    }
    return true;
}

} // namespace quorv::ical
