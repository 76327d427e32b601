#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

namespace QV::Data {

// Difficulty tiers as a bit set: one flag names a tier, an OR of flags the
// tiers a level offers. The numbers are stored in the records and settings.
enum class NeregolLevel : int32_t {
  Reality = 1,
  Illusion = 2,
  Twist = 4,
  Ruin = 8,
  Neregol = 16,
};

constexpr NeregolLevel operator|(NeregolLevel a, NeregolLevel b) {
  return static_cast<NeregolLevel>(static_cast<int32_t>(a) | static_cast<int32_t>(b));
}
constexpr NeregolLevel operator&(NeregolLevel a, NeregolLevel b) {
  return static_cast<NeregolLevel>(static_cast<int32_t>(a) & static_cast<int32_t>(b));
}
constexpr bool HasTier(NeregolLevel set, NeregolLevel tier) {
  return (static_cast<int32_t>(set) & static_cast<int32_t>(tier)) != 0;
}

constexpr NeregolLevel kAllTiers[] = {NeregolLevel::Reality, NeregolLevel::Illusion,
                                      NeregolLevel::Twist, NeregolLevel::Ruin,
                                      NeregolLevel::Neregol};

// The member name of a single tier ("Twist"); an empty name for anything that
// is not exactly one tier, so a chart path built from it finds nothing.
std::string_view NeregolLevelName(NeregolLevel level);

// A single tier from its member name or its number ("Ruin" or "8"); nothing
// for any other text, sets of tiers included.
std::optional<NeregolLevel> ParseNeregolLevel(std::string_view text);
// A single tier from its number.
std::optional<NeregolLevel> NeregolLevelFromValue(int64_t value);

}  // namespace QV::Data
