#pragma once
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/AnimationCurve.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Template.h"
#include "game/data/ChapterData.h"
#include "game/data/NeregolLevel.h"
#include "game/menus/MonoSingleton.h"

namespace qv {
class Animation;
class AudioClip;
class AudioSource;
class Button;
class Image;
class Transform;
}  // namespace qv

namespace QV::GameUI::LevelSelect {

class LevelShowerControl;

// The songs of one chapter, one at a time: step through them with
// wrap-around, step through the tiers, hear a looping faded preview, start.
class LevelSelectManager : public QV::Utils::Singleton::MonoSingleton<LevelSelectManager> {
public:
  using LevelList = std::vector<std::shared_ptr<QV::Data::LevelData>>;

  // The preview fades in and out over this long at each end of its loop.
  static constexpr float PreviewFade = 1.75f;
  static constexpr float PreviewMinLength = 3.5f;

  qv::Template levelPrefab;
  qv::Ref<qv::Transform> levelTransform;
  qv::Ref<qv::AudioSource> musicSource;
  qv::Ref<qv::Button> backButton, settingsButton, startButton, upLevel, downLevel, diffSet;
  qv::Ref<qv::Animation> _canvas;
  std::array<qv::Ref<qv::Image>, 6> results;
  qv::AnimationCurve musicVolumeCurve = qv::AnimationCurve::Linear(0, 0, 1, 1);

  static std::optional<QV::Data::ChapterData> ChapterData;
  static void Init(QV::Data::ChapterData chapterData);
  static const LevelList& LevelData();

  int NowIndex() const { return nowIndex_; }
  void SetNowIndex(int v) { nowIndex_ = v; }
  QV::Data::NeregolLevel NowDiff() const { return nowDiff_; }
  void SetNowDiff(QV::Data::NeregolLevel v) { nowDiff_ = v; }
  const std::vector<qv::Ref<LevelShowerControl>>& LevelShowers() const { return levelShowers_; }

  int IndexR(int i) const;
  static QV::Data::NeregolLevel DiffR(QV::Data::NeregolLevel from,
                                      const QV::Data::LevelData& level);

  // The preview's loop from a level's preview times and its song's length:
  // unusable times are moved to the middle of the song, and a loop shorter
  // than the fades is stretched, each with a line in the log.
  struct PreviewWindow {
    float start = 0, end = 0;
    float length() const { return end - start; }
  };
  static PreviewWindow PreviewWindowFor(std::pair<float, float> previewTime, float clipLength);
  // The preview's volume `elapsed` seconds into a loop of `length` seconds.
  float PreviewVolume(float elapsed, float length) const;

  void UpdateLevelShower(int k);
  void UpdateLevelDiffShower();
  void ChangeMusicPreview();
  void StartGameplay();
  // The mark 0..5 a score earns, and the entry's score text and mark picture for it.
  void ShowScore(LevelShowerControl& entry, int32_t score) const;

protected:
  void OnAwake() override;
  void Start() override;
  void Update() override;

private:
  qv::Routine FillPreviewClips();
  qv::Routine CO_UpdateMusicVolume();
  qv::Routine StartRoutineBody();
  void PlayMusicPreview(float startTime);
  void ShowNeighbours();

  bool ready_ = false;
  bool starting_ = false;
  int nowIndex_ = 0;
  QV::Data::NeregolLevel nowDiff_ = QV::Data::NeregolLevel::Reality;
  std::vector<qv::Ref<LevelShowerControl>> levelShowers_;
  std::vector<std::shared_ptr<qv::AudioClip>> _previewClips;
  qv::RoutineHandle _prevCoroutine;
  float _prevStartTime = 0;
};

}  // namespace QV::GameUI::LevelSelect
