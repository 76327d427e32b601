#pragma once
#include <string>

#include "game/playback/SpriteController.h"

namespace Base {

// The base module's picture controller: the same swaps, colours, shimmer and
// timed cross-fades (`U`, `UA`) as the play's own, except that a picture by
// name is found under exactly that resource path rather than in the play's
// picture folder, since the kit serves any screen.
class SpriteController : public UIController::SpriteController {
public:
  void LoadFromResources(const std::string& name);
};

}  // namespace Base
