/*
 * Joins the attachments grid, its dataset and the meeting details to the copies that MeetingFiles
 * keeps on disk. Each action first asks shownMeetingFiles for the meeting whose details are shown,
 * and stops with a warning when there is none. Dropped files are copied first and recorded as rows
 * afterwards; when a row cannot be posted, the copy it caused is taken back. Deletion is split
 * over the dataset's signals: beforeDelete collects the names, and afterDelete removes the copies
 * that no remaining row names, but only while the same meeting is still shown.
 */
#include "attachmentscontroller.h"

#include "attachmentfiles.h"
#include "i18n/programtexts.h"
#include "meetings/meetingscontroller.h"
#include "platform/alerts/alertmanager.h"
#include "platform/data/dataset.h"
#include "platform/grid/datagrid.h"
#include "platform/strings/stringsstore.h"

#include <QDir>
#include <QApplication>
#include <QDockWidget>
#include <QFileInfo>
#include <QMessageBox>
#include <QProgressDialog>
#include <QTabWidget>

namespace quorv::content {

namespace {

// The dataset field holding a stored file name; every lookup of a copy goes by it.
const QString nameField = QStringLiteral("ATTACH_FILE_NAME");

// The pictures of the alerts: a warning on opening, a refused file on saving.
constexpr int openWarningImage = 93;
constexpr int dropWarningImage = 157;

// The wait cursor for as long as the drop is read, also when it ends early.
struct WaitCursor
{
    // Override cursors stack in Qt, so each constructor must be matched by exactly one restore;
    // copying is deleted so that no copy can restore a second time.
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;
};

// A file's last change, to the two seconds the stored form keeps.
QDateTime storedChangeTime(const QString &path)
{
    const QDateTime changed = QFileInfo(path).lastModified();
    const QTime time = changed.time();
    // The seconds are rounded down to an even number and the milliseconds dropped: 10:15:37.480
    // becomes 10:15:36.
    return QDateTime(changed.date(), QTime(time.hour(), time.minute(), time.second() - time.second() % 2));
}

} // namespace

AttachmentsController::AttachmentsController(const AttachmentsContext &context, QObject *parent)
    : QObject(parent), m_context(context)
{
    if (!m_context.open)
        m_context.open = shell::openWithDesktop;
    if (!m_context.confirmDelete) {
        // The default confirmation uses the grid's text for one focused row or for several
        // selected rows, and agrees only on Ok; Cancel is the default button.
        m_context.confirmDelete = [this](int rows) {
            const QString question = strings::text(rows > 1 ? QStringLiteral("scxGridDeletingSelectedConfirmationText")
                                                             : QStringLiteral("scxGridDeletingFocusedConfirmationText"));
            return QMessageBox::question(m_context.cxAttachment, m_context.text(QStringLiteral("msgWarning")), question,
                                         QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Cancel)
                   == QMessageBox::Ok;
        };
    }
    // The delete signals fill m_deletedNames and then remove the copies; a double click on the
    // grid opens the current attachment.
    connect(m_context.dsetAttachment, &data::Dataset::beforeDelete, this,
            &AttachmentsController::dsetAttachmentBeforeDelete);
    connect(m_context.dsetAttachment, &data::Dataset::afterDelete, this,
            &AttachmentsController::dsetAttachmentAfterDelete);
    connect(m_context.cxAttachment, &QAbstractItemView::doubleClicked, this, &AttachmentsController::acOpenAttExecute);
}

bool AttachmentsController::shownMeetingFiles(std::unique_ptr<MeetingFiles> *files)
{
    // An ID of zero or below, or one the database no longer has, counts as no meeting shown.
    const qint64 meeting = m_context.meetings->detailMeetingId();
    const std::optional<QString> subject = meeting > 0 ? m_context.subjectOf(meeting) : std::nullopt;
    if (!subject) {
        m_context.meetings->warnNoEvent();
        return false;
    }
    if (files)
        *files = std::make_unique<MeetingFiles>(m_context.documentsFolder(), *subject, meeting);
    return true;
}

bool AttachmentsController::isRecorded(const QString &name) const
{
    const data::Dataset &rows = *m_context.dsetAttachment;
    // A linear search over every loaded row, so its cost grows with the number of rows in the
    // dataset.
    const int field = rows.fieldIndex(nameField);
    for (int row = 0; row < rows.recordCount(); ++row)
        if (rows.value(row, field).toString() == name)
            return true;
    return false;
}

void AttachmentsController::alert(const QString &captionEntry, const QString &text, int image)
{
    m_context.dxAlert->show(m_context.text(captionEntry), text, image);
}

void AttachmentsController::openWithDesktop(const QString &path)
{
    // When the opener reports a failure, the alert names the path in the platform's own
    // separators.
    if (!m_context.open(QUrl::fromLocalFile(path)))
        alert(QStringLiteral("msgInfo"), i18n::text(QStringLiteral("shellNoProgram")).arg(QDir::toNativeSeparators(path)), -1);
}

MeetingFiles::Progress AttachmentsController::copyProgress(const QString &name, qint64 size)
{
    // Small files are copied before a dialog could be read.
    constexpr qint64 largeFile = 64 << 20;
    // Below 64 MiB no hook is returned and store copies without progress; for a larger file the
    // dialog may appear only after 500 ms.
    if (size < largeFile)
        return {};
    // The dialog is kept alive by the shared pointer inside the returned lambda, for as long as
    // that progress hook exists.
    auto dialog = std::make_shared<QProgressDialog>(i18n::text(QStringLiteral("attachCopying")).arg(name),
                                                    strings::text(QStringLiteral("scxCancel")), 0, 1000,
                                                    m_context.cxAttachment->window());
    dialog->setWindowModality(Qt::WindowModal);
    dialog->setMinimumDuration(500);
    dialog->setAutoClose(false);
    return [dialog](qint64 copied, qint64 total) {
        // The progress is scaled to 0..1000: 30 MiB of 120 MiB gives 250, and an empty file shows
        // 1000.
        dialog->setValue(total > 0 ? int(copied * 1000 / total) : 1000); // modal: keeps the window painted
        return !dialog->wasCanceled();
    };
}

void AttachmentsController::dropFiles(const QList<QUrl> &urls)
{
    // The attachments tab is brought forward only when the details panel is visible.
    if (m_context.panDetails->isVisible())
        m_context.pcProtocol->setCurrentWidget(m_context.pgAttach);
    if (!m_context.meetings->hasShownMeeting()) {
        alert(QStringLiteral("msgWarning"), m_context.text(QStringLiteral("textEventNotSelected")), dropWarningImage);
        return;
    }
    std::unique_ptr<MeetingFiles> files;
    if (!shownMeetingFiles(&files))
        return;
    data::Dataset &rows = *m_context.dsetAttachment;
    // A row still being edited is settled first; if that fails, none of the dropped files are
    // handled.
    if (!rows.settlePendingRow())
        return;
    const qint64 meeting = m_context.meetings->detailMeetingId();

    // Held until the function returns, on every path out of it.
    const WaitCursor wait;
    for (const QUrl &url : urls) {
        const QString path = url.toLocalFile();
        const QString name = QFileInfo(path).fileName();
        // A URL that is not local gives an empty path; either way the item gets an alert with its
        // display text, and the next item goes on.
        if (!url.isLocalFile() || path.isEmpty()) {
            alert(QStringLiteral("msgSaveError"), i18n::text(QStringLiteral("attachMissing")).arg(url.toDisplayString()),
                  dropWarningImage);
            continue;
        }
        QString error;
        // Each file gets its own progress hook, sized from its length, so only large files show a
        // dialog.
        const MeetingFiles::Outcome outcome = files->store(path, &error, copyProgress(name, QFileInfo(path).size()));
        if (outcome == MeetingFiles::Outcome::Cancelled)
            break; // the user stopped the drop: nothing of this file is kept, the rest is not copied
        if (outcome == MeetingFiles::Outcome::Refused) {
            alert(QStringLiteral("msgSaveError"), error, dropWarningImage);
            continue;
        }
        // A copy already in the folder that no record names (left by an older version, or saved
        // there by hand) is recorded; a second record of the same file is not.
        if (outcome == MeetingFiles::Outcome::AlreadyStored && isRecorded(name)) {
            alert(QStringLiteral("msgSaveError"), i18n::text(QStringLiteral("attachAlreadyStored")).arg(name),
                  dropWarningImage);
            continue;
        }
        // The chain stops at the first step that fails, so no later field is set once one is
        // refused.
        const bool recorded = rows.append() && rows.setValue(QStringLiteral("MEETING_ID"), meeting)
                              && rows.setValue(QStringLiteral("ATTACH_FILE_PATH"), path)
                              && rows.setValue(nameField, name)
                              && rows.setValue(QStringLiteral("FILE_CREATE_DATE"), storedChangeTime(path)) && rows.post();
        if (!recorded) {
            // The query has said why; a copy made for this row goes again, so nothing is half-kept.
            if (rows.hasPendingRow())
                rows.cancel();
            // Only a copy made by this drop is removed, because an AlreadyStored file was there
            // before. The loop ends, since the dataset has refused a row.
            if (outcome == MeetingFiles::Outcome::Copied)
                files->removeCopy(name, &error);
            break;
        }
    }
}

void AttachmentsController::acOpenAttExecute()
{
    // An empty dataset has no current row to open.
    if (m_context.dsetAttachment->isEmpty())
        return;
    std::unique_ptr<MeetingFiles> files;
    if (!shownMeetingFiles(&files))
        return;
    // A copy that cannot be found (or a stored name that is no plain file name) opens nothing.
    const QString copy = files->copyOf(m_context.dsetAttachment->value(nameField).toString());
    if (!copy.isEmpty())
        openWithDesktop(copy);
}

void AttachmentsController::acAttachmentFolderExecute()
{
    std::unique_ptr<MeetingFiles> files;
    if (!shownMeetingFiles(&files))
        return;
    // Today's folder when it exists, otherwise the first older one by name; nothing opens when the
    // meeting has no folder yet.
    const QStringList folders = files->existingFolders();
    if (!folders.isEmpty())
        openWithDesktop(folders.first());
}

void AttachmentsController::acDeleteAttExecute()
{
    data::Dataset &rows = *m_context.dsetAttachment;
    if (rows.isEmpty())
        return;
    if (!shownMeetingFiles(nullptr))
        return;
    QList<int> selected = m_context.cxAttachment->selectedDatasetRows();
    // Without a selection the current row stands in, so a row that is only focused can still be
    // deleted.
    if (selected.isEmpty() && rows.currentRow() >= 0)
        selected << rows.currentRow();
    if (selected.isEmpty() || !m_context.confirmDelete(int(selected.size())))
        return;
    // Both are set before deleteRows, during which the beforeDelete handler collects the names;
    // when deleteRows fails, the collected names are dropped, so no copy is deleted.
    m_deletedNames.clear();
    m_deletingFor = m_context.meetings->detailMeetingId();
    if (!rows.deleteRows(selected))
        m_deletedNames.clear();
}

// The copy goes once the deletion is stored, so a deletion that fails keeps both.
void AttachmentsController::dsetAttachmentBeforeDelete(data::PostGuard *)
{
    // Reads the name of the current row, so each row being deleted has to be current when the
    // dataset signals.
    m_deletedNames << m_context.dsetAttachment->value(nameField).toString();
}

void AttachmentsController::dsetAttachmentAfterDelete()
{
    // Nothing is removed once another meeting has been shown since the deletion began, because
    // isRecorded would then check that meeting's rows.
    if (m_deletedNames.isEmpty() || m_deletingFor != m_context.meetings->detailMeetingId())
        return;
    const std::optional<QString> subject = m_context.subjectOf(m_deletingFor);
    if (!subject)
        return;
    const MeetingFiles files(m_context.documentsFolder(), *subject, m_deletingFor);
    // The list is taken out and left empty before the loop, so a later afterDelete without new
    // names removes nothing.
    const QStringList names = std::exchange(m_deletedNames, {});
    for (const QString &name : names) {
        // Two older records may name one copy: it stays while one of them does.
        if (isRecorded(name))
            continue;
        QString error;
        if (!files.removeCopy(name, &error))
            alert(QStringLiteral("msgSaveError"), error, openWarningImage);
    }
}

} // namespace quorv::content
