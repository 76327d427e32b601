#pragma once
#include <string>

#include "tools/sprites/Painter.h"

namespace qvtools {

// The painted scene of a song or a chapter, 1280x720. Songs and chapters we
// wrote music for have their own composition; any other name still gets a
// full scene (landscape, light and palette chosen from the name), so a new
// catalogue entry never ships without a picture.
class Illustration {
public:
  static constexpr int kWidth = 1280, kHeight = 720;
  static Painter Draw(const std::string& name);
  // A calmer, darker, blurred take on the same scene, for screens that lay
  // cards and text over it (the chapter select).
  static Painter Backdrop(const std::string& name);
  static bool HasOwnScene(const std::string& name);
};

}  // namespace qvtools
