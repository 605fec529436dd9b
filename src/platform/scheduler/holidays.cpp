/*
 * Keeps an ordered list of named locations, each with a shown flag, and emits changed() only when
 * a location is added or a flag actually flips. Indices are list positions handed out by
 * addLocation() in order, the first being 0. Every getter and setter treats an index outside the
 * list as absent.
 */
#include "holidays.h"

namespace quorv::scheduler {

Holidays::Holidays(QObject *parent) : QObject(parent) {}

int Holidays::addLocation(const QString &name)
{
    m_locations.append({name, true});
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

} // namespace quorv::scheduler
