#include "meetingstorage.h"

#include "platform/data/connection.h"
#include "platform/data/dataset.h"
#include "platform/data/storedcolour.h"
#include "platform/strings/stringsstore.h"

#include <QColor>
#include <QLoggingCategory>

#include <algorithm>

namespace quorv::db {

using scheduler::SchedulerEvent;
using scheduler::SchedulerResource;

namespace {

Q_LOGGING_CATEGORY(lcStorage, "quorv.db.storage")

} // namespace

MeetingStorage::MeetingStorage(data::Connection &connection, data::Dataset *meetings, data::Dataset *resources,
                               QObject *parent)
    : EventStorage(parent), m_connection(connection), m_meetings(meetings), m_resources(resources)
{
    using data::Dataset;
    connect(meetings, &Dataset::rowsReset, this, &MeetingStorage::loadEvents);
    connect(meetings, &Dataset::rowValuesChanged, this, &MeetingStorage::followRow);
    connect(meetings, &Dataset::rowAppended, this, &MeetingStorage::followRow);
    connect(meetings, &Dataset::afterEdit, this, &MeetingStorage::readBeforeEditing);
    connect(meetings, &Dataset::rowAboutToBeRemoved, this, [this](int row) {
        m_removing = m_writing || isPendingRow(row) ? 0 : m_meetings->keyValue(row).toLongLong();
    });
    connect(meetings, &Dataset::rowRemoved, this, [this] {
        if (m_removing != 0)
            followDeleted(std::exchange(m_removing, 0));
    });
    if (resources) {
        connect(resources, &Dataset::rowsReset, this, &MeetingStorage::loadResources);
        connect(resources, &Dataset::rowRemoved, this, &MeetingStorage::loadResources);
        connect(resources, &Dataset::afterPost, this, &MeetingStorage::loadResources);
        // A room a teammate added, renamed or deleted, once the server told of it.
        connect(resources, &Dataset::rowRefreshed, this, &MeetingStorage::loadResources);
        loadResources();
    }
    loadEvents();
}

bool MeetingStorage::isPendingRow(int row) const
{
    return row == m_meetings->currentRow() && m_meetings->hasPendingRow();
}

int MeetingStorage::rowOf(qint64 id) const
{
    return id > 0 && m_meetings ? m_meetings->rowOfKey(id) : -1;
}

void MeetingStorage::loadEvents()
{
    if (m_writing)
        return;
    if (!m_meetings || !m_meetings->isOpen()) {
        m_reader.reset();
        m_wholeReader.reset();
        replaceAll({});
        return;
    }
    m_reader.emplace(*m_meetings, meetingevent::RowReader::Texts::LeftOut);
    m_wholeReader.emplace(*m_meetings);
    if (!m_reader->isValid()) {
        qCWarning(lcStorage) << "the meetings query lacks the columns" << m_reader->missingColumns();
        m_reader.reset();
        m_wholeReader.reset();
        replaceAll({});
        return;
    }
    // The calendar places each meeting by its outline and reads the rest of a row when a view
    // first shows it: a row changes only through the query, whose changes are followed, and a row
    // is read before anyone types into it (see readBeforeEditing).
    QList<SchedulerEvent> outlines;
    const int rows = m_meetings->recordCount();
    outlines.reserve(rows);
    for (int row = 0; row < rows; ++row) {
        if (!isPendingRow(row))
            outlines.append(m_reader->outline(row));
    }
    replaceAllOutlines(std::move(outlines), [this](qint64 id) {
        const int row = rowOf(id);
        return row >= 0 && m_reader ? m_reader->event(row) : SchedulerEvent();
    });
}

void MeetingStorage::readBeforeEditing()
{
    // What is typed into a row is not the calendar's until it is posted.
    index().find(focusedId());
}

void MeetingStorage::followRow(int row)
{
    if (m_writing || !m_reader || isPendingRow(row))
        return;
    const SchedulerEvent stored = m_reader->event(row);
    if (stored.id > 0)
        followStored(stored);
}

void MeetingStorage::loadResources()
{
    QList<SchedulerResource> resources;
    if (m_resources && m_resources->isOpen()) {
        const int id = m_resources->fieldIndex(QStringLiteral("RESOURCE_ID"));
        const int name = m_resources->fieldIndex(QStringLiteral("RESOURCE_NAME"));
        const int color = m_resources->fieldIndex(QStringLiteral("RESOURCE_COLOR"));
        const int glyph = m_resources->fieldIndex(QStringLiteral("RESOURCE_IMAGE_INDEX"));
        for (int row = 0, rows = m_resources->recordCount(); row < rows; ++row) {
            const QVariant key = m_resources->value(row, id);
            if (key.isNull())
                continue; // a row being inserted
            const QVariant glyphIndex = m_resources->value(row, glyph);
            resources.append({key.toInt(), m_resources->value(row, name).toString(),
                              data::colourFromStored(m_resources->value(row, color)), glyphIndex.isNull() ? -1 : glyphIndex.toInt()});
        }
    }
    // In the order they were made, in every window alike, whatever order the rows came in.
    std::stable_sort(resources.begin(), resources.end(), [](const SchedulerResource &a, const SchedulerResource &b) {
        return a.id.toLongLong() < b.id.toLongLong();
    });
    setResourceList(resources);
}

SchedulerEvent MeetingStorage::event(qint64 id) const
{
    const int row = contains(id) && m_wholeReader ? rowOf(id) : -1;
    return row >= 0 ? m_wholeReader->event(row) : EventStorage::event(id);
}

qint64 MeetingStorage::focusedId() const
{
    if (!m_meetings || m_meetings->currentRow() < 0)
        return 0;
    return m_meetings->value(QStringLiteral("ID")).toLongLong();
}

bool MeetingStorage::makeFocused(qint64 id)
{
    const int row = rowOf(id);
    return row >= 0 && m_meetings->setCurrentRow(row);
}

bool MeetingStorage::storeWrite(RowWrite &write)
{
    data::Dataset &meetings = *m_meetings;
    QString error;
    switch (write.kind) {
    case RowWrite::Kind::Insert:
        if (!meetings.append() || !meetingevent::writeChanges(meetings, nullptr, write.event, &error) ||
            !meetings.post())
            return refuse(error.isEmpty() ? meetings.lastError() : error);
        write.event = m_reader->event(meetings.currentRow());
        return true;
    case RowWrite::Kind::Update: {
        const int row = rowOf(write.event.id);
        if (row < 0 || !meetings.setCurrentRow(row))
            return refuse(row < 0 ? strings::text(QStringLiteral("calendarNoSuchEvent")) : meetings.lastError());
        if (!meetings.edit() || !meetingevent::writeChanges(meetings, &write.before, write.event, &error) ||
            !meetings.post())
            return refuse(error.isEmpty() ? meetings.lastError() : error);
        // Columns this edit did not touch may hold what another user stored meanwhile.
        if (meetings.refreshKey(write.event.id) == data::Dataset::RefreshOutcome::Failed)
            return refuse(meetings.lastError());
        write.event = m_reader->event(rowOf(write.event.id));
        return true;
    }
    case RowWrite::Kind::Remove: {
        const int row = rowOf(write.event.id);
        // A row that somebody else deleted already is gone, as the user wanted.
        if (row >= 0 && !meetings.deleteRows({row}))
            return refuse(meetings.lastError());
        return true;
    }
    }
    return false;
}

bool MeetingStorage::storeWrites(QList<RowWrite> &writes)
{
    if (!m_meetings || !m_meetings->isOpen() || !m_reader)
        return refuse(strings::text(QStringLiteral("calendarNotLoaded")));
    data::Dataset &meetings = *m_meetings;
    // Store what is being typed into the current meeting first, through its checks.
    if (!meetings.post())
        return refuse(meetings.lastError());
    const qint64 focused = focusedId();
    m_writing = true;
    bool stored = false;
    {
        data::Transaction transaction(m_connection);
        stored = transaction.isActive();
        if (!stored)
            refuse(m_connection.lastError());
        for (RowWrite &write : writes) {
            if (!stored)
                break;
            stored = storeWrite(write);
        }
        if (stored && !transaction.commit())
            stored = refuse(m_connection.lastError());
        if (!stored)
            meetings.cancel();
    }
    // A rolled-back edit put the query's rows back as they were; the calendar never changed.
    m_writing = false;
    const int focusedRow = rowOf(focused);
    if (focusedRow >= 0)
        meetings.setCurrentRow(focusedRow);
    return stored;
}

} // namespace quorv::db
