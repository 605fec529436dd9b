/*
 * Keeps the minutes and agenda editors in step with the current row of the meetings dataset, and
 * writes what the user typed back through the meeting storage. The dataset's row, reset and value
 * signals all lead to follow, which decides whether to keep, store or replace the editors' text,
 * and then calls load for the new row. A document's modified flag is the only record of unsaved
 * typing: load clears it, store clears it after writing, and isModified reads it. The m_loading
 * and m_following flags stop load's own text changes from counting as editing, and stop nested
 * follow calls.
 */
#include "meetingtexts.h"

#include "db/meetingevent.h"
#include "db/meetingstorage.h"
#include "platform/data/dataset.h"

#include <QLoggingCategory>
#include <QPlainTextEdit>
#include <QScopedValueRollback>
#include <QTextEdit>

namespace quorv::meetings {

namespace {

Q_LOGGING_CATEGORY(lcTexts, "quorv.meetings.texts")

} // namespace

MeetingTexts::MeetingTexts(db::MeetingStorage *storage, data::Dataset *meetings, QTextEdit *minutes,
                           QPlainTextEdit *agenda, SubjectDisplay showSubject, QObject *parent)
    : QObject(parent), m_storage(storage), m_meetings(meetings), m_minutes(minutes), m_agenda(agenda),
      m_showSubject(std::move(showSubject))
{
    using data::Dataset;
    connect(meetings, &Dataset::currentRowChanged, this, &MeetingTexts::follow);
    connect(meetings, &Dataset::rowsReset, this, &MeetingTexts::follow);
    connect(meetings, &Dataset::rowValuesChanged, this, [this](int row) {
        // Value changes of the current row reload the editors only while the dataset browses;
        // during the dataset's own edit of that row the editors are left alone.
        if (m_meetings && row == m_meetings->currentRow() && m_meetings->state() == Dataset::State::Browse)
            follow();
    });
    for (QTextDocument *document : {minutes->document(), agenda->document()}) {
        connect(document, &QTextDocument::contentsChanged, this, [this] {
            // Text that load puts in the editors also fires contentsChanged; m_loading drops those
            // signals, so only the user's typing emits editingStarted.
            if (!m_loading)
                Q_EMIT editingStarted();
        });
    }
    // The first call fills the editors from whatever row is current when the object is built.
    follow();
}

bool MeetingTexts::isModified() const
{
    return (m_minutes && m_minutes->document()->isModified()) || (m_agenda && m_agenda->document()->isModified());
}

void MeetingTexts::follow()
{
    if (m_following || !m_meetings)
        return;
    // A closed query is being read again (a reopen): the meetings are not gone, and neither is
    // what was typed; the editors wait for the rows.
    if (!m_meetings->isOpen() && isModified())
        return;
    // Storing or loading can make the dataset signal again; while this guard is set, such nested
    // calls return at once.
    QScopedValueRollback guard(m_following, true);
    const int row = m_meetings->isOpen() ? m_meetings->currentRow() : -1;
    // With no open query or no current row the id is 0, the same id that load gives to empty
    // editors.
    const qint64 id = row >= 0 ? m_meetings->value(QStringLiteral("ID")).toLongLong() : 0;
    if (isModified()) {
        if (id == m_meetingId)
            return; // keep what is being typed; the row changed underneath, e.g. another column
        QString error;
        if (!store(&error)) {
            // The editors stay with the meeting they were typed for until it can be stored.
            qCWarning(lcTexts).noquote() << "the texts typed for meeting" << m_meetingId
                                         << "could not be stored:" << error;
            Q_EMIT storeFailed(error);
            return;
        }
    }
    load(row);
}

void MeetingTexts::load(int row)
{
    QScopedValueRollback loading(m_loading, true);
    const bool exists = row >= 0;
    m_meetingId = exists ? m_meetings->value(QStringLiteral("ID")).toLongLong() : 0;
    const QString minutes = exists ? m_meetings->value(db::meetingevent::minutesField).toString() : QString();
    // The stored minutes may be either HTML or plain text, so each is set the way it reads.
    if (Qt::mightBeRichText(minutes))
        m_minutes->setHtml(minutes);
    else
        m_minutes->setPlainText(minutes);
    m_agenda->setPlainText(exists ? m_meetings->value(QStringLiteral("MEET_DESCR")).toString() : QString());
    // Clearing the flags after the text is set makes the loaded text count as untouched, so
    // isModified reports only what the user typed since.
    m_minutes->document()->setModified(false);
    m_agenda->document()->setModified(false);
    if (m_showSubject)
        m_showSubject(exists ? m_meetings->value(QStringLiteral("MEET_SUBJECT")).toString() : QString());
}

bool MeetingTexts::store(QString *error)
{
    if (!isModified() || !m_storage)
        return true;
    // The meeting is read again by the id the editors were loaded with, not by the current row, so
    // the text goes to its own meeting even after the row has moved.
    scheduler::SchedulerEvent meeting = m_storage->event(m_meetingId);
    if (meeting.id == 0) {
        // The meeting was deleted meanwhile: there is nothing left to store into.
        m_minutes->document()->setModified(false);
        m_agenda->document()->setModified(false);
        return true;
    }
    // Only the edited parts are written, and the minutes always as the editor's HTML, even when
    // they were loaded as plain text.
    if (m_minutes->document()->isModified())
        meeting.customFields.insert(db::meetingevent::minutesField, m_minutes->toHtml());
    if (m_agenda->document()->isModified())
        meeting.message = m_agenda->toPlainText();
    if (!m_storage->changeEvent(meeting)) {
        if (error)
            *error = m_storage->lastError();
        return false;
    }
    m_minutes->document()->setModified(false);
    m_agenda->document()->setModified(false);
    return true;
}

} // namespace quorv::meetings
