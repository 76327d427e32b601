#pragma once
#include <iosfwd>
#include <string>
#include <vector>

namespace Map {

// `quillverse chart check|fmt|new`: the chart author's command-line helper.
// Lives beside the readers so it can be tested without the whole game.
class ChartTool {
public:
  // args excludes "chart" itself. 0 on success, 1 on a bad chart or a failed
  // write, 2 on a usage mistake.
  static int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
};

}  // namespace Map
