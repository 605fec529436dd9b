/*
 * Maps scheduler events to rows of the meeting table and back. columns() gives the column names in
 * the order of the Column enum. values() turns an event into a row in that order, storing "none"
 * values as null. event() and RowReader turn rows back into events, filling defaults for nulls and
 * logging unreadable dates or unknown type and state codes. RowReader resolves the dataset's field
 * indexes once and keeps two field masks: a full one, optionally without the description, and a
 * lean one that only places meetings on the calendar. writeChanges compares the rows of the event
 * before and after a change and sets only the columns that differ.
 */
#include "meetingevent.h"

#include "platform/data/dataset.h"

#include <QLoggingCategory>

namespace quorv::db::meetingevent {

using scheduler::SchedulerEvent;

namespace {

Q_LOGGING_CATEGORY(lcMapping, "quorv.db.meetingevent")

enum Column {
    // Indexes into a row, entry for entry with columns(); ColumnCount is the row length and is
    // asserted against the name list.
    Id,
    Subject,
    Address,
    Description,
    ActualFinish,
    ActualStart,
    EventType,
    Finish,
    GroupId,
    LabelColor,
    Options,
    ParentId,
    RecurrenceIndex,
    RecurrenceInfo,
    ReminderDate,
    ReminderMinutes,
    ReminderResourcesData,
    ResourceId,
    Start,
    State,
    TaskComplete,
    TaskIndex,
    TaskLinks,
    TaskStatus,
    ColumnCount
};

// Empty text is stored as null, so an empty subject and a missing one read back alike.
QVariant text(const QString &value)
{
    return value.isEmpty() ? QVariant() : QVariant(value);
}

QVariant bytes(const QByteArray &value)
{
    return value.isEmpty() ? QVariant() : QVariant(value);
}

QVariant when(const QDateTime &value)
{
    return value.isValid() ? QVariant(value) : QVariant();
}

// Numbers whose zero (or -1) means "none": kept out of the row as null.
QVariant number(qint64 value, qint64 none = 0)
{
    // The value is narrowed to int for storage. Example: recurrenceIndex -1 with none -1 gives
    // null, while 0 gives 0.
    return value == none ? QVariant() : QVariant(int(value));
}

// Reads a date/time column; a text that is no date (a damaged row) is logged and read as none.
QDateTime dateTimeOf(const QVariant &value, const char *column, const QVariant &id)
{
    // Null means no date, and a QDateTime variant is taken as it is. Anything else is logged with
    // at most 40 characters of its text and read as an invalid date.
    if (value.isNull())
        return {};
    if (value.typeId() == QMetaType::QDateTime)
        return value.toDateTime();
    qCWarning(lcMapping).noquote() << "meeting" << id.toString() << "has an unreadable" << column
                                   << value.toString().left(40);
    return {};
}

int intOf(const QVariant &value, int none = 0)
{
    // Null reads as the given default; a value toInt cannot read gives 0.
    return value.isNull() ? none : value.toInt();
}

} // namespace

const QStringList &columns()
{
    // Built once; the order must follow Column, since values(), eventOf and RowReader all index by
    // it.
    static const QStringList names = {
        QStringLiteral("ID"),
        QStringLiteral("MEET_SUBJECT"),
        QStringLiteral("MEET_ADRESS"),
        QStringLiteral("MEET_DESCR"),
        QStringLiteral("ACTUAL_FINISH"),
        QStringLiteral("ACTUAL_START"),
        QStringLiteral("EVENT_TYPE"),
        QStringLiteral("FINISH"),
        QStringLiteral("GROUP_ID"),
        QStringLiteral("LABEL_COLOR"),
        QStringLiteral("OPTIONS"),
        QStringLiteral("PARENT_ID"),
        QStringLiteral("RECURRENCE_INDEX"),
        QStringLiteral("RECURRENCE_INFO"),
        QStringLiteral("REMINDER_DATE"),
        QStringLiteral("REMINDER_MINUTES_BEFORE_START"),
        QStringLiteral("REMINDER_RESOURCES_DATA"),
        QStringLiteral("RESOURCE_ID"),
        QStringLiteral("START"),
        QStringLiteral("STATE"),
        QStringLiteral("TASK_COMPLETE_FIELD"),
        QStringLiteral("TASK_INDEX_FIELD"),
        QStringLiteral("TASK_LINKS_FIELD"),
        QStringLiteral("TASK_STATUS_FIELD"),
    };
    Q_ASSERT(names.size() == ColumnCount);
    return names;
}

QVariantList values(const SchedulerEvent &event)
{
    // Starts with ColumnCount null values; each slot is then filled, mostly through helpers that
    // store "none" as null.
    QVariantList row(ColumnCount);
    // An id of 0 is stored as null.
    row[Id] = number(event.id);
    row[Subject] = text(event.caption);
    row[Address] = text(event.location);
    row[Description] = text(event.message);
    row[ActualFinish] = number(event.actualFinish);
    row[ActualStart] = number(event.actualStart);
    // Event type, label colour, options and state are stored even when zero.
    row[EventType] = int(event.eventType);
    row[Finish] = when(event.finish);
    row[GroupId] = number(event.groupId);
    row[LabelColor] = event.labelColor;
    row[Options] = int(event.options.toInt());
    row[ParentId] = number(event.parentId);
    // A recurrence index of -1 means none.
    row[RecurrenceIndex] = number(event.recurrenceIndex, -1);
    row[RecurrenceInfo] = bytes(event.recurrenceInfo.toUtf8());
    row[ReminderDate] = when(event.reminderDate);
    // The lead time of a reminder that is off is not worth a value.
    row[ReminderMinutes] = event.isReminderOn() ? QVariant(event.reminderMinutesBeforeStart) : QVariant();
    row[ReminderResourcesData] = bytes(event.reminderResourcesData);
    // A null resource id stays null rather than becoming 0.
    row[ResourceId] = event.resourceId.isNull() ? QVariant() : QVariant(event.resourceId.toInt());
    row[Start] = when(event.start);
    row[State] = int(event.state);
    row[TaskComplete] = number(event.taskComplete);
    row[TaskIndex] = number(event.taskIndex);
    row[TaskLinks] = bytes(event.taskLinks);
    row[TaskStatus] = number(event.taskStatus);
    return row;
}

namespace {

// The event of a row whose value for each mapped column `at` gives.
template <typename ValueAt> SchedulerEvent eventOf(const ValueAt &at)
{
    SchedulerEvent event;
    // The id is kept as a variant so the date warnings can name the meeting.
    const QVariant &id = at(Id);
    event.id = id.toLongLong();
    event.caption = at(Subject).toString();
    event.location = at(Address).toString();
    event.message = at(Description).toString();
    event.actualFinish = intOf(at(ActualFinish));
    event.actualStart = intOf(at(ActualStart));
    const int type = intOf(at(EventType));
    // An out-of-range code is logged and leaves the event type SchedulerEvent starts with.
    if (type < SchedulerEvent::Single || type > SchedulerEvent::DeletedOccurrence)
        qCWarning(lcMapping) << "meeting" << event.id << "has the unknown EVENT_TYPE" << type
                             << "and is shown as a single event";
    else
        event.eventType = SchedulerEvent::EventType(type);
    event.finish = dateTimeOf(at(Finish), "FINISH", id);
    event.groupId = intOf(at(GroupId));
    event.labelColor = intOf(at(LabelColor));
    event.options = SchedulerEvent::Options(intOf(at(Options)));
    event.parentId = intOf(at(ParentId));
    event.recurrenceIndex = intOf(at(RecurrenceIndex), -1);
    // values() stores the recurrence text as UTF-8 bytes; it is decoded back here, and null leaves
    // it empty.
    if (!at(RecurrenceInfo).isNull())
        event.recurrenceInfo = QString::fromUtf8(at(RecurrenceInfo).toByteArray());
    event.reminderDate = dateTimeOf(at(ReminderDate), "REMINDER_DATE", id);
    // Null reads as DefaultReminderMinutes, matching values(), which stores null when the reminder
    // is off.
    event.reminderMinutesBeforeStart = intOf(at(ReminderMinutes), SchedulerEvent::DefaultReminderMinutes);
    event.reminderResourcesData = at(ReminderResourcesData).toByteArray();
    if (!at(ResourceId).isNull())
        event.resourceId = at(ResourceId).toInt();
    event.start = dateTimeOf(at(Start), "START", id);
    // A null state reads as busy; an out-of-range one is logged and left at the default.
    const int state = intOf(at(State), SchedulerEvent::Busy);
    if (state < SchedulerEvent::Free || state > SchedulerEvent::OutOfOffice)
        qCWarning(lcMapping) << "meeting" << event.id << "has the unknown STATE" << state << "and is shown as busy";
    else
        event.state = SchedulerEvent::BusyState(state);
    event.taskComplete = intOf(at(TaskComplete));
    event.taskIndex = intOf(at(TaskIndex));
    event.taskLinks = at(TaskLinks).toByteArray();
    event.taskStatus = intOf(at(TaskStatus));
    return event;
}

} // namespace

SchedulerEvent event(const QVariantList &row)
{
    // A row of any other length gives a default event rather than an index past its end.
    if (row.size() != ColumnCount)
        return {};
    return eventOf([&row](int column) -> const QVariant & { return row.at(column); });
}

// Each Column is looked up by name. Missing ones go into m_missing and stay -1 in m_fields, so
// readers get null for them. Unless texts is Texts::Read, the description's field is left out of
// m_wanted.
RowReader::RowReader(const data::Dataset &rows, Texts texts)
    : m_rows(rows), m_wanted(rows.fieldCount()), m_outlineWanted(rows.fieldCount())
{
    const QStringList &names = columns();
    for (int column = 0; column < ColumnCount; ++column) {
        const int field = rows.fieldIndex(names.at(column));
        if (field < 0)
            m_missing << names.at(column);
        m_fields << field;
        const bool longText = column == Description;
        if (field >= 0 && (texts == Texts::Read || !longText))
            m_wanted.setBit(field);
        // The outline mask holds only the fields outline() reads.
        const bool outlined = column == Id || column == Start || column == Finish || column == EventType ||
                              column == ParentId || column == RecurrenceIndex;
        if (field >= 0 && outlined)
            m_outlineWanted.setBit(field);
    }
}

SchedulerEvent RowReader::event(int row) const
{
    return read(row, m_wanted);
}

SchedulerEvent RowReader::outline(int row) const
{
    // Only what places the meeting on the calendar; read for every row at load, so kept lean.
    m_rows.values(row, m_outlineWanted, m_outlineValues);
    const QVariantList &values = m_outlineValues;
    // Returns by value, since a missing field yields a temporary null.
    const auto at = [&](int column) {
        const int field = m_fields.at(column);
        return field >= 0 ? values.at(field) : QVariant();
    };
    SchedulerEvent outline;
    const QVariant id = at(Id);
    outline.id = id.toLongLong();
    const int type = intOf(at(EventType));
    // An unknown type keeps the default here without a warning.
    if (type >= SchedulerEvent::Single && type <= SchedulerEvent::DeletedOccurrence)
        outline.eventType = SchedulerEvent::EventType(type);
    outline.start = dateTimeOf(at(Start), "START", id);
    outline.finish = dateTimeOf(at(Finish), "FINISH", id);
    outline.parentId = intOf(at(ParentId));
    outline.recurrenceIndex = intOf(at(RecurrenceIndex), -1);
    return outline;
}

SchedulerEvent RowReader::read(int row, const QBitArray &wanted) const
{
    // Only fields whose bit is set in wanted are requested from the dataset.
    const QVariantList values = m_rows.values(row, wanted);
    // A static null lets the lambda return a reference for missing fields.
    static const QVariant none;
    return eventOf([&](int column) -> const QVariant & {
        const int field = m_fields.at(column);
        return field >= 0 ? values.at(field) : none;
    });
}

bool writeChanges(data::Dataset &rows, const SchedulerEvent *before, const SchedulerEvent &after, QString *error)
{
    // With no before, old is all null, so every non-null value of after is written.
    const QVariantList old = before ? values(*before) : QVariantList(ColumnCount);
    const QVariantList now = values(after);
    const QStringList &names = columns();
    // Starts after Id, so the key is never written here.
    for (int column = Id + 1; column < ColumnCount; ++column) {
        const QVariant &value = now.at(column);
        const QVariant &was = old.at(column);
        // A column is skipped when both values are null, or both are non-null and equal. A subject
        // changing from null to "Review" differs in nullness and is written.
        if (value.isNull() == was.isNull() && (value.isNull() || value == was))
            continue;
        // The first failure stops the loop; columns already set stay set on the dataset.
        if (!rows.setValue(names.at(column), value)) {
            if (error)
                *error = rows.lastError();
            return false;
        }
    }
    return true;
}

} // namespace quorv::db::meetingevent
