// Draws the game's built-in pictures into <out>/Resources.
#include <cstdio>
#include <exception>
#include <string>

#include "tools/common/Catalogue.h"
#include "tools/sprites/SpriteSet.h"

int main(int argc, char** argv) {
  std::string out, catalogue = QV_CATALOGUE_DIR;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--catalogue" && i + 1 < argc) {
      catalogue = argv[++i];
    } else if (!a.empty() && a[0] != '-' && out.empty()) {
      out = a;
    } else {
      out.clear();
      break;
    }
  }
  if (out.empty()) {
    std::fprintf(stderr, "usage: make_sprites [--catalogue DIR] OUT_DIR\n  writes OUT_DIR/Resources/...png\n");
    return 2;
  }
  try {
    const qvtools::Catalogue cat = qvtools::Catalogue::Read(catalogue);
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
