/*
 * Converts the scheduler's lasting view state to and from two stores: a byte block made of a
 * header line and name=value lines, and the current group of a QSettings. Writing goes through
 * valuesOf and reading through stateFrom, so both stores hold the same names and texts. Reading
 * starts from the designed state, takes only values that parse, and ends with normalized(), which
 * puts out-of-range numbers back to their designed values.
 */
#include "schedulerstate.h"

#include "platform/scheduler/daylayout.h"

#include <QSettings>
#include <QString>

#include <functional>

namespace quorv::scheduler {

namespace {

// The first line of the bytes; fromBytes refuses any block whose first line differs from it.
const QByteArray BytesHeader = QByteArrayLiteral("QuorvSchedulerState 1");

const QString ActiveViewName = QStringLiteral("ActiveView");
const QString DaysShownName = QStringLiteral("DaysShown");
const QString TimeScaleName = QStringLiteral("TimeScale");
const QString DateNavigatorName = QStringLiteral("DateNavigatorShown");
const QString FirstVisibleHourName = QStringLiteral("FirstVisibleHour");

QString viewName(SchedulerState::View view)
{
    return view == SchedulerState::View::Agenda ? QStringLiteral("Agenda") : QStringLiteral("Day");
}

// The state's values as name and text, the one form both the bytes and the settings group use.
QList<std::pair<QString, QString>> valuesOf(const SchedulerState &state)
{
    // For the designed state this gives ActiveView=Day, DaysShown=1, TimeScale=30,
    // DateNavigatorShown=0 and FirstVisibleHour=8.
    return {{ActiveViewName, viewName(state.activeView)},
            {DaysShownName, QString::number(state.daysShown)},
            {TimeScaleName, QString::number(state.minutesPerRow)},
            {DateNavigatorName, state.dateNavigatorShown ? QStringLiteral("1") : QStringLiteral("0")},
            {FirstVisibleHourName, QString::number(state.firstVisibleHour)}};
}

SchedulerState stateFrom(const std::function<QString(const QString &)> &valueNamed)
{
    SchedulerState state;
    const QString view = valueNamed(ActiveViewName);
    // Any text but Agenda, including the empty text of a missing value, leaves the designed Day
    // view.
    if (view == viewName(SchedulerState::View::Agenda))
        state.activeView = SchedulerState::View::Agenda;
    auto readInt = [&](const QString &name, int &target) {
        bool ok = false;
        // A missing value is an empty text, which toInt rejects, so the target keeps its designed
        // number.
        const int value = valueNamed(name).toInt(&ok);
        if (ok)
            target = value;
    };
    readInt(DaysShownName, state.daysShown);
    readInt(TimeScaleName, state.minutesPerRow);
    readInt(FirstVisibleHourName, state.firstVisibleHour);
    const QString navigator = valueNamed(DateNavigatorName);
    if (navigator == QLatin1String("1") || navigator == QLatin1String("0"))
        state.dateNavigatorShown = navigator == QLatin1String("1");
    return state.normalized();
}

} // namespace

SchedulerState SchedulerState::normalized() const
{
    const SchedulerState design = designed();
    SchedulerState state = *this;
    // activeView is checked too because an enum class variable can hold a cast value outside its
    // enumerators.
    if (activeView != View::Day && activeView != View::Agenda)
        state.activeView = design.activeView;
    // Example: DaysShown=50 becomes 1, and FirstVisibleHour=24 becomes 8.
    if (daysShown < 1 || daysShown > MaxDaysShown)
        state.daysShown = design.daysShown;
    if (!DayLayout::isValidScale(minutesPerRow))
        state.minutesPerRow = design.minutesPerRow;
    if (firstVisibleHour < 0 || firstVisibleHour > 23)
        state.firstVisibleHour = design.firstVisibleHour;
    return state;
}

QByteArray SchedulerState::toBytes() const
{
    QByteArray bytes = BytesHeader;
    for (const auto &[name, value] : valuesOf(*this))
        bytes += '\n' + name.toUtf8() + '=' + value.toUtf8();
    return bytes + '\n';
}

std::optional<SchedulerState> SchedulerState::fromBytes(const QByteArray &bytes)
{
    const QList<QByteArray> lines = bytes.split('\n');
    if (lines.isEmpty() || lines.first() != BytesHeader)
        return std::nullopt;
    QHash<QString, QString> values;
    // The header line has no '=', and the empty piece after the final newline is skipped the same
    // way. A later line with the same name replaces an earlier one. The value is everything after
    // the first '=', so a=b=c stores b=c.
    for (const QByteArray &line : lines) {
        const qsizetype equals = line.indexOf('=');
        if (equals > 0)
            values.insert(QString::fromUtf8(line.left(equals)), QString::fromUtf8(line.mid(equals + 1)));
    }
    return stateFrom([&values](const QString &name) { return values.value(name); });
}

void SchedulerState::save(QSettings &settings) const
{
    for (const auto &[name, value] : valuesOf(*this))
        settings.setValue(name, value);
}

SchedulerState SchedulerState::load(const QSettings &settings)
{
    return stateFrom([&settings](const QString &name) {
        const QVariant value = settings.value(name);
        // A value that cannot become text reads as empty, which stateFrom treats as missing.
        return value.canConvert<QString>() ? value.toString() : QString();
    });
}

} // namespace quorv::scheduler
