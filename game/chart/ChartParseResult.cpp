/*
 * Renders a chart error as text, and defines the special members through which a parse result owns
 * its chart.
 */
#include "game/chart/ChartParseResult.h"

#include "game/chart/QvTqv.h"

namespace Map {

std::string ChartError::ToString() const {
  if (!hasPosition) return message;
  return "line " + std::to_string(line) + ", column " + std::to_string(column) + ": " + message;
}

// Defaulted here, not in the header: destroying the unique_ptr needs QvTqv complete, and the
// header only forward-declares it.
ChartParseResult::ChartParseResult() = default;
ChartParseResult::ChartParseResult(ChartParseResult&&) noexcept = default;
ChartParseResult& ChartParseResult::operator=(ChartParseResult&&) noexcept = default;
ChartParseResult::~ChartParseResult() = default;

}  // namespace Map
