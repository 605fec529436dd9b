#pragma once

#include "platform/shell/desktopopener.h"

#include <QObject>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

class QDockWidget;
class QTabWidget;
class QWidget;

namespace quorv::alerts {
class AlertManager;
}
namespace quorv::data {
class Dataset;
class PostGuard;
} // namespace quorv::data
namespace quorv::grid {
class DataGrid;
}
namespace quorv::meetings {
class MeetingsController;
}

namespace quorv::content {

class MeetingFiles;

// What the attachments are handled with; the main window owns it all.
struct AttachmentsContext
{
    data::Dataset *dsetAttachment = nullptr; // the rows of the meeting whose details are shown
    meetings::MeetingsController *meetings = nullptr;
    grid::DataGrid *cxAttachment = nullptr;
    QDockWidget *panDetails = nullptr;
    QTabWidget *pcProtocol = nullptr;
    QWidget *pgAttach = nullptr;
    alerts::AlertManager *dxAlert = nullptr;
    // The user's documents folder, asked anew each time.
    std::function<QString()> documentsFolder;
    // The subject a meeting has in the database; nothing when there is no such meeting.
    std::function<std::optional<QString>(qint64 meetingId)> subjectOf;
    // A text of the message catalogue by its entry name, in the interface language.
    std::function<QString(const QString &entry)> text;
    // Opens a file or folder with the desktop's default program (QDesktopServices unless set).
    shell::DesktopOpener open;
    // Asks before the selected rows are deleted (the grids' confirmation unless set).
    std::function<bool(int rows)> confirmDelete;
};

// The files of the meeting whose details are shown (the attachments query's MID, never another
// event selected meanwhile): files dropped on the window are copied into the meeting's folder and
// recorded, a recorded file opens with the desktop's program, its folder opens in the file
// manager, and deleting a record deletes its copy once no other record names it.
class AttachmentsController : public QObject
{
    Q_OBJECT

public:
    explicit AttachmentsController(const AttachmentsContext &context, QObject *parent = nullptr);

    // The drop of files (local file URLs) on the main window. A folder, a missing file or a copy
    // that fails is refused with an alert that names it and the reason, and gets no row; a file
    // the meeting has already gets an alert and no second row; the other items go on.
    void dropFiles(const QList<QUrl> &urls);

    // Replace how files are opened and how a deletion is confirmed.
    void setOpener(shell::DesktopOpener open) { m_context.open = std::move(open); }
    void setDeleteConfirmation(std::function<bool(int rows)> confirm) { m_context.confirmDelete = std::move(confirm); }

public Q_SLOTS:
    void acOpenAttExecute();
    void acAttachmentFolderExecute();
    void acDeleteAttExecute();

private:
    void dsetAttachmentBeforeDelete(data::PostGuard *guard);
    void dsetAttachmentAfterDelete();
    // The shown meeting's files (when asked for); false, with the "Select an event" warning, when no
    // meeting is shown.
    bool shownMeetingFiles(std::unique_ptr<MeetingFiles> *files);
    bool isRecorded(const QString &name) const;
    // A cancellable progress window for the copy of a large file; none for a small one.
    std::function<bool(qint64, qint64)> copyProgress(const QString &name, qint64 size);
    void alert(const QString &captionEntry, const QString &text, int image);
    // Opens a file or folder with the desktop's program, or says that there is none.
    void openWithDesktop(const QString &path);

    AttachmentsContext m_context;
    QStringList m_deletedNames; // rows deleted whose copies go once the deletion is stored
    qint64 m_deletingFor = 0;
};

} // namespace quorv::content
