#pragma once
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Map {

class QvTqv;

// What went wrong while reading a chart, and where when the text tells us.
struct ChartError {
  std::string message;
  bool hasPosition = false;
  size_t offset = 0;  // bytes into the decoded text
  int line = 0;       // 1-based
  int column = 0;     // 1-based, in characters

  // "line 3, column 14: ..." or just the message.
  std::string ToString() const;
};

// The outcome of reading a chart. On failure `map` is null and `error` says
// why; on success `recovered` lists note members that were skipped because
// their value could not be used (the note kept its default there).
class ChartParseResult {
public:
  ChartParseResult();
  ChartParseResult(ChartParseResult&&) noexcept;
  ChartParseResult& operator=(ChartParseResult&&) noexcept;
  ~ChartParseResult();

  std::unique_ptr<QvTqv> map;
  std::optional<ChartError> error;
  std::vector<ChartError> recovered;
  // Values that were read but changed on the way: numbers beyond what a
  // float holds. The chart plays and writes out; the author should know.
  std::vector<ChartError> warnings;

  explicit operator bool() const { return map != nullptr; }
};

}  // namespace Map
