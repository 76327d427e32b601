/*
 * Hides the picture at start through its sprite controller, if it has one.
 */
#include "game/util/DebugColor.h"

#include "engine/core/GameObject.h"
#include "game/util/SpriteController.h"

namespace ObjectController {

void DebugColor::Start() {
  if (auto* sprite = GetComponent<UIController::SpriteController>()) sprite->SetAColor(0);
}

}  // namespace ObjectController
