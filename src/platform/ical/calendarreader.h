#pragma once

#include "calendarevent.h"
#include "contentlinereader.h"
#include "zonetable.h"

#include <QFile>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace quorv::ical {

// Reads the VEVENTs of an iCalendar file one at a time, so a file of any size is read in little
// memory. The time zones the file defines are taken as they come. A file that is not iCalendar,
// that is cut off, or that holds an event that cannot be read stops the reading with a message
// naming the line.
class CalendarReader
{
public:
    // The largest content line or event text that is read; anything larger is refused.
    static constexpr qint64 defaultLimitBytes = 16 * 1024 * 1024;
    // The deepest nesting of components read (VCALENDAR > VEVENT > VALARM is 3 deep from the event).
    static constexpr int maxNesting = 16;

    CalendarReader();
    ~CalendarReader();
    CalendarReader(const CalendarReader &) = delete;
    CalendarReader &operator=(const CalendarReader &) = delete;

    bool open(const QString &path);
    void setLimitBytes(qint64 bytes) { m_limitBytes = bytes; }

    // The next event; nullopt at the end of the file or on an error (then errorString() is set).
    std::optional<CalendarEvent> next();
    bool hasError() const { return !m_error.isEmpty(); }
    QString errorString() const { return m_error; }

    // What the events read so far carried that could not be kept, each with its line: a second
    // alarm, an alarm after the start, a time zone known neither to the file nor to the system
    // (named once; its times are read as floating).
    QStringList notices() const { return m_notices; }

    qint64 size() const { return m_file.size(); }
    qint64 bytesRead() const { return m_lines ? m_lines->bytesRead() : 0; }

private:
    enum class Where { BeforeCalendar, InCalendar, AfterCalendar };

    bool fail(int line, const QString &message);
    void note(int line, const QString &message);
    // Collects the lines of a component from its BEGIN line to the matching END line.
    bool collectComponent(const QByteArray &beginLine, QByteArray *text, int *beginLineNumber);
    // Hands the lines of a VEVENT to libical's parser as they are read, without joining them to a
    // text first; nullptr (with the error set) when the event is cut off or refused.
    icalcomponent *parseEvent(QByteArray &beginLine, int *beginLineNumber);

    QFile m_file;
    std::unique_ptr<ContentLineReader> m_lines;
    ZoneTable m_zones;
    Where m_where = Where::BeforeCalendar;
    qint64 m_limitBytes = defaultLimitBytes;
    QString m_error;
    QStringList m_notices;
    qsizetype m_unknownZonesNoted = 0;
    int m_damagedEndLine = 0; // the calendar's last line so far, when it is an END other than END:VCALENDAR
    QByteArray m_damagedEnd;
    icalparser *m_parser = nullptr;
};

} // namespace quorv::ical
