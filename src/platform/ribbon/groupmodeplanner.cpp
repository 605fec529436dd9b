/*
 * Computes, for each ribbon group, the display mode that lets a row of groups fit a width, using
 * each group's width in every mode. plan starts every group at LargeWithText and narrows groups
 * from the right-most one leftward. It keeps a running total rather than re-summing the row after
 * each step. totalWidth gives a row's width for chosen modes, including the spacing between
 * groups.
 */
#include "platform/ribbon/groupmodeplanner.h"

namespace quorv::ribbon {

namespace {

int widthIn(const ModeWidths &widths, ButtonMode mode)
{
    return widths[static_cast<std::size_t>(mode)];
}

// The first mode after `current` that is narrower than it, or `current` when there is none.
ButtonMode nextNarrower(const ModeWidths &widths, ButtonMode current)
{
    // Example: from LargeWithText with widths {100, 100, 70, 50}, LargeGlyph is skipped because it
    // is not narrower, and SmallWithText is returned.
    const int currentWidth = widthIn(widths, current);
    for (auto index = static_cast<std::size_t>(current) + 1; index < buttonModes.size(); ++index)
        if (widths[index] < currentWidth)
            return buttonModes[index];
    return current;
}

} // namespace

QList<ButtonMode> GroupModePlanner::plan(int availableWidth, const QList<ModeWidths> &groupWidths, int spacing)
{
    QList<ButtonMode> modes(groupWidths.size(), ButtonMode::LargeWithText);
    int total = totalWidth(groupWidths, modes, spacing);
    // Example: two groups of widths {100, 80, 60, 40}, spacing 4, available 150: the total is 204.
    // The right group steps to 80, 60, then 40, giving 144, and the left group stays
    // LargeWithText.
    for (qsizetype group = groupWidths.size() - 1; group >= 0 && total > availableWidth; --group) {
        while (total > availableWidth) {
            const ButtonMode current = modes[group];
            const ButtonMode narrower = nextNarrower(groupWidths[group], current);
            if (narrower == current)
                break;
            total -= widthIn(groupWidths[group], current) - widthIn(groupWidths[group], narrower);
            modes[group] = narrower;
        }
    }
    return modes;
}

int GroupModePlanner::totalWidth(const QList<ModeWidths> &groupWidths, const QList<ButtonMode> &modes, int spacing)
{
    int total = 0;
    // Stops at the shorter list, but spacing still counts every entry of groupWidths. An empty
    // list gives 0.
    for (qsizetype group = 0; group < groupWidths.size() && group < modes.size(); ++group)
        total += widthIn(groupWidths[group], modes[group]);
    if (groupWidths.size() > 1)
        total += spacing * int(groupWidths.size() - 1);
    return total;
}

} // namespace quorv::ribbon
