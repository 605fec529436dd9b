#pragma once

#include "platform/grid/datagrid.h"

#include <QObject>
#include <QPointer>

#include <functional>

class QWidget;

namespace quorv::data {
class PostGuard;
}
namespace quorv::db {
class MeetingQueries;
}

namespace quorv::meetings {

class MeetingsController;

// What the participants and assignments of the shown meeting are handled with; the main window owns it all.
struct DetailsContext
{
    db::MeetingQueries *queries = nullptr;
    MeetingsController *meetings = nullptr;
    grid::DataGrid *gParticipants = nullptr;
    grid::DataGrid *gAssignments = nullptr;
    // A text of the message catalogue by its entry name, in the interface language.
    std::function<QString(const QString &entry)> text;
};

// The participants of the meeting whose details are shown (the queries' MID): adding and removing
// them, the rules of a participant row, the name suggestions, and the drag of participants that
// hands out assignments.
class ParticipantsController : public QObject
{
    Q_OBJECT

public:
    explicit ParticipantsController(const DetailsContext &context, QObject *parent = nullptr);

    // The grid a drag in progress started from (FDragView); null when no drag is under way.
    const grid::DataGrid *FDragView() const { return m_dragView; }
    // The name of the executor of the current assignment of the current meeting; empty when none.
    // The argument is not read: the current assignment row says whose name it is.
    QString GetParticipantFIO(int participantId);
    // Reads the name, job and company suggestions again if a participant was stored since they
    // were read: over years of meetings that is a pass over every participant, so it is done when
    // the suggestions are next offered rather than after every row.
    void refreshSuggestions();

public Q_SLOTS:
    void acAddParticipantExecute();
    void acDeleteParticipantExecute();
    void dsetParticipantsAfterInsert();
    void dsetParticipantsBeforePost(quorv::data::PostGuard *guard);
    void dsetParticipantsAfterPost();
    void vParticipantsStartDrag();

private:
    DetailsContext m_context;
    QPointer<const grid::DataGrid> m_dragView;
    bool m_suggestionsStale = false;
};

// The assignments of the shown meeting: adding and removing them, the rules of an assignment row,
// and assignments made by dropping participants on their grid.
class AssignmentsController : public QObject
{
    Q_OBJECT

public:
    AssignmentsController(const DetailsContext &context, const ParticipantsController *participants,
                          QObject *parent = nullptr);

public Q_SLOTS:
    void acAddAssignmentExecute();
    void acDeleteAssignmentExecute();
    void dsetAssignmentsAfterInsert();
    void dsetAssignmentsBeforePost(quorv::data::PostGuard *guard);
    void vAssignmentsDragDrop(const quorv::grid::DraggedRows &rows);

private:
    // Stores a pending assignment before a drop: an untouched new row is dropped, anything typed is
    // posted; false when it stays pending (its check refused it).
    bool settleBeforeDrop();

    DetailsContext m_context;
    QPointer<const ParticipantsController> m_participants;
};

} // namespace quorv::meetings
