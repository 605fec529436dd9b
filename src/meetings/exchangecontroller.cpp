#include "exchangecontroller.h"

#include "calendarexport.h"
#include "calendarimport.h"
#include "meetingscontroller.h"

#include "db/meetingqueries.h"
#include "i18n/programtexts.h"
#include "platform/alerts/alertmanager.h"
#include "platform/data/dataset.h"

#include <QApplication>
#include <QFileInfo>
#include <QWidget>
#include <QProgressDialog>

#include <memory>

namespace quorv::meetings {

namespace {

constexpr int importGlyph = 96;
constexpr int exportGlyph = 99;

// A progress window for a file being read or written; it shows only when the work takes a moment.
class ExchangeProgressWindow
{
public:
    ExchangeProgressWindow(QWidget *parent, const QString &title, const QString &label)
        : m_dialog(label, QString(), 0, 100, parent)
    {
        m_dialog.setObjectName(QStringLiteral("exchangeProgress"));
        m_dialog.setWindowTitle(title);
        // At 100 % the bar stays full while the file's meetings are committed.
        m_dialog.setAutoReset(false);
        m_dialog.setWindowModality(Qt::WindowModal);
        m_dialog.setCancelButton(nullptr); // an exchange is one transaction: it ends or fails whole
        m_dialog.setMinimumDuration(300);
        m_dialog.setAutoClose(false);
        m_dialog.setValue(0);
    }
    ExchangeProgress report()
    {
        return [this](qint64 done, qint64 total) {
            m_dialog.setValue(total > 0 ? int(std::min<qint64>(100, done * 100 / total)) : 100);
        };
    }

private:
    QProgressDialog m_dialog;
};

} // namespace

ExchangeController::ExchangeController(const ExchangeContext &context, QObject *parent)
    : QObject(parent), m_context(context)
{
}

void ExchangeController::acCalendarImportExecute()
{
    const ImportChoice choice = m_context.askImportFile ? m_context.askImportFile() : ImportChoice();
    if (choice.path.isEmpty())
        return;
    // What is being typed is stored before the calendar is read again.
    if (m_context.meetings && !m_context.meetings->storePendingWork())
        return;
    QString error;
    std::optional<ImportResult> result;
    {
        ExchangeProgressWindow progress(m_context.window, m_context.text(QStringLiteral("msgImportCalendar")),
                                        i18n::text(QStringLiteral("exchangeReadingEvents")));
        QApplication::setOverrideCursor(Qt::WaitCursor);
        result = importCalendar(*m_context.connection, choice.path,
                                choice.updateImported ? ImportMode::Update : ImportMode::Add, progress.report(), &error);
        QApplication::restoreOverrideCursor();
    }
    if (!result) {
        m_context.dxAlert->show(m_context.text(QStringLiteral("msgImportCalendar")), error, importGlyph);
        return;
    }
    // The new meetings and rooms are the database's now: the calendar reads them.
    m_context.queries->dsetResources->reopen();
    m_context.queries->DsetMeetings->reopen();
    QString text = m_context.text(QStringLiteral("textImportCalendar"));
    if (choice.updateImported)
        text += QLatin1Char('\n') + i18n::text(QStringLiteral("exchangeImportCounts")).arg(result->meetings).arg(result->updated);
    // What could not be kept is said, the first few in full.
    constexpr int shownNotices = 3;
    if (!result->notices.isEmpty())
        text += QLatin1Char('\n') + i18n::text(QStringLiteral("exchangeNotKept")).arg(result->notices.size());
    for (const QString &notice : result->notices.mid(0, shownNotices))
        text += QLatin1Char('\n') + notice;
    if (result->notices.size() > shownNotices)
        text += QLatin1Char('\n') + i18n::text(QStringLiteral("exchangeMoreNotKept")).arg(result->notices.size() - shownNotices);
    m_context.dxAlert->show(m_context.text(QStringLiteral("msgImportCalendar")), text);
}

void ExchangeController::acCalendarExportExecute()
{
    QString path = m_context.askSavePath ? m_context.askSavePath() : QString();
    if (path.isEmpty())
        return;
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".ics");
    // The file holds what the database holds: what is being typed is stored first.
    if (m_context.meetings && !m_context.meetings->storePendingWork())
        return;
    QString error;
    std::optional<ExportResult> result;
    {
        ExchangeProgressWindow progress(m_context.window, m_context.window ? m_context.window->windowTitle() : QString(),
                                        i18n::text(QStringLiteral("exchangeExporting")));
        QApplication::setOverrideCursor(Qt::WaitCursor);
        result = exportCalendar(*m_context.connection, path, progress.report(), &error);
        QApplication::restoreOverrideCursor();
    }
    if (!result) {
        m_context.dxAlert->show(m_context.text(QStringLiteral("msgSaveError")), error, exportGlyph);
        return;
    }
    // Nothing is shown after an export, unless meetings had to be left out.
    QStringList leftOut;
    if (result->withoutStart > 0)
        leftOut << i18n::text(QStringLiteral("exchangeWithoutStart")).arg(result->withoutStart);
    if (result->beyondLastYear > 0)
        leftOut << i18n::text(QStringLiteral("exchangeBeyondLastYear")).arg(result->beyondLastYear);
    if (!leftOut.isEmpty())
        m_context.dxAlert->show(m_context.text(QStringLiteral("msgWarning")), leftOut.join(QLatin1Char('\n')), exportGlyph);
}

} // namespace quorv::meetings
