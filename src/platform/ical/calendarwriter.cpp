/*
 * Builds an iCalendar file in a QSaveFile. open() writes the calendar head and the local zone's
 * definition, write() adds each event after any zone it needs, and commit() closes the calendar
 * and replaces the file. Every write goes through put(), whose first failure records the message
 * and cancels the save file, so the target path is left as it was. m_zonesWritten keeps each
 * VTIMEZONE to one copy per file.
 */
#include "calendarwriter.h"

#include "eventencoder.h"
#include "icaltime.h"
#include "zonedefinition.h"

#include "platform/strings/stringsstore.h"
#include "platform/strings/writefailure.h"

#include <QFileInfo>

namespace quorv::ical {

namespace {

QByteArray serialise(icalcomponent *component)
{
    // libical allocates the text; it is copied into the QByteArray and then freed with libical's
    // own buffer free.
    char *text = icalcomponent_as_ical_string_r(component);
    QByteArray result(text);
    icalmemory_free_buffer(text);
    return result;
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
    m_zonesWritten.clear();
    // If the head cannot be written, no zone is written after it.
    return put(head) && putZone(localZoneName());
}

bool CalendarWriter::putZone(const QByteArray &zone)
{
    // An empty zone name writes nothing, and a zone already written is not written again.
    if (zone.isEmpty() || m_zonesWritten.contains(zone))
        return true;
    m_zonesWritten.insert(zone);
    return put(zoneDefinition(zone));
}

bool CalendarWriter::write(const CalendarEvent &event)
{
    // A zone other than the local one is defined just before the first event that uses it.
    if (!putZone(writtenZone(event)) || !put(eventText(event)))
        return false;
    ++m_events;
    return true;
}

bool CalendarWriter::commit()
{
    if (!put("END:VCALENDAR\r\n"))
        return false;
    // The last buffered bytes are written here, while the file can still say why it could not
    // (a full disk): commit() closes it first, and closing forgets the reason.
    errno = 0;
    if (!m_file.flush()) {
        m_error = strings::text(QStringLiteral("icalCannotWrite"))
                      .arg(QFileInfo(m_file.fileName()).absoluteFilePath(), strings::writeFailure(m_file, errno));
        // Cancelling keeps the QSaveFile from replacing the target when commit() closes it.
        m_file.cancelWriting();
        return false;
    }
    if (!m_file.commit()) {
        m_error = strings::text(QStringLiteral("icalCannotWrite"))
                      .arg(QFileInfo(m_file.fileName()).absoluteFilePath(), m_file.errorString());
        return false;
    }
    return true;
}

QByteArray CalendarWriter::eventText(const CalendarEvent &event)
{
    // eventText is static and callable without a writer, so libical is set up here as well.
    initialiseLibical();
    icalcomponent *component = encodeEvent(event);
    QByteArray text = serialise(component);
    icalcomponent_free(component);
    if (!event.resources.isEmpty()) {
        // Properties come before the alarm.
        qsizetype at = text.indexOf("BEGIN:VALARM\r\n");
        // With no alarm, the resources go just before END:VEVENT.
        if (at < 0)
            at = text.lastIndexOf("END:VEVENT");
        text.insert(at, resourceLines(event.resources));
    }
    return text;
}

bool CalendarWriter::put(const QByteArray &text)
{
    // Before open() or after commit() the file is closed; an earlier error message is kept rather
    // than replaced.
    if (!m_file.isOpen()) {
        if (m_error.isEmpty())
            m_error = strings::text(QStringLiteral("icalFileNotOpen"));
        return false;
    }
    errno = 0;
    // A short write counts as a failure just as an error does; errno is cleared first so that
    // writeFailure sees only this write's cause.
    if (m_file.write(text) != text.size()) {
        m_error = strings::text(QStringLiteral("icalCannotWrite"))
                      .arg(QFileInfo(m_file.fileName()).absoluteFilePath(), strings::writeFailure(m_file, errno));
        m_file.cancelWriting();
        return false;
    }
    return true;
}

} // namespace quorv::ical
