#pragma once

#include <QColor>
#include <QString>
#include <QVariant>

namespace quorv::scheduler {

// A resource (a meeting room) that events belong to by their resourceId.
struct SchedulerResource
{
    QVariant id;
    QString name;
    QColor color;
    int glyphIndex = -1; // into the owner's small glyph list, -1 = none

    bool operator==(const SchedulerResource &other) const = default;
};

} // namespace quorv::scheduler
