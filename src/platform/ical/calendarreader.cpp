#include "calendarreader.h"

#include "eventdecoder.h"
#include "icaltime.h"

#include <QFileInfo>

namespace quorv::ical {

namespace {

// "BEGIN:VEVENT" → "VEVENT" when the line is a BEGIN (or END) line, else empty.
QByteArray componentName(const QByteArray &line, const char *keyword)
{
    const qsizetype length = qsizetype(qstrlen(keyword));
    if (line.size() <= length || qstrnicmp(line.constData(), keyword, length) != 0)
        return {};
    return line.mid(length).trimmed().toUpper();
}

struct ComponentDeleter
{
    void operator()(icalcomponent *component) const { icalcomponent_free(component); }
};
using ComponentPointer = std::unique_ptr<icalcomponent, ComponentDeleter>;

} // namespace

CalendarReader::CalendarReader()
{
    initialiseLibical();
}

CalendarReader::~CalendarReader() = default;

bool CalendarReader::open(const QString &path)
{
    m_error.clear();
    m_where = Where::BeforeCalendar;
    m_file.setFileName(path);
    if (QFileInfo(path).isDir() || !m_file.open(QIODevice::ReadOnly)) {
        m_error = QStringLiteral("Cannot read %1: %2")
                      .arg(QFileInfo(path).absoluteFilePath(),
                           QFileInfo(path).isDir() ? QStringLiteral("it is a folder") : m_file.errorString());
        return false;
    }
    // Judged by its first bytes, a file that is no calendar at all is refused before it is read.
    QByteArray head = m_file.peek(4096);
    if (head.startsWith("\xEF\xBB\xBF"))
        head.remove(0, 3);
    head = head.trimmed();
    if (head.size() < 15 || qstrnicmp(head.constData(), "BEGIN:VCALENDAR", 15) != 0)
        return fail(0, QStringLiteral("%1 is not an iCalendar file (it does not begin with BEGIN:VCALENDAR)")
                           .arg(QFileInfo(path).absoluteFilePath()));
    m_lines = std::make_unique<ContentLineReader>(m_file, m_limitBytes);
    return true;
}

bool CalendarReader::fail(int line, const QString &message)
{
    m_error = line > 0 ? QStringLiteral("line %1: %2").arg(line).arg(message) : message;
    return false;
}

bool CalendarReader::collectComponent(const QByteArray &beginLine, QByteArray *text, int *beginLineNumber)
{
    *beginLineNumber = m_lines->lineNumber();
    const QByteArray name = componentName(beginLine, "BEGIN:");
    *text = beginLine + "\r\n";
    int depth = 1;
    QByteArray line;
    while (m_lines->next(&line)) {
        if (!componentName(line, "BEGIN:").isEmpty())
            ++depth;
        else if (!componentName(line, "END:").isEmpty())
            --depth;
        text->append(line);
        text->append("\r\n");
        if (text->size() > m_limitBytes)
            return fail(*beginLineNumber, QStringLiteral("the %1 that begins here is larger than %2")
                                              .arg(QString::fromLatin1(name), sizeText(m_limitBytes)));
        if (depth == 0) {
            if (componentName(line, "END:") != name)
                return fail(m_lines->lineNumber(), QStringLiteral("%1 closes the %2 that begins on line %3")
                                                       .arg(QString::fromUtf8(line.left(40)), QString::fromLatin1(name))
                                                       .arg(*beginLineNumber));
            return true;
        }
    }
    if (!m_lines->error().isEmpty())
        return fail(0, m_lines->error());
    return fail(*beginLineNumber, QStringLiteral("the %1 that begins here never ends; the file seems cut off")
                                      .arg(QString::fromLatin1(name)));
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
                fail(lineNumber, m_where == Where::BeforeCalendar
                                     ? QStringLiteral("this is not an iCalendar file (it does not begin with BEGIN:VCALENDAR)")
                                     : QStringLiteral("text after the end of the calendar"));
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
        if (component.isEmpty())
            continue; // a property of the calendar itself
        QByteArray text;
        int begins = 0;
        if (!collectComponent(line, &text, &begins))
            return std::nullopt;
        if (component == "VTIMEZONE") {
            if (icalcomponent *zone = icalparser_parse_string(text.constData()))
                m_zones.addDefinition(zone);
            continue;
        }
        if (component != "VEVENT")
            continue; // to-dos, journal entries and the like are not events
        QString why;
        if (!checkRecurrenceCounts(text, &why)) {
            fail(begins, why);
            return std::nullopt;
        }
        ComponentPointer vevent(icalparser_parse_string(text.constData()));
        if (!vevent || icalcomponent_isa(vevent.get()) != ICAL_VEVENT_COMPONENT) {
            fail(begins, QStringLiteral("the event cannot be read"));
            return std::nullopt;
        }
        CalendarEvent event;
        if (!decodeEvent(vevent.get(), m_zones, &event, &why)) {
            fail(begins, why);
            return std::nullopt;
        }
        event.line = begins;
        return event;
    }
    if (!m_lines->error().isEmpty())
        fail(0, m_lines->error());
    else if (m_where == Where::BeforeCalendar)
        fail(0, QStringLiteral("this is not an iCalendar file (it holds no BEGIN:VCALENDAR)"));
    else if (m_where == Where::InCalendar)
        fail(m_lines->lineNumber(), QStringLiteral("the file ends before END:VCALENDAR; it seems cut off"));
    return std::nullopt;
}

} // namespace quorv::ical
