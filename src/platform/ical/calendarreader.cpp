/*
 * Reads an iCalendar file one event at a time. open() checks that the file's first bytes begin a
 * VCALENDAR and then sets up a ContentLineReader. Each next() walks the content lines and uses
 * m_where to track whether it is before, inside or after the calendar. Inside the calendar, a
 * VEVENT's lines are fed to one libical parser as they arrive and the result is decoded into a
 * CalendarEvent. Other components are gathered as text, and any VTIMEZONE among them goes into the
 * zone table that later events use. The first failure sets m_error, after which next() returns
 * nothing.
 */
#include "calendarreader.h"

#include "eventdecoder.h"
#include "icaltime.h"

#include "platform/strings/stringsstore.h"

#include <QFileInfo>

namespace quorv::ical {

namespace {

// "BEGIN:VEVENT" → "VEVENT" when the line is a BEGIN (or END) line, else empty.
QByteArray componentName(const QByteArray &line, const char *keyword)
{
    // At least one character must follow the keyword, which is compared without case; the rest is
    // trimmed and upper-cased, so "begin: vevent " gives "VEVENT".
    const qsizetype length = qsizetype(qstrlen(keyword));
    if (line.size() <= length || qstrnicmp(line.constData(), keyword, length) != 0)
        return {};
    return line.mid(length).trimmed().toUpper();
}

struct ComponentDeleter
{
    // Lets a unique_ptr free a parsed event with libical's own free when it goes out of scope in
    // next().
    void operator()(icalcomponent *component) const { icalcomponent_free(component); }
};
using ComponentPointer = std::unique_ptr<icalcomponent, ComponentDeleter>;

} // namespace

CalendarReader::CalendarReader()
{
    initialiseLibical();
}

CalendarReader::~CalendarReader()
{
    if (m_parser)
        icalparser_free(m_parser); // frees what an unfinished event left open
}

bool CalendarReader::open(const QString &path)
{
    m_error.clear();
    m_where = Where::BeforeCalendar;
    m_file.setFileName(path);
    // A folder gets its own message in place of the device's error string.
    if (QFileInfo(path).isDir() || !m_file.open(QIODevice::ReadOnly)) {
        m_error =
            strings::text(QStringLiteral("icalCannotRead"))
                .arg(QFileInfo(path).absoluteFilePath(),
                     QFileInfo(path).isDir() ? strings::text(QStringLiteral("icalIsFolder")) : m_file.errorString());
        return false;
    }
    // Judged by its first bytes, a file that is no calendar at all is refused before it is read.
    QByteArray head = m_file.peek(4096);
    // A UTF-8 byte order mark and surrounding blanks are skipped only for this check; peek leaves
    // the bytes in the file for the line reader.
    if (head.startsWith("\xEF\xBB\xBF"))
        head.remove(0, 3);
    head = head.trimmed();
    // 15 is the length of "BEGIN:VCALENDAR", compared without case.
    if (head.size() < 15 || qstrnicmp(head.constData(), "BEGIN:VCALENDAR", 15) != 0)
        return fail(0, strings::text(QStringLiteral("icalFileNotCalendar")).arg(QFileInfo(path).absoluteFilePath()));
    // The same limit later bounds each content line, each collected component and each event.
    m_lines = std::make_unique<ContentLineReader>(m_file, m_limitBytes);
    return true;
}

bool CalendarReader::fail(int line, const QString &message)
{
    m_error = line > 0 ? strings::text(QStringLiteral("icalAtLine")).arg(line).arg(message) : message;
    return false;
}

void CalendarReader::note(int line, const QString &message)
{
    m_notices << strings::text(QStringLiteral("icalAtLine")).arg(line).arg(message);
}

bool CalendarReader::collectComponent(const QByteArray &beginLine, QByteArray *text, int *beginLineNumber)
{
    *beginLineNumber = m_lines->lineNumber();
    // depth counts BEGIN and END lines of any name, so a nested component of the same kind does
    // not end the outer one early.
    const QByteArray name = componentName(beginLine, "BEGIN:");
    *text = beginLine + "\r\n";
    int depth = 1;
    QByteArray line;
    while (m_lines->next(&line)) {
        if (!componentName(line, "BEGIN:").isEmpty())
            ++depth;
        else if (!componentName(line, "END:").isEmpty())
            --depth;
        if (depth > maxNesting)
            return fail(m_lines->lineNumber(), strings::text(QStringLiteral("icalNestedTooDeep")).arg(maxNesting));
        text->append(line);
        text->append("\r\n");
        // The limit is checked against the gathered text, not against single lines.
        if (text->size() > m_limitBytes)
            return fail(*beginLineNumber, strings::text(QStringLiteral("icalComponentTooLarge"))
                                              .arg(QString::fromLatin1(name), sizeText(m_limitBytes)));
        if (depth == 0) {
            // When depth comes back to 0, the closing END must name the opening component;
            // BEGIN:VTODO closed by END:VEVENT is an error that names both lines.
            if (componentName(line, "END:") != name)
                return fail(m_lines->lineNumber(), strings::text(QStringLiteral("icalComponentClosedBy"))
                                                       .arg(QString::fromUtf8(line.left(40)), QString::fromLatin1(name))
                                                       .arg(*beginLineNumber));
            return true;
        }
    }
    // Running out of lines is either the line reader's own error, passed on as it is, or a
    // component that never ends.
    if (!m_lines->error().isEmpty())
        return fail(0, m_lines->error());
    return fail(*beginLineNumber,
                strings::text(QStringLiteral("icalComponentNeverEnds")).arg(QString::fromLatin1(name)));
}

namespace {

// BEGIN: and END: lines, told apart without building strings for every other line.
bool startsWithKeyword(const QByteArray &line, const char *keyword, qsizetype length)
{
    return line.size() > length && qstrnicmp(line.constData(), keyword, length) == 0;
}

} // namespace

icalcomponent *CalendarReader::parseEvent(QByteArray &beginLine, int *beginLineNumber)
{
    *beginLineNumber = m_lines->lineNumber();
    // The parser is made on first use and kept for later events; only refuse() and the destructor
    // free it.
    if (!m_parser)
        m_parser = icalparser_new();
    auto refuse = [this](int line, const QString &why) -> icalcomponent * {
        // A parser left in the middle of a component is not reused.
        icalparser_free(m_parser);
        m_parser = nullptr;
        fail(line, why);
        return nullptr;
    };
    icalparser_add_line(m_parser, beginLine.data());
    // Two bytes per later line stand for the line end, so the count matches what a joined text
    // would take.
    qint64 size = beginLine.size();
    int depth = 1;
    QByteArray line;
    while (m_lines->next(&line)) {
        size += line.size() + 2;
        if (size > m_limitBytes)
            return refuse(*beginLineNumber,
                          strings::text(QStringLiteral("icalEventTooLarge")).arg(sizeText(m_limitBytes)));
        if (startsWithKeyword(line, "BEGIN:", 6))
            ++depth;
        else if (startsWithKeyword(line, "END:", 4))
            --depth;
        // libical's parser and the code that frees a component call themselves once per level.
        if (depth > maxNesting)
            return refuse(m_lines->lineNumber(), strings::text(QStringLiteral("icalNestedTooDeep")).arg(maxNesting));
        QString why;
        // The RRULE numbers are checked before libical sees the line, because libical would wrap
        // an out-of-range COUNT or INTERVAL.
        if (!checkRecurrenceLine(line, &why))
            return refuse(*beginLineNumber, why);
        icalcomponent *done = icalparser_add_line(m_parser, line.data());
        if (depth > 0) {
            // libical counts a damaged BEGIN or END line differently and may hand over a
            // component before the event's END line: it is not the event, and is freed.
            if (done)
                icalcomponent_free(done);
            continue;
        }
        // Depth reached 0 on a line that does not close the VEVENT, for example an END:VTODO with
        // no matching BEGIN:VTODO.
        if (componentName(line, "END:") != "VEVENT") {
            if (done)
                icalcomponent_free(done);
            return refuse(m_lines->lineNumber(), strings::text(QStringLiteral("icalEventClosedBy"))
                                                     .arg(QString::fromUtf8(line.left(40)))
                                                     .arg(*beginLineNumber));
        }
        if (!done || icalcomponent_isa(done) != ICAL_VEVENT_COMPONENT) {
            if (done)
                icalcomponent_free(done);
            return refuse(*beginLineNumber, strings::text(QStringLiteral("icalEventUnreadable")));
        }
        // The caller owns the returned component; the parser stays ready for the next event.
        return done;
    }
    if (!m_lines->error().isEmpty())
        return refuse(0, m_lines->error());
    return refuse(*beginLineNumber, strings::text(QStringLiteral("icalEventNeverEnds")));
}

std::optional<CalendarEvent> CalendarReader::next()
{
    if (!m_lines || hasError())
        return std::nullopt;
    QByteArray line;
    while (m_lines->next(&line)) {
        const int lineNumber = m_lines->lineNumber();
        if (m_where != Where::InCalendar) {
            if (lineNumber == 1 && line.startsWith("\xEF\xBB\xBF"))
                line.remove(0, 3);
            if (line.trimmed().isEmpty())
                continue;
            if (componentName(line, "BEGIN:") != "VCALENDAR") {
                fail(lineNumber, m_where == Where::BeforeCalendar ? strings::text(QStringLiteral("icalNotCalendar"))
                                                                  : strings::text(QStringLiteral("icalTextAfterEnd")));
                return std::nullopt;
            }
            m_where = Where::InCalendar;
            continue;
        }
        if (componentName(line, "END:") == "VCALENDAR") {
            m_where = Where::AfterCalendar;
            continue;
        }
        const QByteArray component = componentName(line, "BEGIN:");
        if (component.isEmpty()) {
            // A property of the calendar itself; an END line other than END:VCALENDAR is remembered
            // in case the file ends with it.
            if (startsWithKeyword(line, "END:", 4)) {
                m_damagedEndLine = lineNumber;
                m_damagedEnd = line.left(40);
            } else {
                m_damagedEndLine = 0;
            }
            continue;
        }
        // Any BEGIN after a stray END shows that END was not the calendar's last line, so it is
        // forgotten.
        m_damagedEndLine = 0;
        int begins = 0;
        if (component != "VEVENT") {
            QByteArray text;
            if (!collectComponent(line, &text, &begins))
                return std::nullopt;
            if (component == "VTIMEZONE") {
                // A VTIMEZONE that libical cannot parse is passed over; one the table refuses
                // gives a notice naming it.
                if (icalcomponent *zone = icalparser_parse_string(text.constData())) {
                    const QByteArray refused = m_zones.addDefinition(zone);
                    if (!refused.isEmpty())
                        note(begins, strings::text(QStringLiteral("icalZoneRefused")).arg(QString::fromUtf8(refused.left(80))));
                }
            }
            continue; // to-dos, journal entries and the like are not events
        }
        // The event is freed when this scope ends, whether decoding succeeds or fails.
        ComponentPointer vevent(parseEvent(line, &begins));
        if (!vevent)
            return std::nullopt;
        QString why;
        CalendarEvent event;
        if (!decodeEvent(vevent.get(), m_zones, &event, &why)) {
            fail(begins, why);
            return std::nullopt;
        }
        // The event records the line of its BEGIN:VEVENT, the same line its notices and errors
        // name.
        event.line = begins;
        const QList<QByteArray> unknownZones = m_zones.unknownZones();
        // The table's list of unknown zones only grows, so only the entries added since the last
        // event are noted, each against the event that first met it.
        for (qsizetype zone = m_unknownZonesNoted; zone < unknownZones.size(); ++zone)
            note(begins, strings::text(QStringLiteral("icalZoneUnknown")).arg(QString::fromUtf8(unknownZones.at(zone).left(80))));
        m_unknownZonesNoted = unknownZones.size();
        for (const QString &what : std::as_const(event.notes))
            note(begins, what);
        return event;
    }
    // No more lines: a line reader error wins, then a file with no calendar, then a damaged last
    // END, then a calendar left open.
    if (!m_lines->error().isEmpty())
        fail(0, m_lines->error());
    else if (m_where == Where::BeforeCalendar)
        fail(0, strings::text(QStringLiteral("icalNoCalendar")));
    else if (m_where == Where::InCalendar && m_damagedEndLine > 0) {
        // The last line is a damaged END:VCALENDAR after complete events: other readers read
        // those events, and so does this one, saying which line it passed over.
        note(m_damagedEndLine, strings::text(QStringLiteral("icalDamagedEndIgnored")).arg(QString::fromUtf8(m_damagedEnd)));
        // Set so that a further call ends quietly instead of giving the notice again.
        m_where = Where::AfterCalendar;
    } else if (m_where == Where::InCalendar)
        fail(m_lines->lineNumber(), strings::text(QStringLiteral("icalCutOff")));
    return std::nullopt;
}

} // namespace quorv::ical
