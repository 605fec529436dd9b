#pragma once

#include <array>

namespace quorv::ribbon {

// How a ribbon button shows itself, from the widest to the narrowest. A group shrinks through
// these in this order when the ribbon runs out of room.
enum class ButtonMode {
    LargeWithText,
    LargeGlyph,
    SmallWithText,
    SmallGlyph,
};

inline constexpr std::array<ButtonMode, 4> buttonModes{ButtonMode::LargeWithText, ButtonMode::LargeGlyph,
                                                       ButtonMode::SmallWithText, ButtonMode::SmallGlyph};

inline constexpr bool isLarge(ButtonMode mode)
{
    return mode == ButtonMode::LargeWithText || mode == ButtonMode::LargeGlyph;
}

inline constexpr bool showsText(ButtonMode mode)
{
    return mode == ButtonMode::LargeWithText || mode == ButtonMode::SmallWithText;
}

// A group's width in each mode, indexed by the mode's value.
using ModeWidths = std::array<int, buttonModes.size()>;

} // namespace quorv::ribbon
