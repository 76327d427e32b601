/*
 * Maps a tier to its array index and short label, picks the highest or lowest tier of a set, and
 * formats a difficulty for display. Index throws on a value that is not one tier, while Abbr
 * answers with a placeholder.
 */
#include "game/data/LevelDataHelper.h"

#include <array>
#include <charconv>

namespace QV::Data {

// The base class is initialised first, so its text is built from paramName before the name is
// moved into the member.
ArgumentOutOfRangeError::ArgumentOutOfRangeError(std::string paramName, int64_t actualValue,
                                                 const std::string& message)
    : std::out_of_range(message + " (Parameter '" + paramName + "', actual value " +
                        std::to_string(actualValue) + ")"),
      paramName_(std::move(paramName)),
      actualValue_(actualValue),
      message_(message) {}

int LevelDataHelper::Index(NeregolLevel diffs) {
  switch (diffs) {
    case NeregolLevel::Reality: return 0;
    case NeregolLevel::Illusion: return 1;
    case NeregolLevel::Twist: return 2;
    case NeregolLevel::Ruin: return 3;
    case NeregolLevel::Neregol: return 4;
  }
  throw ArgumentOutOfRangeError("diffs", static_cast<int64_t>(diffs), "Level Harder is invalid");
}

std::string LevelDataHelper::Abbr(NeregolLevel diffs) {
  switch (diffs) {
    case NeregolLevel::Reality: return "RL";
    case NeregolLevel::Illusion: return "IS";
    case NeregolLevel::Twist: return "TT";
    case NeregolLevel::Ruin: return "RU";
    case NeregolLevel::Neregol: return "ND";
  }
  return "??";
}

// Tests from high to low, so 5 (Reality with Twist) gives Twist; Neregol is not tested, so 17
// gives Reality.
NeregolLevel LevelDataHelper::Max(NeregolLevel diffs) {
  for (NeregolLevel tier :
       {NeregolLevel::Ruin, NeregolLevel::Twist, NeregolLevel::Illusion, NeregolLevel::Reality}) {
    if (HasTier(diffs, tier)) return tier;
  }
  return NeregolLevel::Neregol;
}

NeregolLevel LevelDataHelper::Min(NeregolLevel diffs) {
  for (NeregolLevel tier :
       {NeregolLevel::Reality, NeregolLevel::Illusion, NeregolLevel::Twist, NeregolLevel::Ruin}) {
    if (HasTier(diffs, tier)) return tier;
  }
  return NeregolLevel::Neregol;
}

std::string LevelDataHelper::GetDifficultyName(float difficulty) {
  if (difficulty == -1.0f) return "?";
  if (difficulty == 0.0f) return "Unfinished";
  // Shortest text that reads back as the same float: 12.5 shows as "12.5",
  // never as 12.500000.
  std::array<char, 32> buf{};
  // to_chars writes no terminator, so the string is cut at ptr; on an error it comes out empty.
  auto [ptr, ec] = std::to_chars(buf.data(), buf.data() + buf.size(), difficulty);
  return std::string(buf.data(), ec == std::errc() ? ptr : buf.data());
}

}  // namespace QV::Data
