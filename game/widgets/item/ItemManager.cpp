/*
 * Takes the folder from the live save hub's messenger, which also creates it when it is missing.
 */
#include "game/widgets/item/ItemManager.h"

#include "game/widgets/main/MainSystem.h"

namespace Item {

std::string ItemManager::path() {
  Main::MainSystem* hub = Main::MainSystem::main.get();
  return hub ? hub->messenger.path() : std::string();
}

}  // namespace Item
