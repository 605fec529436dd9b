#pragma once

#include "platform/calendar/schedulerevent.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

class QPlainTextEdit;
class QTextEdit;

namespace quorv::data {
class Dataset;
}
namespace quorv::db {
class MeetingQueries;
}
namespace quorv::grid {
class DataGrid;
}

namespace quorv::meetings {

// What the shown meeting is shown in; the main window owns it all.
struct ShownMeetingParts
{
    db::MeetingQueries *queries = nullptr;
    QTextEdit *minutes = nullptr;
    QPlainTextEdit *agenda = nullptr;
    // The grids of the detail lists, whose open cell may hold what is being typed.
    QList<grid::DataGrid *> grids;
    // Shows the meeting's subject (under the date navigator); empty for none.
    std::function<void(const QString &subject)> showSubject;
};

// Minutes or an agenda that somebody else stored since they were read, while the user typed
// their own: the user sees both and chooses.
struct TextConflict
{
    enum class Text { Minutes, Agenda };
    Text text = Text::Minutes;
    QString subject; // of the meeting
    QString theirs;  // as stored now (the minutes as HTML)
    QString yours;   // as typed (the minutes as HTML)
};

// The meeting whose details the window shows, and the one owner of that choice: its own row
// (dsetMeeting), its participants, assignments and attachments (the detail queries, each with the
// meeting's ID as MID), its minutes and agenda in the editors, and its subject.
//
// It changes only through show(): a click, a keyboard selection, going to an assignment. A
// reconnect reads the same meeting again, a teammate's change shows in what is not being typed,
// and a teammate's deletion is told (deletedElsewhere) while what was typed stays.
//
// What is typed is stored (storePending) into the meeting it was typed for: the detail rows
// through their checks, the minutes and the agenda as every row is written, each only when
// changed and only if nobody stored another text since it was read. When somebody did, the
// conflict resolver decides; nothing typed is dropped without the user's word.
class ShownMeeting : public QObject
{
    Q_OBJECT

public:
    // The text to store after a conflict (the user's, the teammate's or a merge of both); none
    // when the user wants to go on typing, which leaves the text pending.
    using ConflictResolver = std::function<std::optional<QString>(const TextConflict &conflict)>;

    explicit ShownMeeting(const ShownMeetingParts &parts, QObject *parent = nullptr);

    // The meeting shown, 0 for none.
    qint64 id() const { return m_id; }
    // The shown meeting is in the database (not none, not deleted meanwhile).
    bool exists() const;
    // The shown meeting was deleted by somebody else while the minutes or agenda typed for it are
    // not stored: they can only go into a new meeting (adoptInto) or be dropped (forget).
    bool isOrphaned() const { return m_deletedElsewhere && textsModified(); }
    // The meeting as last read (its subject, times and room stay known after a deletion).
    const scheduler::SchedulerEvent &lastRead() const { return m_lastRead; }

    // Something is typed that is not stored: a detail row, an open cell, the minutes or the agenda.
    bool hasPendingWork() const;
    bool textsModified() const;

    // Shows the meeting (0 for none), storing what is pending for the one shown so far first;
    // false, with the shown meeting kept, when that could not be stored. Showing the shown
    // meeting again reads its details again and keeps what is typed in its texts.
    bool show(qint64 id);
    // Stores everything pending. False when something stays pending: a row's check refused it
    // (and said so), a write failed (lastError()), the texts met a conflict the user left open,
    // or the meeting is orphaned.
    bool storePending();
    // Reads the shown meeting and its details again, keeping what is typed (after a reconnect).
    void reread();
    // After the shown meeting was deleted here: shows none, dropping what was typed for it.
    void forget();
    // The texts typed for an orphaned meeting go into the meeting `id` (made for them): it becomes
    // the shown meeting and the texts are stored there.
    bool adoptInto(qint64 id);

    void setConflictResolver(ConflictResolver resolver) { m_resolver = std::move(resolver); }
    QString lastError() const { return m_lastError; }

Q_SIGNALS:
    void shownChanged(qint64 id);
    // Something began to be typed: a detail row, a cell, the minutes or the agenda.
    void pendingWorkStarted();
    // Everything pending was stored.
    void pendingWorkStored();
    // Somebody else deleted the shown meeting; what was typed for it is still in the editors.
    void deletedElsewhere(const QString &subject);

private:
    QList<data::Dataset *> details() const;
    bool commitOpenCells();
    bool postDetailRows();
    bool storeTexts();
    bool writeTexts(const QString *minutes, const QString *agenda);
    std::optional<QString> resolve(TextConflict::Text which, const QString &theirs, const QString &yours);
    bool openFor(qint64 id, bool keepTypedTexts);
    void readRow();
    void loadTexts();
    void followRow();
    void followCalendarRow(int row);
    void showSubject();
    bool fail(const QString &message);

    ShownMeetingParts m_parts;
    data::Dataset *m_row = nullptr;
    QList<QPointer<grid::DataGrid>> m_grids;
    ConflictResolver m_resolver;
    qint64 m_id = 0;
    scheduler::SchedulerEvent m_lastRead;
    // The texts as read, which what is typed was begun from: a store checks them against the row.
    QString m_minutesRead;
    QString m_agendaRead;
    bool m_deletedElsewhere = false;
    bool m_loading = false;
    QString m_lastError;
};

} // namespace quorv::meetings
