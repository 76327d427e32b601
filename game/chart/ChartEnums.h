#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Map {

enum class NoteType : int32_t { Tap = 0, Flick = 1, Slick = 2, Hold = 3, Drag = 4, Select = 5 };

// What a note does when it is hit; several at once.
enum class InteractiveEvent : int32_t {
  None = 0,
  ScoreReverse = 1,
  Score = 2,
  PlaySoundEffect = 4,
  PlayJudgement = 8,
  GlobalValueChange = 16,
  GlobalTimeOffsetChange = 32,
  Deactivate = 64,
  Activate = 128,
};

constexpr InteractiveEvent operator|(InteractiveEvent a, InteractiveEvent b) {
  return static_cast<InteractiveEvent>(static_cast<int32_t>(a) | static_cast<int32_t>(b));
}
constexpr InteractiveEvent operator&(InteractiveEvent a, InteractiveEvent b) {
  return static_cast<InteractiveEvent>(static_cast<int32_t>(a) & static_cast<int32_t>(b));
}
constexpr bool HasFlag(InteractiveEvent set, InteractiveEvent flag) {
  return (static_cast<int32_t>(set) & static_cast<int32_t>(flag)) == static_cast<int32_t>(flag);
}

enum class ThemeType : int32_t { Light = 0, Dark = 1, SparkLight = 2 };

// Names as chart files spell them. The parsers accept a decimal number too:
// hand-edited charts have them as "3" as often as 3.
class ChartEnums {
public:
  static std::string_view Name(ThemeType theme);
  static std::optional<ThemeType> ParseThemeType(std::string_view text);
  static std::optional<NoteType> ParseNoteType(std::string_view text);
  static std::optional<NoteType> NoteTypeFromInt(int64_t value);
  static std::optional<ThemeType> ThemeTypeFromInt(int64_t value);
  // A single name, a comma-separated list of names, or a number.
  static std::optional<InteractiveEvent> ParseInteractiveEvent(std::string_view text);
  // Named flags joined by ", " in ascending order; a number when some bit has no name.
  static std::string ToString(InteractiveEvent value);
};

}  // namespace Map
