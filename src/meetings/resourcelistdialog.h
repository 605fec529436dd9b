#pragma once

#include <QDialog>
#include <QPointer>

#include <QList>
#include <QPair>
#include <QVariant>

#include <functional>
#include <optional>

namespace quorv::data {
class Dataset;
}
namespace quorv::grid {
class DataGrid;
}

namespace quorv::meetings {

class ResourceEditDialog;

// The list of meeting rooms (the calendar's resources) with Add, Edit, Delete and Close. It works
// on the window's own resources query, so every stored change shows in the calendar at once.
// Rooms are listed by name; typing the first letters of a name moves to it.
class ResourceListDialog : public QDialog
{
    Q_OBJECT

public:
    // How the edit dialog is shown (modally, true for OK) and how a deletion is confirmed; tests
    // answer for the user.
    using EditRunner = std::function<bool(ResourceEditDialog &dialog)>;
    using DeleteConfirmation = std::function<bool()>;
    // The room the meetings of deleted rooms move to, from the rooms that stay (ID and name):
    // a null ID for no room, none to keep the rooms.
    using RoomChoice = std::function<std::optional<QVariant>(int meetings, const QList<QPair<QVariant, QString>> &rooms)>;

    // Meetings in a deleted room move to another room; the meetings query hears of it.
    ResourceListDialog(data::Dataset *resources, data::Dataset *meetings, QWidget *parent = nullptr);

    grid::DataGrid *grid() const { return m_grid; }
    void setEditRunner(EditRunner runner) { m_runEditor = std::move(runner); }
    void setDeleteConfirmation(DeleteConfirmation confirm) { m_confirmDelete = std::move(confirm); }
    void setRoomChoice(RoomChoice choose) { m_chooseRoom = std::move(choose); }

public Q_SLOTS:
    void btnAddClick();
    void btnEditClick();
    void btnDeleteClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    // Fills the pending row (new or edited) from the dialog and stores it; cancels it otherwise.
    void finishRow(bool accepted, const ResourceEditDialog &dialog);
    void sortByName();
    // Deletes the rooms, their meetings moved to the room the user picks first; false when the
    // user keeps them or the database refused (said so).
    bool deleteRoomsInUse(const QList<int> &rows, const QVariantList &ids, int meetings);

    QPointer<data::Dataset> m_resources;
    QPointer<data::Dataset> m_meetings;
    grid::DataGrid *m_grid;
    EditRunner m_runEditor;
    DeleteConfirmation m_confirmDelete;
    RoomChoice m_chooseRoom;
};

} // namespace quorv::meetings
