#pragma once

#include "holidayrule.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

namespace quorv::scheduler {

// The calendar's holidays, kept per location ("Deutschland", "USA", …), each a name and a rule for
// its day. Each location can be shown or hidden; the views and the date navigator draw the
// holidays of the shown locations and redraw when that choice changes.
class Holidays : public QObject
{
    Q_OBJECT

public:
    struct Holiday
    {
        QString name;
        HolidayRule rule;
    };

    explicit Holidays(QObject *parent = nullptr);

    // Adds a location, shown, and returns its index.
    int addLocation(const QString &name);
    int locationCount() const { return int(m_locations.size()); }
    QString locationName(int index) const;
    // An index outside the list counts as hidden and is left alone when set.
    bool isLocationVisible(int index) const;
    void setLocationVisible(int index, bool visible);
    QStringList visibleLocations() const;

    // Adds a holiday to a location, after those it has; an index outside the list is ignored.
    void addHoliday(int location, const QString &name, const HolidayRule &rule);
    QList<Holiday> holidays(int location) const;

    // The names of the shown locations' holidays on that day, in location and list order.
    QStringList holidaysOn(const QDate &date) const;
    bool isHoliday(const QDate &date) const { return !holidaysOn(date).isEmpty(); }

Q_SIGNALS:
    // A location was added or shown or hidden, or a holiday added.
    void changed();

private:
    struct Location
    {
        QString name;
        bool visible = true;
        QList<Holiday> holidays;
    };
    // Every location's holidays of one year by day, built on first use.
    const QHash<QDate, QList<QPair<int, QString>>> &yearTable(int year) const;

    QList<Location> m_locations;
    mutable QHash<int, QHash<QDate, QList<QPair<int, QString>>>> m_yearTables;
};

} // namespace quorv::scheduler
