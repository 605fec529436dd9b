#pragma once

#include "platform/settings/settingsstore.h"

#include <QByteArray>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>

class QDockWidget;
class QMainWindow;

namespace quorv::app {

// What the main window keeps between runs, and the order in which it is restored and saved. The
// calendar and the report grid keep their own state in their own form; they plug in through the
// hooks below, and a hook not set is skipped.
class WindowSettings
{
public:
    // A component that stores its state below a key path.
    struct ComponentState
    {
        std::function<void(const settings::SettingsStore &store, const QString &key)> store;
        std::function<void(const settings::SettingsStore &store, const QString &key)> restore;
    };
    // The report grid: its layouts by name and its filter as bytes.
    struct ReportState
    {
        std::function<QByteArray()> layout;
        std::function<void(const QByteArray &layout)> applyLayout;
        // The active filter, or nothing when none is active.
        std::function<std::optional<QByteArray>()> activeFilter;
        std::function<void(const QByteArray &filter)> applyFilter;
    };

    WindowSettings(const settings::SettingsStore &store, const QString &filterFile);

    ComponentState calendar;
    ReportState report;

    const settings::SettingsStore &store() const { return m_store; }
    QString filterFile() const { return m_filterFile; }

    // At creation: the designed states, rewritten at every start so a reset restores today's design.
    void storeDesignedStates() const;
    // At creation: the stored "Language", or -1 when the store cannot deliver it.
    QVariant storedLanguage() const;

    // At showing: the calendar panel's stored width, when it is a usable whole number for this
    // window, after loading the dock layout; nothing, and no dock layout, otherwise. The caller
    // gives the panel the width last, since the dock layout holds a width of its own.
    std::optional<int> restorePanelWidth(QMainWindow *window) const;
    // At showing: whether the date navigator was shown ("1" only).
    bool storedDateNavigatorShown() const;
    // At showing: the calendar's state and the report's saved layout.
    void restoreComponentStates() const;
    // The calendar's designed state, views and their settings included (acMeetsResetSets).
    void restoreDesignedCalendar() const;
    // At showing: the report filter saved at the last close, when there is one and it can be read.
    void restoreReportFilter() const;

    // At close, in this order: the calendar's state, the panel width, the language box's text, the
    // date navigator's switch, the dock layout, then the report filter file (written when a filter
    // is active, removed when not). Failures are silent: closing never stops for them.
    void saveAtClose(const QMainWindow *window, const QDockWidget *panel, const QString &language, bool dateNavigatorShown) const;

private:
    const settings::SettingsStore &m_store;
    QString m_filterFile;
};

} // namespace quorv::app
