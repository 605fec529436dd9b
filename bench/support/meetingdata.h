#pragma once

#include <QString>

namespace quorv::bench {

// The size of the generated meeting database: ten years of a busy office.
struct MeetingDataSize
{
    static constexpr int meetings = 50000;
    static constexpr int participantsPerMeeting = 5;
    static constexpr int assignmentsPerMeeting = 2;
    static constexpr int resources = 20;
};

// The generated database of 50,000 meetings with their participants, assignments, attachments and
// rooms. It is built once into the build folder (bench-data/) and reused while it is complete;
// the same seed gives the same file. Exits the process with a message when it cannot be built.
QString meetingDatabase();

// A fresh copy of the generated database for a benchmark that writes, so the cached file stays as
// it was generated. name tells the copies of different benchmarks apart.
QString writableMeetingDatabase(const QString &name);

// The bytes an SQLite database occupies: the file and its write-ahead log, if any.
qint64 databaseBytes(const QString &path);

} // namespace quorv::bench
