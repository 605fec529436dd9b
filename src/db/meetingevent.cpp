#include "meetingevent.h"

#include "platform/data/dataset.h"

#include <QLoggingCategory>

namespace quorv::db::meetingevent {

using scheduler::SchedulerEvent;

namespace {

Q_LOGGING_CATEGORY(lcMapping, "quorv.db.meetingevent")

enum Column {
    Id,
    Subject,
    Address,
    Description,
    Minutes,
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
    return value == none ? QVariant() : QVariant(int(value));
}

// Reads a date/time column; a text that is no date (a damaged row) is logged and read as none.
QDateTime dateTimeOf(const QVariant &value, const char *column, const QVariant &id)
{
    if (value.isNull())
        return {};
    if (value.typeId() == QMetaType::QDateTime)
        return value.toDateTime();
    qCWarning(lcMapping).noquote() << "meeting" << id.toString() << "has an unreadable" << column << value.toString().left(40);
    return {};
}

int intOf(const QVariant &value, int none = 0)
{
    return value.isNull() ? none : value.toInt();
}

} // namespace

const QStringList &columns()
{
    static const QStringList names = {
        QStringLiteral("ID"),
        QStringLiteral("MEET_SUBJECT"),
        QStringLiteral("MEET_ADRESS"),
        QStringLiteral("MEET_DESCR"),
        QStringLiteral("MEET_MOM"),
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
    QVariantList row(ColumnCount);
    row[Id] = number(event.id);
    row[Subject] = text(event.caption);
    row[Address] = text(event.location);
    row[Description] = text(event.message);
    row[Minutes] = text(event.customFields.value(minutesField).toString());
    row[ActualFinish] = number(event.actualFinish);
    row[ActualStart] = number(event.actualStart);
    row[EventType] = int(event.eventType);
    row[Finish] = when(event.finish);
    row[GroupId] = number(event.groupId);
    row[LabelColor] = event.labelColor;
    row[Options] = int(event.options.toInt());
    row[ParentId] = number(event.parentId);
    row[RecurrenceIndex] = number(event.recurrenceIndex, -1);
    row[RecurrenceInfo] = bytes(event.recurrenceInfo.toUtf8());
    row[ReminderDate] = when(event.reminderDate);
    // The lead time of a reminder that is off is not worth a value.
    row[ReminderMinutes] = event.isReminderOn() ? QVariant(event.reminderMinutesBeforeStart) : QVariant();
    row[ReminderResourcesData] = bytes(event.reminderResourcesData);
    row[ResourceId] = event.resourceId.isNull() ? QVariant() : QVariant(event.resourceId.toInt());
    row[Start] = when(event.start);
    row[State] = int(event.state);
    row[TaskComplete] = number(event.taskComplete);
    row[TaskIndex] = number(event.taskIndex);
    row[TaskLinks] = bytes(event.taskLinks);
    row[TaskStatus] = number(event.taskStatus);
    return row;
}

SchedulerEvent event(const QVariantList &row)
{
    SchedulerEvent event;
    if (row.size() != ColumnCount)
        return event;
    const QVariant &id = row.at(Id);
    event.id = id.toLongLong();
    event.caption = row.at(Subject).toString();
    event.location = row.at(Address).toString();
    event.message = row.at(Description).toString();
    if (!row.at(Minutes).isNull())
        event.customFields.insert(minutesField, row.at(Minutes).toString());
    event.actualFinish = intOf(row.at(ActualFinish));
    event.actualStart = intOf(row.at(ActualStart));
    const int type = intOf(row.at(EventType));
    if (type < SchedulerEvent::Single || type > SchedulerEvent::DeletedOccurrence)
        qCWarning(lcMapping) << "meeting" << event.id << "has the unknown EVENT_TYPE" << type << "and is shown as a single event";
    else
        event.eventType = SchedulerEvent::EventType(type);
    event.finish = dateTimeOf(row.at(Finish), "FINISH", id);
    event.groupId = intOf(row.at(GroupId));
    event.labelColor = intOf(row.at(LabelColor));
    event.options = SchedulerEvent::Options(intOf(row.at(Options)));
    event.parentId = intOf(row.at(ParentId));
    event.recurrenceIndex = intOf(row.at(RecurrenceIndex), -1);
    event.recurrenceInfo = QString::fromUtf8(row.at(RecurrenceInfo).toByteArray());
    event.reminderDate = dateTimeOf(row.at(ReminderDate), "REMINDER_DATE", id);
    event.reminderMinutesBeforeStart = intOf(row.at(ReminderMinutes), SchedulerEvent::DefaultReminderMinutes);
    event.reminderResourcesData = row.at(ReminderResourcesData).toByteArray();
    if (!row.at(ResourceId).isNull())
        event.resourceId = row.at(ResourceId).toInt();
    event.start = dateTimeOf(row.at(Start), "START", id);
    const int state = intOf(row.at(State), SchedulerEvent::Busy);
    if (state < SchedulerEvent::Free || state > SchedulerEvent::OutOfOffice)
        qCWarning(lcMapping) << "meeting" << event.id << "has the unknown STATE" << state << "and is shown as busy";
    else
        event.state = SchedulerEvent::BusyState(state);
    event.taskComplete = intOf(row.at(TaskComplete));
    event.taskIndex = intOf(row.at(TaskIndex));
    event.taskLinks = row.at(TaskLinks).toByteArray();
    event.taskStatus = intOf(row.at(TaskStatus));
    return event;
}

RowReader::RowReader(const data::Dataset &rows, Texts texts) : m_rows(rows), m_wanted(rows.fieldCount())
{
    const QStringList &names = columns();
    for (int column = 0; column < ColumnCount; ++column) {
        const int field = rows.fieldIndex(names.at(column));
        if (field < 0)
            m_missing << names.at(column);
        m_fields << field;
        const bool longText = column == Description || column == Minutes;
        if (field >= 0 && (texts == Texts::Read || !longText))
            m_wanted.setBit(field);
    }
}

SchedulerEvent RowReader::event(int row) const
{
    const QVariantList read = m_rows.values(row, m_wanted);
    QVariantList values(ColumnCount);
    for (int column = 0; column < ColumnCount; ++column) {
        const int field = m_fields.at(column);
        if (field >= 0)
            values[column] = read.at(field);
    }
    return meetingevent::event(values);
}

bool writeChanges(data::Dataset &rows, const SchedulerEvent *before, const SchedulerEvent &after, QString *error)
{
    const QVariantList old = before ? values(*before) : QVariantList(ColumnCount);
    const QVariantList now = values(after);
    const QStringList &names = columns();
    for (int column = Id + 1; column < ColumnCount; ++column) {
        const QVariant &value = now.at(column);
        const QVariant &was = old.at(column);
        if (value.isNull() == was.isNull() && (value.isNull() || value == was))
            continue;
        if (!rows.setValue(names.at(column), value)) {
            if (error)
                *error = rows.lastError();
            return false;
        }
    }
    return true;
}

} // namespace quorv::db::meetingevent
