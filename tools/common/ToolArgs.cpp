/*
 * Takes one output folder and an optional catalogue, in either order; a second folder, an unknown
 * option or a missing value gives nullopt.
 */
#include "tools/common/ToolArgs.h"

namespace qvtools {

std::optional<ToolArgs> ParseToolArgs(int argc, char** argv) {
  ToolArgs args;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--catalogue" && i + 1 < argc) {
      args.catalogue = argv[++i];
    } else if (!a.empty() && a[0] != '-' && args.out.empty()) {
      args.out = a;
    } else {
      return std::nullopt;
    }
  }
  if (args.out.empty()) return std::nullopt;
  return args;
}

}  // namespace qvtools
