#pragma once

#include <optional>
#include <string>

namespace qvtools {

// The arguments every asset generator takes: `[--catalogue DIR] OUT_DIR`.
struct ToolArgs {
  std::string out;
  std::string catalogue = QV_CATALOGUE_DIR;
};

// nullopt when the words are off (the caller prints its usage and exits 2).
std::optional<ToolArgs> ParseToolArgs(int argc, char** argv);

}  // namespace qvtools
