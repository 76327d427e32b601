#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "game/data/ChapterData.h"
#include "game/data/LevelData.h"
#include "game/menus/MonoSingleton.h"

namespace QV::Data {
class ResultData;
}
namespace QV::Gameplay::Activity {
class ActivityDataObject;
}

namespace QV::Gameplay::Managers {

// The way into a play and out of it. Scenes share no objects, so the level,
// its chapter and the play's banners wait here in statics for the gameplay
// scene, and the end of a play comes back here to be stored and shown.
class ChartSelectManager : public QV::Utils::Singleton::MonoSingleton<ChartSelectManager> {
public:
  using ActivityList = std::vector<std::shared_ptr<QV::Gameplay::Activity::ActivityDataObject>>;

  // The first-play song: it ends on the chapter select and leaves no record.
  static constexpr const char* TutorialSong = "新手教程";

  inline static std::shared_ptr<QV::Data::LevelData> TargetData;  // its TargetDiff is the tier
  inline static std::optional<QV::Data::ChapterData> ChapterData;
  inline static std::optional<ActivityList> ActivityDataObjects;

  // Scene values: the test level and chapter, and the chapter a play falls
  // back to when none was handed over (the first-play tutorial gives none).
  std::shared_ptr<QV::Data::LevelData> TargetData__;
  std::optional<QV::Data::ChapterData> ChapterData__;
  bool isTest = true;

  static void StartGame(std::shared_ptr<QV::Data::LevelData> data,
                        std::optional<QV::Data::ChapterData> chapter);
  static void StartGame(std::shared_ptr<QV::Data::LevelData> data,
                        std::optional<QV::Data::ChapterData> chapter, ActivityList from);
  // Back to the level select of the current chapter.
  static void ReturnBack();
  // The same level again, without the banners.
  static void RePlay();
  // Once per ended play: stores a new best and opens the result screen (the
  // tutorial goes to the chapter select instead). `ndv` is not used.
  static void EndGame(const QV::Data::ResultData& data, float ndv, int32_t score);

  // Takes the place of the shared creation step: the scene's values either
  // win (test mode) or are completed from the hand-off.
  void Awake() override;
};

}  // namespace QV::Gameplay::Managers
