/*
 * Converts single tiers to and from their names and stored numbers; both lookups walk kAllTiers,
 * so sets of tiers match nothing.
 */
#include "game/data/NeregolLevel.h"

#include <charconv>

namespace QV::Data {

std::string_view NeregolLevelName(NeregolLevel level) {
  switch (level) {
    case NeregolLevel::Reality: return "Reality";
    case NeregolLevel::Illusion: return "Illusion";
    case NeregolLevel::Twist: return "Twist";
    case NeregolLevel::Ruin: return "Ruin";
    case NeregolLevel::Neregol: return "Neregol";
  }
  return {};
}

std::optional<NeregolLevel> NeregolLevelFromValue(int64_t value) {
  for (NeregolLevel tier : kAllTiers) {
    if (static_cast<int64_t>(tier) == value) return tier;
  }
  return std::nullopt;
}

std::optional<NeregolLevel> ParseNeregolLevel(std::string_view text) {
  for (NeregolLevel tier : kAllTiers) {
    if (NeregolLevelName(tier) == text) return tier;
  }
  int64_t value = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  // from_chars stops at the first character it cannot use, so "8x" gives 8 with ptr short of the
  // end and is refused here.
  if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
  return NeregolLevelFromValue(value);
}

}  // namespace QV::Data
