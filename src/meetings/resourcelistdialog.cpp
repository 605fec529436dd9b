/*
 * Lists the meeting rooms of a resources dataset in a grid, and adds, edits and deletes them
 * through ResourceEditDialog. Add and Edit put the dataset into append or edit state and run the
 * editor; finishRow then posts or cancels the row and sorts by name again. Delete counts the
 * meetings held in the selected rooms. With none it asks for a plain confirmation; otherwise
 * deleteRoomsInUse asks for a room to move them to, then moves them and deletes the rooms in one
 * transaction. Running the editor, the confirmation and the room choice go through the function
 * members m_runEditor, m_confirmDelete and m_chooseRoom, which are set at the end of the
 * constructor.
 */
#include "resourcelistdialog.h"

#include "resourceeditdialog.h"

#include "i18n/messagecatalogue.h"
#include "i18n/programtexts.h"
#include "platform/data/connection.h"
#include "platform/data/dataset.h"
#include "platform/grid/datagrid.h"
#include "platform/grid/griddelegates.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QSqlQuery>
#include <QVBoxLayout>

namespace quorv::meetings {

namespace {

// "RESOURCE_ID IN (?,?)" for that many rooms.
QString roomsClause(int rooms)
{
    QStringList marks;
    for (int i = 0; i < rooms; ++i)
        marks << QStringLiteral("?");
    // For 3 rooms this gives "RESOURCE_ID IN (?,?,?)", whose placeholders are bound to the room
    // IDs in order.
    return QStringLiteral("RESOURCE_ID IN (%1)").arg(marks.join(QLatin1Char(',')));
}

} // namespace

ResourceListDialog::ResourceListDialog(data::Dataset *resources, data::Dataset *meetings, QWidget *parent)
    : QDialog(parent), m_resources(resources), m_meetings(meetings),
      m_grid(new grid::DataGrid(resources,
                                {{QStringLiteral("vResRESOURCE_NAME"), QStringLiteral("RESOURCE_NAME"), i18n::catalogueText("textResourceName")},
                                 {QStringLiteral("vResRESOURCE_COLOR"), QStringLiteral("RESOURCE_COLOR"), i18n::catalogueText("textResourceColor")},
                                 {QStringLiteral("vResRESOURCE_IMAGE_INDEX"), QStringLiteral("RESOURCE_IMAGE_INDEX"), QString()}},
                                this))
{
    setObjectName(QStringLiteral("TResList"));
    setWindowTitle(i18n::catalogueText("textResourceList"));
    m_grid->setObjectName(QStringLiteral("vRes"));
    m_grid->horizontalHeader()->hide();
    // Editing happens only in ResourceEditDialog, never inside the grid.
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    // Columns 1 and 2 draw the colour and the picture through delegates instead of showing their
    // stored values.
    m_grid->setItemDelegateForColumn(1, new grid::SwatchDelegate(m_grid));
    m_grid->setItemDelegateForColumn(2, new grid::GlyphDelegate(m_grid));
    QHeaderView *header = m_grid->horizontalHeader();
    header->setSectionResizeMode(0, QHeaderView::Stretch);
    header->setSectionResizeMode(1, QHeaderView::Fixed);
    header->setSectionResizeMode(2, QHeaderView::Fixed);
    header->resizeSection(1, 62);
    header->resizeSection(2, 50);
    m_grid->setSortable(true);
    sortByName();
    // A double click edits, as Edit does.
    connect(m_grid, &QAbstractItemView::doubleClicked, this, &ResourceListDialog::btnEditClick);

    // With autoDefault off, no button becomes the dialog's default when it takes the focus.
    auto button = [this](const char *name, const QString &text) {
        auto *pushButton = new QPushButton(text, this);
        pushButton->setObjectName(QString::fromLatin1(name));
        pushButton->setAutoDefault(false);
        return pushButton;
    };
    QPushButton *add = button("btnAdd", i18n::catalogueText("textAddResource"));
    QPushButton *edit = button("btnEdit", i18n::catalogueText("textEditResource"));
    QPushButton *remove = button("btnDelete", i18n::catalogueText("textDeleteResource"));
    QPushButton *close = button("btnClose", i18n::catalogueText("textCancel"));
    connect(add, &QPushButton::clicked, this, &ResourceListDialog::btnAddClick);
    connect(edit, &QPushButton::clicked, this, &ResourceListDialog::btnEditClick);
    connect(remove, &QPushButton::clicked, this, &ResourceListDialog::btnDeleteClick);
    connect(close, &QPushButton::clicked, this, &ResourceListDialog::reject);

    auto *buttons = new QVBoxLayout;
    for (QPushButton *pushButton : {add, edit, remove, close})
        buttons->addWidget(pushButton);
    buttons->addStretch(1);
    auto *layout = new QHBoxLayout(this);
    layout->addWidget(m_grid, 1);
    layout->addLayout(buttons);
    resize(381, 271);

    // The editor counts as accepted only when exec returns Accepted.
    m_runEditor = [](ResourceEditDialog &dialog) { return dialog.exec() == QDialog::Accepted; };
    m_confirmDelete = [this] {
        // No is the preselected answer, so the confirmation must be given explicitly.
        return QMessageBox::question(this, i18n::catalogueText("msgWarning"), i18n::catalogueText("textDeleteResConfirmation"),
                                     QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
               == QMessageBox::Yes;
    };
    m_chooseRoom = [this](int count, const QList<QPair<QVariant, QString>> &rooms) -> std::optional<QVariant> {
        QStringList names;
        for (const auto &room : rooms)
            names << room.second;
        // The last entry, appended after the rooms, stands for no room.
        names << i18n::text(QStringLiteral("roomNone"));
        bool chosen = false;
        const QString name = QInputDialog::getItem(this, i18n::catalogueText("msgWarning"),
                                                   i18n::text(QStringLiteral("roomDeleteMovesMeetings")).arg(count),
                                                   names, 0, false, &chosen);
        if (!chosen)
            return std::nullopt;
        const qsizetype index = names.indexOf(name);
        // An index past the rooms means the no-room entry, which gives a null QVariant, so the
        // meetings are left without a room; with two rooms, index 2 is that entry.
        return index >= 0 && index < rooms.size() ? rooms.at(index).first : QVariant();
    };
}

void ResourceListDialog::sortByName()
{
    m_grid->sortByColumn(0, Qt::AscendingOrder);
}

void ResourceListDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The first room is focused, in the name column that typing searches.
    if (m_grid->model()->rowCount() > 0)
        m_grid->setCurrentIndex(m_grid->model()->index(0, 0));
    m_grid->setFocus();
}

void ResourceListDialog::btnAddClick()
{
    // The editor opens only if the dataset accepted the new row.
    if (!m_resources || !m_resources->append())
        return;
    ResourceEditDialog dialog(this);
    // A new room's dialog has no stored values, so a colour or picture the user leaves alone stays
    // null.
    finishRow(m_runEditor(dialog), dialog);
}

void ResourceListDialog::btnEditClick()
{
    if (!m_resources)
        return;
    // An empty list has nothing to edit: Edit adds, as Add does.
    if (m_resources->isEmpty()) {
        btnAddClick();
        return;
    }
    // The grid may be sorted, so its row is mapped to the dataset's row; a negative result leaves
    // the dataset's current row as it is.
    const int row = m_grid->datasetRow(m_grid->currentIndex().row());
    if (row >= 0 && !m_resources->setCurrentRow(row))
        return;
    if (!m_resources->edit())
        return;
    ResourceEditDialog dialog(this);
    dialog.setStoredValues(m_resources->value(QStringLiteral("RESOURCE_NAME")).toString(),
                           m_resources->value(QStringLiteral("RESOURCE_COLOR")),
                           m_resources->value(QStringLiteral("RESOURCE_IMAGE_INDEX")));
    finishRow(m_runEditor(dialog), dialog);
}

void ResourceListDialog::finishRow(bool accepted, const ResourceEditDialog &dialog)
{
    if (!m_resources)
        return;
    if (!accepted) {
        // Cancelling drops the appended or edited row, so a rejected Add leaves no empty room
        // behind.
        m_resources->cancel();
        return;
    }
    m_resources->setValue(QStringLiteral("RESOURCE_NAME"), dialog.name());
    m_resources->setValue(QStringLiteral("RESOURCE_COLOR"), dialog.colour());
    m_resources->setValue(QStringLiteral("RESOURCE_IMAGE_INDEX"), dialog.image());
    // A row the database refuses is not left half-typed in the list: the window has said why.
    if (!m_resources->post())
        m_resources->cancel();
    // Sorting again puts a new or renamed room in its place by name.
    sortByName();
}

void ResourceListDialog::btnDeleteClick()
{
    if (!m_resources || m_resources->isEmpty())
        return;
    QList<int> rows = m_grid->selectedDatasetRows();
    // Without a selection, only the current row is deleted.
    if (rows.isEmpty() && m_grid->currentIndex().isValid())
        rows << m_grid->datasetRow(m_grid->currentIndex().row());
    QVariantList ids;
    for (int row : std::as_const(rows))
        ids << m_resources->keyValue(row);
    if (ids.isEmpty())
        return;
    // A meeting never points at a room that is gone: it moves to one the user picks, in the one
    // question that names how many there are; rooms nobody meets in take the plain confirmation.
    const int meetings =
        m_resources->connection()
            .scalar(QStringLiteral("SELECT COUNT(*) FROM MEETING WHERE ") + roomsClause(int(ids.size())), ids)
            .toInt();
    // The plain confirmation is asked only when no meeting uses the rooms; otherwise the room
    // choice in deleteRoomsInUse is the question.
    if (meetings == 0 && !m_confirmDelete())
        return;
    // Repainting is off while the rows go, and is switched back on after both paths.
    m_grid->setUpdatesEnabled(false);
    if (meetings > 0)
        deleteRoomsInUse(rows, ids, meetings);
    else
        m_resources->deleteRows(rows);
    m_grid->setUpdatesEnabled(true);
}

bool ResourceListDialog::deleteRoomsInUse(const QList<int> &rows, const QVariantList &ids, int meetings)
{
    QList<QPair<QVariant, QString>> staying;
    const int nameField = m_resources->fieldIndex(QStringLiteral("RESOURCE_NAME"));
    // Every room that is not being deleted can receive the meetings; both lists hold dataset rows.
    for (int row = 0; row < m_resources->recordCount(); ++row) {
        if (!rows.contains(row))
            staying.append({m_resources->keyValue(row), m_resources->value(row, nameField).toString()});
    }
    const std::optional<QVariant> target = m_chooseRoom(meetings, staying);
    // nullopt means the user cancelled the choice, and nothing has been changed yet.
    if (!target)
        return false;
    data::Connection &connection = m_resources->connection();
    const QString inRooms = roomsClause(int(ids.size()));
    QVariantList moved;
    {
        // Reading the IDs, moving the meetings and deleting the rooms happen inside one
        // transaction, which is committed only when all three succeed.
        data::Transaction transaction(connection);
        QSqlQuery query(connection.database());
        query.prepare(QStringLiteral("SELECT ID FROM MEETING WHERE ") + inRooms);
        for (qsizetype i = 0; i < ids.size(); ++i)
            query.bindValue(int(i), ids.at(i));
        if (!transaction.isActive() || !query.exec())
            return false;
        // The IDs are read before the UPDATE, since afterwards the meetings no longer carry the
        // deleted rooms' IDs.
        while (query.next())
            moved << query.value(0);
        // The target room is bound first and the room IDs follow, in the order of the
        // placeholders; a null target clears RESOURCE_ID.
        if (!connection.exec(QStringLiteral("UPDATE MEETING SET RESOURCE_ID = ? WHERE ") + inRooms,
                             QVariantList{target->isNull() ? QVariant() : *target} + ids)
            || !m_resources->deleteRows(rows) || !transaction.commit()) {
            QMessageBox::warning(this, i18n::catalogueText("msgSaveError"), connection.lastError());
            return false;
        }
    }
    // The calendar shows the meetings in their new room.
    if (m_meetings)
        m_meetings->refreshKeys(moved);
    // Only the moved meetings are refreshed in the calendar, and only once the transaction has
    // been committed.
    return true;
}

} // namespace quorv::meetings
