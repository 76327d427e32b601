// The scenes in the order the game knows them; index 0 starts the game.
#include "engine/core/SceneManager.h"

namespace {

const bool registered = [] {
  qv::SceneManager::SetBuildList({
      "Scenes/BootScene",
      "Scenes/GameplayScene",
      "Scenes/EditorScene",
  });
  return true;
}();

}  // namespace
