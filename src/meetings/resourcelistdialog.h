#pragma once

#include <QDialog>
#include <QPointer>

#include <functional>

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

    ResourceListDialog(data::Dataset *resources, QWidget *parent = nullptr);

    grid::DataGrid *grid() const { return m_grid; }
    void setEditRunner(EditRunner runner) { m_runEditor = std::move(runner); }
    void setDeleteConfirmation(DeleteConfirmation confirm) { m_confirmDelete = std::move(confirm); }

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

    QPointer<data::Dataset> m_resources;
    grid::DataGrid *m_grid;
    EditRunner m_runEditor;
    DeleteConfirmation m_confirmDelete;
};

} // namespace quorv::meetings
