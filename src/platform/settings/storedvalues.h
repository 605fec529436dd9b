#pragma once

#include <QVariant>

#include <optional>

namespace quorv::settings {

// Reading values that the program stored as text, as the window needs them. Each takes a result of
// SettingsStore::ReadRegistryParam, so a failed read (-1) falls back like an absent value.

// A positive whole number of plain decimal digits, surrounding blanks allowed, no larger than maximum.
// "-1", "0", negative numbers, fractions, other digit scripts and numbers wider than maximum give nothing,
// so that a broken stored width can never size a panel to nothing or beyond its window.
std::optional<int> storedWholeNumber(const QVariant &stored, int maximum);

// An on/off switch stored as "1" or "0": only the exact text "1" is on.
bool storedSwitchIsOn(const QVariant &stored);

} // namespace quorv::settings
