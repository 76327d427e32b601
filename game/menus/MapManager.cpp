/*
 * Splits one chapter into two and sends the player into either. OnAwake copies the first chapter
 * object's data and builds both routes from it, each with its own levels; a route button then
 * gives its chapter to the level select and changes the scene. The back button and Escape both
 * return to this manager's SceneToDo.
 */
#include "game/menus/MapManager.h"

#include "engine/core/Debug.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "game/data/ChapterDataObject.h"
#include "game/menus/LevelSelectManager.h"
#include "game/menus/SceneTable.h"
#include "game/menus/SettingsManager.h"
#include "game/menus/TransitionManager.h"

using QV::GameUI::Global::SceneTable;
using QV::GameUI::Global::TransitionManager;

namespace QV::GameUI::Map {

using QV::Utils::Singleton::MonoSingleton;

void MapManager::OnAwake() {
  // The target is read at the click, not when the button is wired.
  if (backButton)
    backButton->onClick.Add(
        +[] { TransitionManager::DoScene(MapManager::SceneToDo(), SceneTable::White); });
  if (settingButton)
    settingButton->onClick.Add(
        +[] { TransitionManager::DoScene(SceneTable::SettingsScene, SceneTable::White); });
  if (schapterDataObjects.empty() || !schapterDataObjects.front()) {
    // Nothing to split: the route buttons stay dead rather than open an empty list.
    qv::Debug::LogError("map: no map chapter is set");
  } else {
    _chapterData = schapterDataObjects.front()->CurrentData();
    // Both routes share the chapter's identifier, picture, name and introduction; only the levels
    // differ.
    auto route = [this](const std::vector<std::shared_ptr<QV::Data::LevelDataObject>>& levels) {
      return QV::Data::ChapterData(_chapterData.identifier, _chapterData.illustrationID,
                                   _chapterData.chapterName, _chapterData.chapterIntroduction,
                                   levels);
    };
    firstRoute = route(firstRouteLevels);
    secondRoute = route(secondRouteLevels);
    // Wired only after both routes are built, so a click cannot open an unfilled chapter.
    if (firstRouteButton) firstRouteButton->onClick.Add(this, &MapManager::IntoFirstRoute);
    if (secondRouteButton) secondRouteButton->onClick.Add(this, &MapManager::IntoSecondRoute);
  }
  // Set even when no chapter was found, as the settings button works in that case too.
  MonoSingleton<LevelSelect::LevelSelectManager>::SetSceneToDo(SceneTable::MapScene);
  // The settings opened here come back here, as from every other screen with the button.
  MonoSingleton<Settings::SettingsManager>::SetSceneToDo(SceneTable::MapScene);
}

void MapManager::Update() {
  if (qv::Input::GetKeyDown(qv::KeyCode::Escape))
    TransitionManager::DoScene(SceneToDo(), SceneTable::White);
}

void MapManager::IntoFirstRoute() {
  // The level select is given its chapter before its scene is requested.
  LevelSelect::LevelSelectManager::Init(firstRoute);
  TransitionManager::DoScene(SceneTable::LevelSelectionScene, SceneTable::White);
}

void MapManager::IntoSecondRoute() {
  LevelSelect::LevelSelectManager::Init(secondRoute);
  TransitionManager::DoScene(SceneTable::LevelSelectionScene, SceneTable::White);
}

}  // namespace QV::GameUI::Map
