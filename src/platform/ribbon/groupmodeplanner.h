#pragma once

#include "platform/ribbon/buttonmode.h"

#include <QList>

namespace quorv::ribbon {

// Decides how the groups of a ribbon tab show their buttons in the width there is. Every group
// starts at its widest mode; while the row is too wide, the right-most group that can still get
// narrower steps down to its next narrower mode, so groups on the left keep their large buttons
// longest. A mode that is not narrower than the current one is skipped. When even the narrowest
// modes do not fit, every group is at its narrowest.
class GroupModePlanner
{
public:
    static QList<ButtonMode> plan(int availableWidth, const QList<ModeWidths> &groupWidths, int spacing = 0);

    static int totalWidth(const QList<ModeWidths> &groupWidths, const QList<ButtonMode> &modes, int spacing = 0);
};

} // namespace quorv::ribbon
