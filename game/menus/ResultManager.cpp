/*
 * Shows the outcome of a play and stores a new best. Init takes over the result and level and does
 * the saving; OnAwake later fills the widgets from what Init and InitPartner left. OnAwake clears
 * none of that state, so the screen can be built again from it, for example after a visit to the
 * settings. Escape and Enter do the same as the back and restart buttons.
 */
#include "game/menus/ResultManager.h"

#include <cmath>
#include <string>

#include "engine/core/Debug.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/data/CatalogueAssets.h"
#include "game/data/DataContainers.h"
#include "game/data/LevelDataHelper.h"
#include "game/menus/SceneTable.h"
#include "game/menus/TransitionManager.h"

namespace QV::GameUI::Settings {
class SettingsManager;
}

namespace QV::GameUI::Result {

using QV::GameUI::Global::SceneTable;
using QV::GameUI::Global::TransitionManager;

void ResultManager::Init(const QV::Data::ResultData& last,
                         std::shared_ptr<QV::Data::LevelData> from, int32_t score, bool IsNewBest) {
  ResultData = last;
  // The pointer is moved from here, so the code below must use LevelData and not the parameter.
  LevelData = std::move(from);
  BestScore = score;
  // Cleared before the early return, so an earlier save failure does not show up under a later
  // result.
  SaveProblem.clear();
  if (!IsNewBest || !LevelData) return;
  using QV::Global::DataContainers;
  // Both updates have to come before Save, which is given only the song name and tier and no
  // result of its own.
  DataContainers::UpdataBest(LevelData->songName, LevelData->TargetDiff, last.ND);
  DataContainers::Updata(LevelData->songName, LevelData->TargetDiff, last.judgeList);
  // The best is in memory either way; a file that cannot be written must not
  // pass unnoticed, since the next run would lose it.
  if (qv::IoResult saved = DataContainers::Save(LevelData->songName, LevelData->TargetDiff);
      !saved.ok) {
    qv::Debug::LogError("ResultManager: the new best was not written: " + saved.error);
    SaveProblem = saved.error;
  }
}

void ResultManager::InitPartner(const QV::Data::CharaData& charaDate) { CharaData = charaDate; }

// Returns an index from 0 to 5 into results, so that list needs six sprites in rising order. Lower
// bounds are inclusive: 939999 gives 2, 940000 gives 3, and 990000 or more gives 5. Anything under
// 800000 gives 0.
int32_t ResultManager::ScoreMark(int32_t score) {
  const double x = static_cast<double>(score) / 100000.0;
  if (x < 8) return 0;
  if (x < 9) return 1;
  if (x < 9.4) return 2;
  if (x < 9.6) return 3;
  if (x < 9.9) return 4;
  return 5;
}

// The same rule as LevelShowerControl::DiffNumText; change both together, or a level reads
// differently here than in the level select.
std::string ResultManager::LevelText(double difficulty) {
  const double whole = std::floor(difficulty);
  std::string text = std::to_string(static_cast<long long>(whole));
  if (difficulty - whole >= 0.5) text += "+";
  return text;
}

void ResultManager::OnAwake() {
  // Without a level nothing is filled in and the buttons are not wired.
  if (!LevelData) return;
  const QV::Data::LevelData& l = *LevelData;
  // If no result was handed over, a default one is shown in its place.
  const QV::Data::ResultData r = ResultData.value_or(QV::Data::ResultData{});
  auto set = [](const qv::Ref<qv::Text>& text, const std::string& value) {
    if (text) text->SetText(value);
  };
  set(musicName, l.songName);
  set(composerName, l.songArtist);
  if (bg) bg->SetSprite(l.GetIllustration());
  set(perfect, std::to_string(r.PerfectNum()));
  set(good, std::to_string(r.GreatNum()));
  set(bad, std::to_string(r.BadNum()));
  set(miss, std::to_string(r.MissNum()));
  set(nowScore, std::to_string(r.Score));
  if (ResultMark) ResultMark->SetSprite(results[static_cast<size_t>(ScoreMark(r.Score))]);
  if (CharaData && partner) {
    // A partner whose picture is missing keeps the scene's own.
    if (auto sprite = QV::Data::CatalogueAssets::LoadSprite(CharaData->_Sprite))
      partner->SetSprite(std::move(sprite));
  }
  set(difficulty, QV::Data::LevelDataHelper::Abbr(l.TargetDiff));
  // A tier reported as out of range is logged and leaves diffNum as it was, while the rest of the
  // screen is still set up.
  try {
    const float v =
        l.levelDifficulty[static_cast<size_t>(QV::Data::LevelDataHelper::Index(l.TargetDiff))];
    set(diffNum, LevelText(v));
  } catch (const QV::Data::ArgumentOutOfRangeError& e) {
    qv::Debug::LogError(std::string("ResultManager: ") + e.what());
  }
  QV::Utils::Singleton::MonoSingleton<QV::GameUI::Settings::SettingsManager>::SetSceneToDo(
      SceneTable::ResultScene);
  // Active only when the last save failed; otherwise the text is emptied and the object hidden.
  if (saveNotice) {
    saveNotice->SetText(SaveProblem.empty()
                            ? std::string()
                            : "This best could not be saved (" + SaveProblem +
                                  "). It stays in the game and is saved with the next result.");
    saveNotice->gameObject().SetActive(!SaveProblem.empty());
  }
  if (backButton) backButton->onClick.Add(this, &ResultManager::BackClick);
  if (restartButton) restartButton->onClick.Add(this, &ResultManager::RestartClick);
}

void ResultManager::Update() {
  if (qv::Input::GetKeyDown(qv::KeyCode::Escape)) BackClick();
  if (qv::Input::GetKeyDown(qv::KeyCode::Return)) RestartClick();
}

// Goes to the level select by name, not through SceneToDo, so it does not depend on who opened
// this screen.
void ResultManager::BackClick() {
  TransitionManager::DoScene(SceneTable::LevelSelectionScene, SceneTable::Black);
}

// The hand-off still holds the level, its tier and its banners.
void ResultManager::RestartClick() {
  TransitionManager::DoScene(SceneTable::GameplayScene, SceneTable::Black);
}

}  // namespace QV::GameUI::Result
