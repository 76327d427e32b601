/*
 * Converts chart enums between text, numbers and typed values. Theme and note names resolve to an
 * index or a parsed number, which then passes a range check, while event flags are combined from a
 * comma-separated list and written back the same way.
 */
#include "game/chart/ChartEnums.h"

#include <array>
#include <charconv>
#include <utility>

namespace Map {

namespace {

// A name's position is its enum value, so these two tables must keep the order of the enums.
constexpr std::array<std::string_view, 3> ThemeNames = {"Light", "Dark", "SparkLight"};
constexpr std::array<std::string_view, 6> NoteTypeNames = {"Tap",  "Flick", "Slick",
                                                           "Hold", "Drag",  "Select"};
// ToString walks this table from the top, so its order is the order of the written names.
constexpr std::array<std::pair<std::string_view, int32_t>, 8> EventNames = {{
    {"ScoreReverse", 1},
    {"Score", 2},
    {"PlaySoundEffect", 4},
    {"PlayJudgement", 8},
    {"GlobalValueChange", 16},
    {"GlobalTimeOffsetChange", 32},
    {"Deactivate", 64},
    {"Activate", 128},
}};

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// The whole text must be a number: " +3 " gives 3, while "3a" or a value beyond 64 bits gives
// nothing. The plus is removed by hand because from_chars doesn't accept one.
std::optional<int64_t> ParseNumber(std::string_view s) {
  s = Trim(s);
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  int64_t value = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  if (s.empty() || ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
  return value;
}

// A number is returned without a range check; the callers leave that to the FromInt functions.
template <size_t N>
std::optional<int64_t> IndexOf(const std::array<std::string_view, N>& names,
                               std::string_view text) {
  text = Trim(text);
  for (size_t i = 0; i < N; ++i)
    if (names[i] == text) return static_cast<int64_t>(i);
  return ParseNumber(text);
}

}  // namespace

std::string_view ChartEnums::Name(ThemeType theme) {
  // A negative value wraps to a huge index and fails the bound below, giving an empty name.
  const auto i = static_cast<size_t>(theme);
  return i < ThemeNames.size() ? ThemeNames[i] : std::string_view{};
}

std::optional<NoteType> ChartEnums::NoteTypeFromInt(int64_t value) {
  if (value < 0 || value >= static_cast<int64_t>(NoteTypeNames.size())) return std::nullopt;
  return static_cast<NoteType>(value);
}

std::optional<ThemeType> ChartEnums::ThemeTypeFromInt(int64_t value) {
  if (value < 0 || value >= static_cast<int64_t>(ThemeNames.size())) return std::nullopt;
  return static_cast<ThemeType>(value);
}

std::optional<ThemeType> ChartEnums::ParseThemeType(std::string_view text) {
  auto i = IndexOf(ThemeNames, text);
  return i ? ThemeTypeFromInt(*i) : std::nullopt;
}

std::optional<NoteType> ChartEnums::ParseNoteType(std::string_view text) {
  auto i = IndexOf(NoteTypeNames, text);
  return i ? NoteTypeFromInt(*i) : std::nullopt;
}

std::optional<InteractiveEvent> ChartEnums::ParseInteractiveEvent(std::string_view text) {
  if (auto n = ParseNumber(text)) {
    // Checked before narrowing, which would otherwise drop the high bits and yield different
    // flags.
    if (*n < INT32_MIN || *n > INT32_MAX) return std::nullopt;
    return static_cast<InteractiveEvent>(static_cast<int32_t>(*n));
  }
  // "Score, PlayJudgement" gives 2 | 8 = 10. One unknown or empty part refuses the whole list, and
  // so does a number among names.
  int32_t bits = 0;
  while (true) {
    const size_t comma = text.find(',');
    const std::string_view part = Trim(text.substr(0, comma));
    // "None" is valid but adds no bit, so it may also stand beside other names.
    bool found = part == "None";
    for (const auto& [name, bit] : EventNames) {
      if (name == part) {
        bits |= bit;
        found = true;
        break;
      }
    }
    if (!found) return std::nullopt;
    if (comma == std::string_view::npos) break;
    text.remove_prefix(comma + 1);
  }
  return static_cast<InteractiveEvent>(bits);
}

std::string ChartEnums::ToString(InteractiveEvent value) {
  const auto bits = static_cast<int32_t>(value);
  if (bits == 0) return "None";
  int32_t covered = 0;
  for (const auto& entry : EventNames) covered |= entry.second;
  // Names alone would lose an unnamed bit: 258 is 256 + 2, and writing "Score" would read back as
  // 2. The number form keeps both.
  if ((bits & ~covered) != 0) return std::to_string(bits);
  std::string out;
  for (const auto& [name, bit] : EventNames) {
    if ((bits & bit) == 0) continue;
    if (!out.empty()) out += ", ";
    out += name;
  }
  return out;
}

}  // namespace Map
