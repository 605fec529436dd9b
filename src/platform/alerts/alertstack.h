#pragma once

#include <QList>
#include <QRect>
#include <QSize>

namespace quorv::alerts {

// Where the alerts of a stack go: the oldest sits in the bottom-right corner of the available
// area, each newer one above the one before it. Alerts that no longer fit above the others are
// left out, oldest first, so the newest alert is always shown.
struct AlertStack
{
    static constexpr int margin = 12;
    static constexpr int spacing = 8;

    // sizes are given oldest first. The result has one rectangle per alert that fits, for the
    // newest ones; firstShown() says how many of the oldest were left out.
    static QList<QRect> place(const QRect &available, const QList<QSize> &sizes);
    static qsizetype firstShown(const QRect &available, const QList<QSize> &sizes);
};

} // namespace quorv::alerts
