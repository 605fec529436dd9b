#pragma once

#include "calendarevent.h"

#include <QSaveFile>
#include <QSet>
#include <QString>

namespace quorv::ical {

// Writes an iCalendar file event by event: VCALENDAR with VERSION and PRODID, the VTIMEZONE of the
// local zone under its plain IANA name, then one VEVENT per event (a series kept in another zone
// preceded by that zone's VTIMEZONE, once). Nothing appears at the path
// until commit() succeeds; a writer dropped before that leaves any existing file as it was.
class CalendarWriter
{
public:
    explicit CalendarWriter(const QString &productId);

    bool open(const QString &path);
    bool write(const CalendarEvent &event);
    bool commit();

    int eventCount() const { return m_events; }
    QString errorString() const { return m_error; }

    // The VEVENT text of one event, as write() puts it into the file.
    static QByteArray eventText(const CalendarEvent &event);

private:
    bool put(const QByteArray &text);
    bool putZone(const QByteArray &zone);

    QString m_productId;
    QSaveFile m_file;
    QString m_error;
    int m_events = 0;
    QSet<QByteArray> m_zonesWritten;
};

} // namespace quorv::ical
