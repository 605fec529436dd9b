#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QFlags>
#include <QString>
#include <QVariant>
#include <QVariantMap>

namespace quorv::scheduler {

// One event of the calendar as the storage keeps it: a single event, a recurring series (its
// pattern) or an exception of a series. A plain value; the storage gives it its id.
struct SchedulerEvent
{
    // int-based: a row another program stored may hold any number, which must stay a valid value.
    enum EventType : int { Single = 0, Pattern = 1, Occurrence = 2, ChangedOccurrence = 3, DeletedOccurrence = 4 };
    enum Option { NoOptions = 0, AllDay = 1, ReminderOn = 2 };
    Q_DECLARE_FLAGS(Options, Option)
    enum BusyState : int { Free = 0, Tentative = 1, Busy = 2, OutOfOffice = 3 };

    static constexpr int DefaultReminderMinutes = 10;

    qint64 id = 0; // 0 until stored
    QString caption;
    QString location;
    QString message;
    QDateTime start; // local wall-clock time
    QDateTime finish;
    QVariant resourceId; // null: no resource
    EventType eventType = Single;
    Options options;
    BusyState state = Busy;
    int labelColor = 0;  // index of the event label, 0 = none
    qint64 parentId = 0; // the series of a changed or deleted occurrence
    qint64 groupId = 0;
    int recurrenceIndex = -1; // which occurrence of its series an exception replaces
    QString recurrenceInfo;   // RRULE line plus EXDATE lines (a series only)
    QDateTime reminderDate;
    int reminderMinutesBeforeStart = DefaultReminderMinutes;
    QByteArray reminderResourcesData;
    // Figures another calendar program may have stored; kept as they are, not used here.
    int actualStart = 0;
    int actualFinish = 0;
    int taskComplete = 0;
    int taskIndex = 0;
    QByteArray taskLinks;
    int taskStatus = 0;
    QVariantMap customFields; // e.g. "MEET_MOM"

    bool isAllDay() const { return options.testFlag(AllDay); }
    bool isReminderOn() const { return options.testFlag(ReminderOn); }
    bool isPattern() const { return eventType == Pattern; }
    bool isException() const { return eventType == ChangedOccurrence || eventType == DeletedOccurrence; }
    // The span the calendar draws: a finish before the start (or none) counts as the start itself.
    QDateTime shownFinish() const;
    qint64 shownDurationSecs() const;

    bool operator==(const SchedulerEvent &other) const = default;
};

} // namespace quorv::scheduler

Q_DECLARE_OPERATORS_FOR_FLAGS(quorv::scheduler::SchedulerEvent::Options)
