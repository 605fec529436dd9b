/*
 * Reads and writes the main window's kept state through one settings store, a report filter file
 * and the calendar and report hooks, each hook called only when set. Designed states go under the
 * default key, and restoreDesignedCalendar reads them back from there. What the user left at close
 * goes under the current key, and the restore calls made at showing read it back. Plain values are
 * written as text, layouts go through the store's layout calls, and the report filter is kept in
 * its own file.
 */
#include "windowsettings.h"

#include "platform/settings/settingskeys.h"
#include "platform/settings/storedvalues.h"

#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QFileInfo>
#include <QMainWindow>
#include <QSaveFile>

namespace quorv::app {

using namespace settings;

WindowSettings::WindowSettings(const SettingsStore &store, const QString &filterFile)
    : m_store(store), m_filterFile(filterFile)
{
}

void WindowSettings::storeDesignedStates() const
{
    // The design is written under the default key, apart from the current key that saveAtClose
    // fills, so the user's later changes never overwrite it.
    if (calendar.store)
        calendar.store(m_store, ADefaultStoreKey);
    if (report.layout)
        m_store.storeLayout(AReportAssignmentsKey, DefaultViewLayoutName, report.layout());
}

QVariant WindowSettings::storedLanguage() const
{
    return m_store.ReadRegistryParam(ACurrentStoreKey, LanguageValue);
}

std::optional<int> WindowSettings::restorePanelWidth(QMainWindow *window) const
{
    // The window's current width is passed along with the stored value; the dock layout is loaded
    // only when a width comes back, so a store without one leaves the window's docks untouched.
    const std::optional<int> width = storedWholeNumber(m_store.ReadRegistryParam(ACurrentStoreKey, SchedulerPanelWidthValue), window->width());
    if (width) {
        if (const std::optional<QByteArray> layout = m_store.restoreLayout(AMainDockSiteKey, MainDockSiteLayoutName))
            window->restoreState(*layout);
    }
    return width;
}

bool WindowSettings::storedDateNavigatorShown() const
{
    return storedSwitchIsOn(m_store.ReadRegistryParam(ACurrentStoreKey, ShowDateNavValue));
}

void WindowSettings::restoreComponentStates() const
{
    if (calendar.restore)
        calendar.restore(m_store, ACurrentStoreKey);
    if (report.applyLayout) {
        // This reads the layout named MainViewLayoutName, not the DefaultViewLayoutName that
        // storeDesignedStates writes.
        if (const std::optional<QByteArray> layout = m_store.restoreLayout(AReportAssignmentsKey, MainViewLayoutName))
            report.applyLayout(*layout);
    }
}

void WindowSettings::restoreDesignedCalendar() const
{
    if (calendar.restore)
        calendar.restore(m_store, ADefaultStoreKey);
}

void WindowSettings::restoreReportFilter() const
{
    if (!report.applyFilter)
        return;
    QFile file(m_filterFile);
    // A missing or unreadable filter file is no error: the report keeps whatever filter it already
    // has.
    if (!file.open(QIODevice::ReadOnly))
        return;
    report.applyFilter(file.readAll());
}

void WindowSettings::saveAtClose(const QMainWindow *window, const QDockWidget *panel, const QString &language,
                                 bool dateNavigatorShown) const
{
    if (calendar.store)
        calendar.store(m_store, ACurrentStoreKey);
    m_store.WriteRegistryParam(ACurrentStoreKey, SchedulerPanelWidthValue, QString::number(panel->width()));
    m_store.WriteRegistryParam(ACurrentStoreKey, LanguageValue, language);
    // Written as "1" or "0", the text that storedDateNavigatorShown reads back.
    m_store.WriteRegistryParam(ACurrentStoreKey, ShowDateNavValue, dateNavigatorShown ? QStringLiteral("1") : QStringLiteral("0"));
    m_store.storeLayout(AMainDockSiteKey, MainDockSiteLayoutName, window->saveState());

    // An unset activeFilter hook counts as no active filter, so the old filter file is removed.
    const std::optional<QByteArray> filter = report.activeFilter ? report.activeFilter() : std::nullopt;
    if (!filter) {
        QFile::remove(m_filterFile);
        return;
    }
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // open or a short write leaves the previous filter file as it was.
    QDir().mkpath(QFileInfo(m_filterFile).absolutePath());
    QSaveFile file(m_filterFile);
    if (file.open(QIODevice::WriteOnly) && file.write(*filter) == filter->size())
        file.commit();
}

} // namespace quorv::app
