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

class MeetingTexts;

// What the meetings controller works on; the main window owns all of it.
struct MeetingsContext
{
    QWidget *window = nullptr;
    db::MeetingQueries *queries = nullptr;
    db::MeetingStorage *evStorage = nullptr;
    scheduler::SchedulerControl *sched = nullptr;
    MeetingTexts *texts = nullptr;
    alerts::AlertManager *dxAlert = nullptr;
    QAction *acSaveMeeting = nullptr;
    QAction *acScheduler = nullptr;
    QAction *acAgenda = nullptr;
    // A text of the message catalogue by its entry name, in the interface language.
    std::function<QString(const QString &entry)> text;
    // Asks a question with Yes and No; a message box unless set.
    std::function<bool(const QString &caption, const QString &question)> confirm;
};

// What the main window does around the calendar: which meeting is current and whose details the
// participants, assignments and attachments show (MID), "Save all", deleting a meeting, the
// work-time and drag rules, the time hint, the views and going to a meeting by its ID.
//
// Pending work (a participant or assignment row being typed, the minutes and the agenda) is
// stored through its checks before the details move to another meeting, before a meeting is
// deleted and before the window closes.
class MeetingsController : public QObject
{
    Q_OBJECT

public:
    explicit MeetingsController(const MeetingsContext &context, QObject *parent = nullptr);
    ~MeetingsController() override;

    // The meeting whose details are shown (the detail queries' MID).
    qint64 detailMeetingId() const;
    // Stores everything pending; false (with an alert) when something could not be stored.
    bool storePendingWork();
    // Whether a participant or assignment row may be started: only while the details belong to a
    // meeting that exists (not after start-up on an empty database, not after its deletion);
    // otherwise the "Select an event" warning, and false.
    bool canStartDetailRow();
    bool hasSelectedEvent() const;
    // The "Select an event" warning.
    void warnNoEvent();
    // An alert window with the window's warning picture.
    void alert(const QString &caption, const QString &text);
    // A question with Yes and No (No by default), and a notice with OK, over the window.
    bool confirm(const QString &caption, const QString &question);
    void inform(const QString &caption, const QString &message);

    static bool schedIsWorkTime(const QDateTime &time);
    bool schedBeforeDragEvent(const scheduler::Occurrence &occurrence) const;
    bool schedDragOver(const scheduler::DayView::DragTarget &target) const;
    // Selects and shows the meeting if the calendar displays it; false (nothing changed) when not.
    bool GotoEventByID(qint64 id);

public Q_SLOTS:
    void schedClick(const quorv::scheduler::ViewHitTest &hit);
    void acSaveMeetingExecute();
    void acDeleteMeetingExecute();
    void acSchedulerExecute();
    void acAgendaExecute();
    void DsetMeetingsAfterDelete();
    void DsetMeetingsAfterEdit();
    void DsetMeetingsMEET_TIME_FROMChange(const QString &fieldName);
    void schedMouseMove(const QPoint &position);
    void schedMouseLeave();

private:
    bool reopenDetails(const QVariant &meetingId);
    bool postDetails();
    bool storeTexts();
    void alertError(const QString &message);

    MeetingsContext m_context;
    QPointer<scheduler::TimeHint> m_hint;
};

} // namespace quorv::meetings
