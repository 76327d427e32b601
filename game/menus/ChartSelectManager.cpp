/*
 * Passes a level from the menus to the gameplay scene through static fields and turns the end of a
 * play into a scene change. StartGame only fills the statics; requesting the gameplay scene is a
 * separate step, as RePlay shows. Awake then reconciles the statics with the scene's own values,
 * and EndGame reads them again to judge the score.
 */
#include "game/menus/ChartSelectManager.h"

#include <utility>

#include "engine/core/Debug.h"
#include "game/data/DataContainers.h"
#include "game/menus/ActivityDataObject.h"
#include "game/menus/LevelSelectManager.h"
#include "game/menus/ResultManager.h"
#include "game/menus/SceneTable.h"
#include "game/menus/TransitionManager.h"
#include "game/play/ResultData.h"

namespace QV::Gameplay::Managers {

using QV::GameUI::Global::SceneTable;
using QV::GameUI::Global::TransitionManager;

void ChartSelectManager::StartGame(std::shared_ptr<QV::Data::LevelData> data,
                                   std::optional<QV::Data::ChapterData> chapter) {
  TargetData = std::move(data);
  ChapterData = std::move(chapter);
  // Statics outlive the scene, so a list left by an earlier play would carry over into this one.
  ActivityDataObjects.reset();
}

void ChartSelectManager::StartGame(std::shared_ptr<QV::Data::LevelData> data,
                                   std::optional<QV::Data::ChapterData> chapter,
                                   ActivityList from) {
  TargetData = std::move(data);
  ChapterData = std::move(chapter);
  ActivityDataObjects = std::move(from);
}

void ChartSelectManager::ReturnBack() {
  if (ChapterData) QV::GameUI::LevelSelect::LevelSelectManager::Init(*ChapterData);
  TransitionManager::DoScene(SceneTable::LevelSelectionScene, SceneTable::Black);
}

void ChartSelectManager::RePlay() {
  // This overload drops the activity list. Its parameters are copies, so moving them back into the
  // same statics loses nothing.
  StartGame(TargetData, ChapterData);
  TransitionManager::DoScene(SceneTable::GameplayScene, SceneTable::Black);
}

void ChartSelectManager::EndGame(const QV::Data::ResultData& data, float, int32_t score) {
  if (!TargetData) {
    qv::Debug::LogError("ChartSelectManager: a play ended with no level handed over");
    return;
  }
  const std::string& song = TargetData->songName;
  if (song == TutorialSong) {
    TransitionManager::DoScene(SceneTable::ChapterSelectScene, SceneTable::Black);
    return;
  }
  // The comparison is strict: a score of 900000 against a stored 900000 is not a new best.
  const bool isNewBest =
      QV::Global::DataContainers::Get_RealScore(song, TargetData->TargetDiff) < score;
  QV::GameUI::Result::ResultManager::Init(data, TargetData, score, isNewBest);
  TransitionManager::DoScene(SceneTable::ResultScene, SceneTable::Black);
}

void ChartSelectManager::Awake() {
  if (isTest) {
    TargetData = TargetData__;
    ChapterData = ChapterData__;
    return;
  }
  // Outside test mode the level comes from the hand-off even when it is null; only a missing
  // chapter is filled from the scene's value.
  TargetData__ = TargetData;
  if (ChapterData) {
    ChapterData__ = ChapterData;
  } else {
    ChapterData = ChapterData__;
  }
}

}  // namespace QV::Gameplay::Managers
