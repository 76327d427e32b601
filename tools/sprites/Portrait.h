#pragma once
#include <string>

#include "tools/sprites/Painter.h"
#include "tools/sprites/Rgba.h"

namespace qvtools {

// A character's portrait, 512x768: a head-and-shoulders figure on a card
// tinted with the character's name-box colour. The four characters we wrote
// have their own hair, eyes, clothes and keepsake; any other name gets a
// figure put together from its name, so a new character is never faceless.
class Portrait {
public:
  static constexpr int kWidth = 512, kHeight = 768;
  static Painter Draw(const std::string& name, Rgba nameBox);
};

}  // namespace qvtools
