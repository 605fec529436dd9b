#pragma once

#include <QList>
#include <QObject>
#include <QString>

namespace quorv::scheduler {

// The calendar's holidays, kept per location ("Deutschland", "USA", …). Each location can be shown
// or hidden; the views and the date navigator draw the holidays of the shown locations and redraw
// when that choice changes.
class Holidays : public QObject
{
    Q_OBJECT

public:
    explicit Holidays(QObject *parent = nullptr);

    // Adds a location, shown, and returns its index.
    int addLocation(const QString &name);
    int locationCount() const { return int(m_locations.size()); }
    QString locationName(int index) const;
    // An index outside the list counts as hidden and is left alone when set.
    bool isLocationVisible(int index) const;
    void setLocationVisible(int index, bool visible);
    QStringList visibleLocations() const;

Q_SIGNALS:
    // A location was shown or hidden.
    void changed();

private:
    struct Location
    {
        QString name;
        bool visible = true;
    };
    QList<Location> m_locations;
};

} // namespace quorv::scheduler
