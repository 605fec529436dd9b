// The settings file as the window reads it at start: the stored texts through the readers that turn
// them into a width, a switch and a language, and the stored layouts into the calendar's state.
#include "fuzzinput.h"

#include "i18n/startuplanguage.h"
#include "platform/scheduler/schedulerstate.h"
#include "platform/settings/settingskeys.h"
#include "platform/settings/settingsstore.h"
#include "platform/settings/storedvalues.h"

#include <QFile>
#include <QSettings>

#include <cstddef>
#include <cstdint>

using namespace quorv;
using namespace quorv::settings;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // QSettings keeps parsed files by path; a new name for each input makes it parse each one.
    static quint64 inputs = 0;
    const QString path = fuzz::inputFile(data, size, QStringLiteral("settings-%1.conf").arg(++inputs));
    const SettingsStore store(path);

    const QVariant width = store.ReadRegistryParam(ACurrentStoreKey, SchedulerPanelWidthValue);
    const std::optional<int> panelWidth = storedWholeNumber(width, 1920);
    if (panelWidth && (*panelWidth <= 0 || *panelWidth > 1920))
        __builtin_trap();
    storedSwitchIsOn(store.ReadRegistryParam(ACurrentStoreKey, ShowDateNavValue));
    i18n::chooseStartupLanguage(store.ReadRegistryParam(ACurrentStoreKey, LanguageValue), 1031);

    // Whatever is stored, the calendar gets a state within its ranges.
    using scheduler::SchedulerState;
    for (const QString &key : {ACurrentStoreKey, ADefaultStoreKey}) {
        if (const std::optional<QByteArray> bytes = store.restoreLayout(key, QStringLiteral("State"))) {
            const std::optional<SchedulerState> state = SchedulerState::fromBytes(*bytes);
            if (state && !(*state == state->normalized()))
                __builtin_trap();
        }
    }
    store.restoreLayout(AMainDockSiteKey, MainDockSiteLayoutName);
    store.restoreLayout(AReportAssignmentsKey, MainViewLayoutName);
    {
        QSettings text(path, QSettings::IniFormat);
        text.beginGroup(QStringLiteral("Scheduler/Current"));
        const SchedulerState state = SchedulerState::load(text);
        if (!(state == state.normalized()))
            __builtin_trap();
    }
    QFile::remove(path);
    return 0;
}
