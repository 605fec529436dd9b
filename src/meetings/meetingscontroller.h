#pragma once

#include "platform/calendar/occurrence.h"
#include "platform/scheduler/dayview.h"
#include "platform/scheduler/viewhittest.h"

#include <QObject>
#include <QPointer>

#include <functional>

class QAction;
class QWidget;

namespace quorv::alerts {
class AlertManager;
}
namespace quorv::db {
class MeetingQueries;
class MeetingStorage;
} // namespace quorv::db
namespace quorv::scheduler {
class SchedulerControl;
class TimeHint;
} // namespace quorv::scheduler

namespace quorv::meetings {

class ShownMeeting;

// What the user chooses for what was typed for a meeting that somebody else deleted meanwhile.
enum class OrphanChoice { SaveAsNewMeeting, Discard, KeepTyping };

// What the meetings controller works on; the main window owns all of it.
struct MeetingsContext
{
    QWidget *window = nullptr;
    db::MeetingQueries *queries = nullptr;
    db::MeetingStorage *evStorage = nullptr;
    scheduler::SchedulerControl *sched = nullptr;
    ShownMeeting *shown = nullptr;
    alerts::AlertManager *dxAlert = nullptr;
    QAction *acSaveMeeting = nullptr;
    QAction *acScheduler = nullptr;
    QAction *acAgenda = nullptr;
    // A text of the message catalogue by its entry name, in the interface language.
    std::function<QString(const QString &entry)> text;
    // Asks a question with Yes and No; a message box unless set.
    std::function<bool(const QString &caption, const QString &question)> confirm;
    // What becomes of the minutes and agenda typed for a meeting that a teammate deleted; a
    // message box unless set.
    std::function<OrphanChoice(const QString &subject)> askOrphan;
};

// What the main window does around the calendar: which meeting's details are shown (a click or a
// keyboard selection of a meeting shows it, through the shown meeting), "Save all", deleting a
// meeting, the work-time and drag rules, the time hint, the views and going to a meeting by its ID.
//
// Pending work (a participant or assignment row being typed, the minutes and the agenda) is
// stored through its checks before the details move to another meeting, before a meeting is
// deleted, before the window closes and by "Save all", whatever the calendar has selected.
class MeetingsController : public QObject
{
    Q_OBJECT

public:
    explicit MeetingsController(const MeetingsContext &context, QObject *parent = nullptr);
    ~MeetingsController() override;

    // The meeting whose details are shown (the detail queries' MID), 0 for none.
    qint64 detailMeetingId() const;
    ShownMeeting *shown() const { return m_context.shown; }
    // Stores everything pending; false (with an alert) when something could not be stored. What
    // was typed for a meeting a teammate deleted is saved as a new meeting, dropped or kept, as
    // the user chooses.
    bool storePendingWork();
    // Shows the meeting's details (0 for none), storing what is pending first; false, with the
    // details kept, when that could not be stored.
    bool showMeeting(qint64 id);
    // Whether a participant or assignment row may be started: only while the details belong to a
    // meeting that exists (not at start before one is chosen, not after its deletion); otherwise
    // the "Select an event" warning, and false.
    bool canStartDetailRow();
    // A meeting is shown, whose details the commands act on.
    bool hasShownMeeting() const;
    // The "Select an event" warning.
    void warnNoEvent();
    // An alert window with the window's warning picture.
    void alert(const QString &caption, const QString &text);
    // A question with Yes and No (No by default), and a notice with OK, over the window.
    bool confirm(const QString &caption, const QString &question);
    void inform(const QString &caption, const QString &message);

    static bool schedIsWorkTime(const QDateTime &time);
    bool schedBeforeDragEvent(const scheduler::Occurrence &occurrence) const;
    // A database that may only be read: meetings are not dragged.
    void setReadOnly(bool readOnly) { m_readOnly = readOnly; }
    bool schedDragOver(const scheduler::DayView::DragTarget &target) const;
    // Selects and shows the meeting if the calendar displays it; false (nothing changed) when not.
    bool GotoEventByID(qint64 id);

public Q_SLOTS:
    void schedClick(const quorv::scheduler::ViewHitTest &hit);
    void acSaveMeetingExecute();
    void acDeleteMeetingExecute();
    void acSchedulerExecute();
    void acAgendaExecute();
    void DsetMeetingsAfterEdit();
    // The server answers again: the shown meeting is read anew, what is typed stays, and what
    // "Save all" could not store meanwhile is stored now.
    void afterReconnect();
    // The selection moved to a meeting with the keyboard: its details are shown.
    void schedKeyboardSelection();
    void schedMouseMove(const QPoint &position);
    void schedMouseLeave();

private:
    bool settleOrphan();
    void alertError(const QString &message);

    MeetingsContext m_context;
    QPointer<scheduler::TimeHint> m_hint;
    bool m_readOnly = false;
};

} // namespace quorv::meetings
