// Draws the game's built-in pictures into <out>/Resources.
#include <cstdio>
#include <exception>
#include <optional>
#include <string>

#include "tools/common/Catalogue.h"
#include "tools/common/ToolArgs.h"
#include "tools/sprites/SpriteSet.h"

// Exits with 2 when the arguments do not parse, and with 1 when a picture cannot be saved or an
// exception is caught.
int main(int argc, char** argv) {
  const std::optional<qvtools::ToolArgs> args = qvtools::ParseToolArgs(argc, argv);
  if (!args) {
    std::fprintf(
        stderr,
        "usage: make_sprites [--catalogue DIR] OUT_DIR\n  writes OUT_DIR/Resources/...png\n");
    return 2;
  }
  // Both references point into args, which lives until main returns.
  const std::string& out = args->out;
  const std::string& catalogue = args->catalogue;
  try {
    const qvtools::Catalogue cat = qvtools::Catalogue::Read(catalogue);
    // The set keeps a reference to cat, so cat is declared first and destroyed last.
    qvtools::SpriteSet set(out, cat);
    std::string error;
    if (!set.WriteAll(&error)) {
      std::fprintf(stderr, "make_sprites: %s\n", error.c_str());
      return 1;
    }
    std::printf("make_sprites: %zu pictures\n", set.written().size());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "make_sprites: %s\n", e.what());
    return 1;
  }
  return 0;
}
