// The scenes in the order the game knows them; index 0 starts the game.
#include "engine/core/SceneManager.h"
#include "game/menus/SceneTable.h"

namespace {

using QV::GameUI::Global::SceneTable;

const bool registered = [] {
  qv::SceneManager::SetBuildList({
      SceneTable::EntryScene,
      SceneTable::MainScene,
      SceneTable::ChapterSelectScene,
      SceneTable::MapScene,
      SceneTable::LevelSelectionScene,
      SceneTable::GameplayScene,
      SceneTable::ResultScene,
      SceneTable::SettingsScene,
      SceneTable::OffsetScene,
      SceneTable::CharaSelectScene,
      SceneTable::CharaShowScene,
      "Scenes/EditorScene",
  });
  return true;
}();

}  // namespace
