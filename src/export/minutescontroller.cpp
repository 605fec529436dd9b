/*
 * Runs the window's two minutes actions: exporting the shown meeting's minutes to a file, and
 * opening the user's own copy of the template for editing. acExportToWordExecute reads the
 * meeting's subject and start, proposes a file name in the meeting's folder and asks for a path.
 * It then gathers the grids' shown columns and the editor's text into MinutesExportOptions and
 * calls ExportToWordTemplate while a progress window shows each step. Both actions end by handing
 * the resulting file to open, which shows a message when no program takes it.
 */
#include "minutescontroller.h"

#include "exporttowordtemplate.h"
#include "minutescontent.h"
#include "minutesprogresswindow.h"
#include "minutestemplate.h"

#include "content/documentarea.h"
#include "i18n/programtexts.h"
#include "meetings/meetingscontroller.h"
#include "platform/alerts/alertmanager.h"
#include "platform/data/connection.h"
#include "platform/data/dataset.h"
#include "platform/data/field.h"
#include "platform/grid/datagrid.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QTextEdit>

namespace quorv::exporting {

namespace {

constexpr int warningImage = 157;

} // namespace

MinutesController::MinutesController(const MinutesContext &context, QObject *parent) : QObject(parent), m_context(context) {}

// The caption, a hyphen, the subject made fit for a file name, a space, and the short date with
// refused characters replaced by '-'. An invalid date leaves the name ending in the space.
QString MinutesController::proposedFileName(const QString &caption, const QString &subject, const QDate &date,
                                            const QString &language)
{
    const QString day = date.isValid() ? MinutesContent::shortDate(MinutesContent::localeOf(language), date) : QString();
    return caption + u'-' + content::ClearStringForDir(subject) + u' ' + content::replaceRefusedCharacters(day, u'-');
}

QList<MinutesColumn> MinutesController::shownColumns(const grid::DataGrid &grid, bool withoutDone)
{
    QList<MinutesColumn> columns;
    const QHeaderView *header = grid.horizontalHeader();
    const QList<grid::GridColumn> &designed = grid.columnsModel()->columns();
    // Walks the header in visual order so the columns come out as the user arranged them;
    // logicalIndex maps each slot back to the model column whose field and caption are used.
    for (int visual = 0; visual < header->count(); ++visual) {
        const int column = header->logicalIndex(visual);
        // Out-of-range and hidden columns are skipped, so only what the grid shows goes into the
        // document.
        if (column < 0 || column >= designed.size() || grid.isColumnHidden(column))
            continue;
        const grid::GridColumn &shown = designed.at(column);
        if (withoutDone && shown.field.compare(QLatin1String("DONE"), Qt::CaseInsensitive) == 0)
            continue;
        const QString caption = grid.model()->headerData(column, Qt::Horizontal).toString();
        // The tables share their width as the grid does.
        const int weight = std::max(1, header->sectionSize(column) / 20);
        // The caption the grid shows is used for all four languages, so the document repeats the
        // grid's wording.
        columns << MinutesColumn{shown.field, caption, caption, caption, caption, weight};
    }
    return columns;
}

void MinutesController::acExportToWordExecute()
{
    if (!m_context.meetings->hasShownMeeting()) {
        m_context.dxAlert->show(m_context.text(QStringLiteral("msgWarning")), m_context.text(QStringLiteral("textEventNotSelected")),
                                warningImage);
        return;
    }
    // The meeting whose details and minutes are shown, whatever else is selected meanwhile.
    const qint64 meeting = m_context.meetings->detailMeetingId();
    const QVariant subject =
        m_context.connection->scalar(QStringLiteral("SELECT MEET_SUBJECT FROM MEETING WHERE ID = ?"), {meeting});
    const QVariant start = m_context.connection->scalar(QStringLiteral("SELECT START FROM MEETING WHERE ID = ?"), {meeting});
    // An invalid subject ends the action with the no-event warning before any folder is made.
    if (!subject.isValid()) {
        m_context.meetings->warnNoEvent();
        return;
    }
    const QString language = m_context.language();
    const QString folder = content::meetingFolderPath(m_context.documentsFolder(), subject.toString(), meeting);
    QDir().mkpath(folder);
    const QDate day = data::dateTimeFromStorage(start.toString()).date();
    const QString proposed = QDir(folder).filePath(
        proposedFileName(m_context.text(QStringLiteral("textFileDefaultCaption")), subject.toString(), day, language)
        + QStringLiteral(".docx"));
    QString path = m_context.askSavePath(proposed);
    if (path.isEmpty())
        return;
    // A name typed without an extension gets .docx, so "minutes" is saved as "minutes.docx".
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".docx");

    MinutesProgressWindow progress(m_context.text(QStringLiteral("msgPreparingExportToWord")), m_context.window);
    progress.show();
    // repaint draws the window at once, because the export below runs synchronously on this
    // thread.
    progress.repaint();
    MinutesExportOptions options;
    options.language = language;
    options.programFolder = m_context.programFolder;
    // The editor's current text is passed so that unsaved minutes are exported as shown; with no
    // editor the stored minutes are used.
    if (m_context.MOMEditor)
        options.minutesHtml = m_context.MOMEditor->toHtml();
    // The lambda holds progress by reference; that is sound because it is called only during
    // ExportToWordTemplate, while progress still exists.
    options.progress = [&progress](const QString &message) { progress.showMessage(message); };
    options.participantColumns = shownColumns(*m_context.gParticipants, false);
    options.assignmentColumns = shownColumns(*m_context.gAssignments, true);
    QString error;
    // The wait cursor is restored and the progress window is closed before any alert, whether the
    // export succeeded or not.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool written = ExportToWordTemplate(*m_context.connection, meeting, path, options, &error);
    QApplication::restoreOverrideCursor();
    progress.close();
    if (!written) {
        m_context.dxAlert->show(m_context.text(QStringLiteral("msgSaveError")), error);
        return;
    }
    open(path);
}

void MinutesController::acWordTemplateExecute()
{
    const QString language = m_context.language();
    const QString copy = MinutesTemplate::userCopyPath(language);
    // An empty copy path ends the action without a message.
    if (copy.isEmpty())
        return;
    // The user edits a copy of their own; the installed template stays as it came.
    if (!QFileInfo::exists(copy)) {
        const QString installed = MinutesTemplate::installedPath(language, m_context.programFolder);
        // With no installed template to copy, the action also ends without a message.
        if (installed.isEmpty() || !QFileInfo(installed).isFile())
            return;
        QFile source(installed);
        if (!QDir().mkpath(QFileInfo(copy).path()) || !source.copy(copy)) {
            m_context.dxAlert->show(m_context.text(QStringLiteral("msgSaveError")),
                                    QDir::toNativeSeparators(copy) + QStringLiteral(": ") + source.errorString());
            return;
        }
        // The owner is given write permission because a copied file keeps the source's
        // permissions, and the installed template may be read-only.
        QFile::setPermissions(copy, QFile::permissions(copy) | QFileDevice::WriteOwner);
    }
    open(copy);
}

void MinutesController::open(const QString &path)
{
    // When no program opens the file, an info message names the path.
    if (!m_context.open(QUrl::fromLocalFile(path)))
        m_context.dxAlert->show(m_context.text(QStringLiteral("msgInfo")),
                                i18n::text(QStringLiteral("shellNoProgram")).arg(QDir::toNativeSeparators(path)));
}

} // namespace quorv::exporting
