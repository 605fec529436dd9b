/*
 * Short helpers for building calendar events in tests: at parses ISO text into a QDateTime, and
 * singleEvent makes a captioned event lasting the given minutes, sixty unless told otherwise.
 */
#pragma once

#include "platform/calendar/schedulerevent.h"

#include <QDateTime>

// Calendar events for tests, written the short way.
namespace quorv::test {

inline QDateTime at(const char *isoText)
{
    return QDateTime::fromString(QString::fromLatin1(isoText), Qt::ISODate);
}

inline scheduler::SchedulerEvent singleEvent(const QString &caption, const QDateTime &start, int minutes = 60)
{
    scheduler::SchedulerEvent event;
    event.caption = caption;
    event.start = start;
    event.finish = start.addSecs(60 * minutes);
    return event;
}

} // namespace quorv::test
