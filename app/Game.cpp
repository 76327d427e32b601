#include <cstdio>

#include "app/CommandRegistry.h"

namespace qv::app {

int RunGame(const std::vector<std::string>& args) {
  std::fprintf(stderr, "quillverse: the game loop is not built yet\n");
  return 1;
}

}  // namespace qv::app
