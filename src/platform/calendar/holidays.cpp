/*
 * Keeps locations in a list by index, each with its own holidays and a visibility flag. Date
 * queries are answered from per-year tables built on first use by yearTable. The tables hold every
 * location's holidays whatever their visibility, so only adding a holiday clears them; visibility
 * is applied when holidaysOn filters. Each change emits changed().
 */
#include "holidays.h"

namespace quorv::scheduler {

Holidays::Holidays(QObject *parent) : QObject(parent) {}

int Holidays::addLocation(const QString &name)
{
    m_locations.append({name, true, {}});
    Q_EMIT changed();
    return int(m_locations.size()) - 1;
}

QString Holidays::locationName(int index) const
{
    return index >= 0 && index < locationCount() ? m_locations.at(index).name : QString();
}

bool Holidays::isLocationVisible(int index) const
{
    return index >= 0 && index < locationCount() && m_locations.at(index).visible;
}

void Holidays::setLocationVisible(int index, bool visible)
{
    // Setting the value a location already has emits nothing.
    if (index < 0 || index >= locationCount() || m_locations.at(index).visible == visible)
        return;
    m_locations[index].visible = visible;
    Q_EMIT changed();
}

QStringList Holidays::visibleLocations() const
{
    QStringList names;
    for (const Location &location : m_locations) {
        if (location.visible)
            names << location.name;
    }
    return names;
}

void Holidays::addHoliday(int location, const QString &name, const HolidayRule &rule)
{
    if (location < 0 || location >= locationCount())
        return;
    m_locations[location].holidays.append({name, rule});
    // Cached years may lack the new holiday, so every year is rebuilt when next asked for.
    m_yearTables.clear();
    Q_EMIT changed();
}

QList<Holidays::Holiday> Holidays::holidays(int location) const
{
    return location >= 0 && location < locationCount() ? m_locations.at(location).holidays : QList<Holiday>();
}

QStringList Holidays::holidaysOn(const QDate &date) const
{
    QStringList names;
    if (!date.isValid())
        return names;
    const auto &table = yearTable(date.year());
    // value() gives an empty list for a day without holidays.
    const QList<QPair<int, QString>> found = table.value(date);
    for (const auto &[location, name] : found) {
        if (isLocationVisible(location))
            names << name;
    }
    return names;
}

const QHash<QDate, QList<QPair<int, QString>>> &Holidays::yearTable(int year) const
{
    auto cached = m_yearTables.constFind(year);
    if (cached != m_yearTables.constEnd())
        return *cached;
    QHash<QDate, QList<QPair<int, QString>>> table;
    // Entries are added in location order and then in list order, which is the order holidaysOn
    // returns.
    for (int location = 0; location < locationCount(); ++location) {
        for (const Holiday &holiday : m_locations.at(location).holidays) {
            const QDate day = holiday.rule.dateIn(year);
            if (day.isValid())
                table[day].append({location, holiday.name});
        }
    }
    // The returned reference points into m_yearTables and lasts only until that cache next
    // changes; holidaysOn copies the day's list out at once.
    return *m_yearTables.insert(year, table);
}

} // namespace quorv::scheduler
