// A calendar file as import-ics and the import dialog read it: every event through the reader and
// its decoder, to the end of the file or the first error, with the notices of what was not kept.
#include "fuzzinput.h"

#include "platform/ical/calendarreader.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString path = quorv::fuzz::inputFile(data, size, QStringLiteral("input.ics"));
    quorv::ical::CalendarReader reader;
    if (!reader.open(path))
        return 0;
    qsizetype text = 0;
    while (const std::optional<quorv::ical::CalendarEvent> event = reader.next())
        text += event->summary.size() + event->recurrenceRule.size() + event->notes.size();
    (void)reader.errorString();
    (void)reader.notices();
    (void)reader.bytesRead();
    return text < 0;
}
