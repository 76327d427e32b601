/*
 * Loads a sprite by its exact resource path and refreshes the display.
 */
#include "game/util/SpriteController.h"

#include "engine/io/Resources.h"

namespace Base {

void SpriteController::LoadFromResources(const std::string& name) {
  Sprite_ = qv::Resources::Load<qv::Sprite>(name);
  UpdateSprite();
}

}  // namespace Base
