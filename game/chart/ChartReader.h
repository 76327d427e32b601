#pragma once
#include <string_view>

#include "game/chart/ChartParseResult.h"

namespace Map {

// Maps chart text onto the records, for the full reader and the play reader
// (which skips what gameplay never looks at). Clean text takes a fast walk
// over simdjson's DOM; text with anything to report is walked again keeping
// positions, so every problem comes back with its line and column. Both walks
// follow the records' member tables (ChartMembers.h). Neither trusts the
// text: every value is checked, including members nobody reads, so text that
// is not JSON is always refused.
class ChartReader {
public:
  static ChartParseResult Read(std::string_view text, bool forPlay);
  // allowFastPath = false always takes the position-keeping walk; tests use
  // it to hold both walks to the same result.
  static ChartParseResult Read(std::string_view text, bool forPlay, bool allowFastPath);

  // Line and column (1-based, columns in characters) of a byte offset.
  static void Locate(std::string_view text, size_t offset, int& line, int& column);
};

}  // namespace Map
