#pragma once

#include <QByteArray>

#include <optional>

class QSettings;

namespace quorv::scheduler {

// The calendar control's view state that outlives a run: which view is active, how many days it shows,
// the time scale, whether the date navigator is shown and the hour the day view is scrolled to. Stored as
// bytes (a component layout) or as text values in a settings group; whatever cannot be read keeps the
// designed value, so a damaged store never breaks the view.
struct SchedulerState
{
    enum class View { Day = 0, Agenda = 1 };

    static constexpr int MaxDaysShown = 42;

    View activeView = View::Day;
    int daysShown = 1;
    int minutesPerRow = 30;
    bool dateNavigatorShown = false;
    // The day view opens scrolled to this hour, an hour before the designed work time begins.
    int firstVisibleHour = 8;

    // The state the control is designed with (what a reset returns to).
    static SchedulerState designed() { return {}; }
    // Out-of-range values replaced by the designed ones.
    SchedulerState normalized() const;

    QByteArray toBytes() const;
    // Nothing when the bytes are not a stored state at all; single unreadable values keep the designed value.
    static std::optional<SchedulerState> fromBytes(const QByteArray &bytes);

    // Writes the values, as text, into the settings' current group.
    void save(QSettings &settings) const;
    // Reads the values of the settings' current group; missing or unreadable ones keep the designed value.
    static SchedulerState load(const QSettings &settings);

    bool operator==(const SchedulerState &other) const = default;
};

} // namespace quorv::scheduler
