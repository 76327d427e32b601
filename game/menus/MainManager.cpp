/*
 * Runs the main menu and decides where play leads. Init fills the static character list, which
 * OnAwake then reads to show the stored partner and pass it to the result screen, so Init has to
 * come first for a partner to appear. OnAwake also wires the buttons, collects the tutorial
 * chapter's levels and sets the back targets of the screens that can be opened from here. The play
 * button and Enter both end in IntoNew.
 */
#include "game/menus/MainManager.h"

#include "engine/core/Debug.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/data/CatalogueAssets.h"
#include "game/data/CharaDataObject.h"
#include "game/data/GlobalSettings.h"
#include "game/data/LevelDataObject.h"
#include "game/menus/ChapterSelectManager.h"
#include "game/menus/ChartSelectManager.h"
#include "game/menus/ResultManager.h"
#include "game/menus/SceneTable.h"
#include "game/menus/TransitionManager.h"

using QV::GameUI::Global::SceneTable;
using QV::GameUI::Global::TransitionManager;

namespace QV::GameUI::Settings {
class SettingsManager;
}
namespace QV::GameUI::Character {
class CharacterSelectManager;
}

namespace QV::GameUI::Main {

using QV::Global::GlobalSettings;
using QV::Utils::Singleton::MonoSingleton;

std::vector<QV::Data::CharaData> MainManager::charaDatas;

void MainManager::Init(const std::vector<std::shared_ptr<QV::Data::CharaDataObject>>& objs) {
  // Cleared first, so a repeated call replaces the list. Null entries are dropped and later ones
  // move up: for A, null, B the character B gets index 1, and the stored partner number counts in
  // this shortened list.
  charaDatas.clear();
  for (const auto& o : objs)
    if (o) charaDatas.push_back(o->CurrentData());
}

void MainManager::OnAwake() {
  if (settingButton)
    settingButton->onClick.Add(
        +[] { TransitionManager::DoScene(SceneTable::SettingsScene, SceneTable::White); });
  if (characterSelectButton)
    characterSelectButton->onClick.Add(
        +[] { TransitionManager::DoScene(SceneTable::CharaSelectScene, SceneTable::White); });
  if (chapterSelectButton) chapterSelectButton->onClick.Add(this, &MainManager::IntoNew);

  // Null objects are skipped here as well, so the tutorial is the first level that exists, not
  // necessarily the first slot.
  ChapterData.levelData.clear();
  for (const auto& o : levelDatasObjects)
    if (o) ChapterData.levelData.push_back(o->CurrentData());

  // A stored partner the character list no longer has (a hand-edited or
  // older settings record) shows the first character instead of reading past the list.
  int p = GlobalSettings::CurrentSettings().Partner();
  if (p < 0 || p >= static_cast<int>(charaDatas.size())) p = 0;
  // With no characters, the scene's own picture stays and the result screen keeps the partner it
  // had.
  if (!charaDatas.empty()) {
    if (Partner) Partner->SetSprite(QV::Data::CatalogueAssets::LoadSprite(charaDatas[p]._Sprite));
    QV::GameUI::Result::ResultManager::InitPartner(charaDatas[p]);
  }

  // These targets are static, one per manager class, so they can be set before the other scene has
  // a live manager.
  MonoSingleton<ChapterSelect::ChapterSelectManager>::SetSceneToDo(SceneTable::MainScene);
  MonoSingleton<Settings::SettingsManager>::SetSceneToDo(SceneTable::MainScene);
  MonoSingleton<Character::CharacterSelectManager>::SetSceneToDo(SceneTable::MainScene);
}

void MainManager::Update() {
  if (qv::Input::GetKeyDown(qv::KeyCode::Return)) IntoNew();
}

void MainManager::IntoNew() {
  // The fade out takes a second; a second press meanwhile (Enter is not held
  // back by the fade's overlay) must not start a second scene change.
  if (leaving_) return;
  // Set before either branch, since both change the scene.
  leaving_ = true;
  GlobalSettings settings = GlobalSettings::CurrentSettings();
  if (!settings.FirstPlay() || ChapterData.levelData.empty()) {
    // The first-play flag is left set on this path, so the tutorial is tried again once a level is
    // there.
    if (settings.FirstPlay()) qv::Debug::LogWarning("main menu: no tutorial song; skipping it");
    TransitionManager::DoScene(SceneTable::ChapterSelectScene, SceneTable::White);
    return;
  }
  const std::shared_ptr<QV::Data::LevelData>& tutorial = ChapterData.levelData[0];
  // The tier is written on the shared level object itself, before the hand-off receives it.
  tutorial->TargetDiff = QV::Data::NeregolLevel::Reality;
  QV::Gameplay::Managers::ChartSelectManager::StartGame(tutorial, std::nullopt,
                                                        activityDataObjects);
  TransitionManager::DoScene(SceneTable::GameplayScene, SceneTable::Black);
  // Cleared when the tutorial starts, not when it ends, so leaving it halfway does not bring it
  // back. The change is made on a local copy and counts only through SetCurrentSettings.
  settings.SetFirstPlay(false);
  if (qv::IoResult r = GlobalSettings::SetCurrentSettings(settings); !r.ok)
    qv::Debug::LogWarning("main menu: could not store that the tutorial was started: " + r.error);
}

}  // namespace QV::GameUI::Main
