#include "shownmeeting.h"

#include "db/meetingevent.h"
#include "db/meetingqueries.h"
#include "i18n/programtexts.h"
#include "platform/data/dataset.h"
#include "platform/grid/datagrid.h"

#include <QPlainTextEdit>
#include <QScopedValueRollback>
#include <QTextEdit>

namespace quorv::meetings {

namespace {

const QString minutesColumn = QStringLiteral("MEET_MOM");
const QString agendaColumn = QStringLiteral("MEET_DESCR");

// A conflict is asked about at most this often in one store: each answer is checked again
// against the row, which a busy teammate may have changed once more.
constexpr int conflictRounds = 3;

void showMinutes(QTextEdit *editor, const QString &minutes)
{
    if (Qt::mightBeRichText(minutes))
        editor->setHtml(minutes);
    else
        editor->setPlainText(minutes);
}

} // namespace

ShownMeeting::ShownMeeting(const ShownMeetingParts &parts, QObject *parent)
    : QObject(parent), m_parts(parts), m_row(parts.queries->dsetMeeting)
{
    using data::Dataset;
    for (grid::DataGrid *grid : parts.grids) {
        m_grids << grid;
        connect(grid, &grid::DataGrid::editorOpened, this, &ShownMeeting::pendingWorkStarted);
    }
    for (Dataset *query : details()) {
        connect(query, &Dataset::afterInsert, this, &ShownMeeting::pendingWorkStarted);
        connect(query, &Dataset::afterEdit, this, &ShownMeeting::pendingWorkStarted);
    }
    for (QTextDocument *document : {parts.minutes->document(), parts.agenda->document()}) {
        connect(document, &QTextDocument::contentsChanged, this, [this] {
            if (!m_loading)
                Q_EMIT pendingWorkStarted();
        });
    }
    // The shown row read anew (a reconnect), changed or deleted by a teammate.
    connect(m_row, &Dataset::rowsReset, this, &ShownMeeting::followRow);
    connect(m_row, &Dataset::rowRefreshed, this, &ShownMeeting::followRow);
    connect(m_row, &Dataset::rowRemoved, this, &ShownMeeting::followRow);
    // The calendar's edits of the same meeting (its subject, its agenda in the event dialog) are
    // made through the meetings query on this connection, of which no notice comes.
    connect(parts.queries->DsetMeetings, &Dataset::rowValuesChanged, this, &ShownMeeting::followCalendarRow);
    // None is shown until the user chooses one.
    loadTexts();
    showSubject();
}

QList<data::Dataset *> ShownMeeting::details() const
{
    const db::MeetingQueries &queries = *m_parts.queries;
    return {queries.dsetParticipants, queries.dsetAssignments, queries.dsetAttachment};
}

bool ShownMeeting::exists() const
{
    return m_id != 0 && !m_deletedElsewhere && m_row->isOpen() && m_row->recordCount() > 0;
}

bool ShownMeeting::textsModified() const
{
    return m_parts.minutes->document()->isModified() || m_parts.agenda->document()->isModified();
}

bool ShownMeeting::hasPendingWork() const
{
    for (const QPointer<grid::DataGrid> &grid : m_grids) {
        if (grid && grid->isEditingCell())
            return true;
    }
    for (const data::Dataset *query : details()) {
        if (query->hasPendingRow())
            return true;
    }
    return textsModified();
}

bool ShownMeeting::fail(const QString &message)
{
    m_lastError = message;
    return false;
}

bool ShownMeeting::show(qint64 id)
{
    if (!storePending())
        return false;
    // The shown meeting shown again keeps what is typed in its texts.
    if (!openFor(id, id == m_id && textsModified()))
        return false;
    Q_EMIT shownChanged(m_id);
    return true;
}

bool ShownMeeting::openFor(qint64 id, bool keepTypedTexts)
{
    {
        QScopedValueRollback opening(m_loading, true);
        QList<data::Dataset *> queries = details();
        queries.prepend(m_row);
        for (data::Dataset *query : queries) {
            // Nothing is pending any more; a row that is (its check refused it) keeps it all here.
            if (!db::MeetingQueries::reopenForMeeting(query, id))
                return fail(query->lastError());
        }
        m_id = id;
        m_deletedElsewhere = false;
        readRow();
    }
    if (!keepTypedTexts)
        loadTexts();
    showSubject();
    return true;
}

void ShownMeeting::readRow()
{
    if (m_row->isOpen() && m_row->recordCount() > 0) {
        const db::meetingevent::RowReader reader(*m_row);
        if (reader.isValid())
            m_lastRead = reader.event(0);
    } else if (m_id == 0) {
        m_lastRead = {};
    }
}

void ShownMeeting::loadTexts()
{
    QScopedValueRollback loading(m_loading, true);
    const bool shown = m_row->isOpen() && m_row->recordCount() > 0;
    m_minutesRead = shown ? m_row->value(minutesColumn).toString() : QString();
    m_agendaRead = shown ? m_row->value(agendaColumn).toString() : QString();
    showMinutes(m_parts.minutes, m_minutesRead);
    m_parts.agenda->setPlainText(m_agendaRead);
    m_parts.minutes->document()->setModified(false);
    m_parts.agenda->document()->setModified(false);
    // Without a meeting there is nothing to type the minutes of.
    m_parts.minutes->setReadOnly(!shown);
    m_parts.agenda->setReadOnly(!shown);
}

void ShownMeeting::showSubject()
{
    if (!m_parts.showSubject)
        return;
    if (m_id == 0)
        m_parts.showSubject(QString());
    else if (m_deletedElsewhere)
        m_parts.showSubject(i18n::text(QStringLiteral("shownMeetingDeleted")).arg(m_lastRead.caption));
    else
        m_parts.showSubject(m_lastRead.caption);
}

void ShownMeeting::followRow()
{
    if (m_loading || m_id == 0 || !m_row->isOpen())
        return;
    if (m_row->recordCount() == 0) {
        if (m_deletedElsewhere)
            return;
        m_deletedElsewhere = true;
        showSubject();
        if (!textsModified())
            loadTexts();
        Q_EMIT deletedElsewhere(m_lastRead.caption);
        return;
    }
    m_deletedElsewhere = false;
    readRow();
    // What is being typed stays; what is not shows the row as it is now.
    if (!textsModified())
        loadTexts();
    showSubject();
}

void ShownMeeting::followCalendarRow(int row)
{
    data::Dataset *meetings = m_parts.queries->DsetMeetings;
    if (m_id == 0 || m_loading || (meetings->hasPendingRow() && row == meetings->currentRow()))
        return;
    if (meetings->keyValue(row).toLongLong() == m_id)
        m_row->refreshKey(m_id);
}

bool ShownMeeting::commitOpenCells()
{
    for (const QPointer<grid::DataGrid> &grid : m_grids) {
        if (grid && !grid->commitOpenEditor())
            return fail(grid->dataset() ? grid->dataset()->lastError() : QString());
    }
    return true;
}

bool ShownMeeting::postDetailRows()
{
    const db::MeetingQueries &queries = *m_parts.queries;
    for (data::Dataset *query : {queries.dsetAssignments, queries.dsetParticipants}) {
        // A refusing check shows its own message, a failed write the query's; a row its check
        // drops (a participant without a name) is gone, and the work goes on.
        if (!query->settlePendingRow())
            return fail(query->lastError());
    }
    return true;
}

bool ShownMeeting::storePending()
{
    m_lastError.clear();
    if (!commitOpenCells() || !postDetailRows() || !storeTexts())
        return false;
    Q_EMIT pendingWorkStored();
    return true;
}

bool ShownMeeting::storeTexts()
{
    if (!textsModified())
        return true;
    if (!exists())
        return fail(i18n::text(QStringLiteral("shownMeetingDeletedTyped")).arg(m_lastRead.caption));
    const bool minutesTyped = m_parts.minutes->document()->isModified();
    const bool agendaTyped = m_parts.agenda->document()->isModified();
    const QString minutes = minutesTyped ? m_parts.minutes->toHtml() : QString();
    const QString agenda = agendaTyped ? m_parts.agenda->toPlainText() : QString();
    return writeTexts(minutesTyped ? &minutes : nullptr, agendaTyped ? &agenda : nullptr);
}

std::optional<QString> ShownMeeting::resolve(TextConflict::Text which, const QString &theirs, const QString &yours)
{
    if (!m_resolver)
        return std::nullopt;
    return m_resolver({which, m_lastRead.caption, theirs, yours});
}

bool ShownMeeting::writeTexts(const QString *typedMinutes, const QString *typedAgenda)
{
    std::optional<QString> minutes = typedMinutes ? std::optional<QString>(*typedMinutes) : std::nullopt;
    std::optional<QString> agenda = typedAgenda ? std::optional<QString>(*typedAgenda) : std::nullopt;
    for (int round = 0; round < conflictRounds; ++round) {
        if (!exists())
            return fail(i18n::text(QStringLiteral("shownMeetingDeletedTyped")).arg(m_lastRead.caption));
        // A text that somebody stored since it was read here: the user decides what goes in.
        struct Typed
        {
            std::optional<QString> &text;
            QString &read;
            const QString &column;
            TextConflict::Text which;
        };
        bool conflict = false;
        for (Typed typed : {Typed{minutes, m_minutesRead, minutesColumn, TextConflict::Text::Minutes},
                            Typed{agenda, m_agendaRead, agendaColumn, TextConflict::Text::Agenda}}) {
            const QString stored = m_row->value(typed.column).toString();
            if (!typed.text || stored == typed.read)
                continue;
            conflict = true;
            const std::optional<QString> chosen = resolve(typed.which, stored, *typed.text);
            if (!chosen)
                return fail(i18n::text(QStringLiteral("shownMeetingTextKept")).arg(m_lastRead.caption));
            typed.read = stored;
            *typed.text = *chosen;
        }
        if (conflict) {
            QScopedValueRollback loading(m_loading, true);
            // The editors show what was chosen; a text that is now the stored one needs no write.
            if (minutes) {
                showMinutes(m_parts.minutes, *minutes);
                if (*minutes == m_minutesRead) {
                    m_parts.minutes->document()->setModified(false);
                    minutes.reset();
                }
            }
            if (agenda) {
                m_parts.agenda->setPlainText(*agenda);
                if (*agenda == m_agendaRead) {
                    m_parts.agenda->document()->setModified(false);
                    agenda.reset();
                }
            }
        }
        if (!minutes && !agenda)
            return true;
        if (!m_row->edit() || (minutes && !m_row->setValue(minutesColumn, *minutes)) ||
            (agenda && !m_row->setValue(agendaColumn, *agenda))) {
            m_row->cancel();
            return fail(m_row->lastError());
        }
        if (m_row->post()) {
            if (minutes) {
                m_minutesRead = *minutes;
                m_parts.minutes->document()->setModified(false);
            }
            if (agenda) {
                m_agendaRead = *agenda;
                m_parts.agenda->document()->setModified(false);
            }
            // The calendar shows the agenda too; it reads the row again (this row holds it already).
            QScopedValueRollback loading(m_loading, true);
            m_parts.queries->DsetMeetings->refreshKey(m_id);
            return true;
        }
        const bool changedMeanwhile = m_row->hasConflict();
        const QString error = m_row->lastError();
        {
            // Cancelling after a conflict reads the row as it is now, for the next round.
            QScopedValueRollback loading(m_loading, true);
            m_row->cancel();
        }
        if (!changedMeanwhile)
            return fail(error);
        if (m_row->recordCount() == 0)
            followRow();
    }
    return fail(i18n::text(QStringLiteral("shownMeetingTextKept")).arg(m_lastRead.caption));
}

void ShownMeeting::reread()
{
    if (m_id == 0)
        return;
    QScopedValueRollback loading(m_loading, false);
    followRow();
}

void ShownMeeting::forget()
{
    for (data::Dataset *query : details()) {
        if (query->hasPendingRow())
            query->cancel();
    }
    if (m_row->hasPendingRow())
        m_row->cancel();
    m_parts.minutes->document()->setModified(false);
    m_parts.agenda->document()->setModified(false);
    openFor(0, false);
    Q_EMIT shownChanged(0);
}

bool ShownMeeting::adoptInto(qint64 id)
{
    {
        QScopedValueRollback opening(m_loading, true);
        for (data::Dataset *query : details()) {
            if (query->hasPendingRow())
                query->cancel();
        }
    }
    // The typed texts stay as they are, for the new meeting; its own texts are what they were
    // begun from.
    if (!openFor(id, true))
        return false;
    Q_EMIT shownChanged(m_id);
    if (!exists())
        return fail(i18n::text(QStringLiteral("shownMeetingDeletedTyped")).arg(m_lastRead.caption));
    m_minutesRead = m_row->value(minutesColumn).toString();
    m_agendaRead = m_row->value(agendaColumn).toString();
    return storeTexts();
}

} // namespace quorv::meetings
