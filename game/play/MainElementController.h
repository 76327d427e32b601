#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/data/GlobalSettings.h"
#include "game/data/NeregolLevel.h"
#include "game/play/ResultData.h"
#include "game/playback/UnderlyingObject.h"

namespace qv {
class AudioClip;
class Sprite;
class Text;
}  // namespace qv
namespace Map {
class QvTqv;
}
namespace UIController {
class SpriteController;
}
namespace QV::Gameplay::Activity {
class ActivityCanvaController;
}

namespace QV::Gameplay::Play {

class NDVBroad;

// A chart played straight from a file (the play command), not from the
// catalogue: nothing is handed over, and the play ends after the rating board
// without a result screen or a record.
struct DirectPlay {
  std::shared_ptr<Map::QvTqv> chart;
  std::shared_ptr<qv::AudioClip> song;
  std::string songName;
  std::string composer;
};

// Runs one play in the gameplay scene: the player's settings onto the
// conductor and the notes, the handed-over level's chart, the heads-up
// display, a three-second count-in with the chart clock already running,
// the song, background flashes on misses and good hits, and at the end the
// rating board and, three seconds later, the hand-off to the result screen.
class MainElementController : public Base::UnderlyingObject {
public:
  static constexpr float CountIn = 3.0f;
  static constexpr float ResultDelay = 3.0f;
  static constexpr float FlashStep = 0.05f;  // a flash fades back in 20 frames
  static constexpr int TargetFrameRate = 60;

  qv::Ref<qv::Text> SongName;
  qv::Ref<UIController::SpriteController> SCI;  // illustration
  qv::Ref<qv::Text> Score;
  qv::Ref<qv::Text> Composer;
  qv::Ref<qv::Text> NDdiff;  // tier and level
  qv::Ref<qv::Text> Combo;
  qv::Ref<UIController::SpriteController> SCBG;  // the background that flashes
  qv::Ref<NDVBroad> InitNDVBraod;
  qv::Ref<QV::Gameplay::Activity::ActivityCanvaController> activityCanvaController;
  float Tc = 1;   // miss flash: 0 just after a miss
  float Tc2 = 1;  // good-hit flash
  QV::Global::GlobalSettings global;
  // Set by whoever builds the scene for a file play.
  std::optional<DirectPlay> direct;
  // A run that plays itself (the play command's --auto): every note is taken
  // as in test mode, but the play ends like any other, result screen and record included.
  inline static bool AutoPlay = false;
  // The record of the play just ended, once its rating board has been up for ResultDelay.
  std::optional<QV::Data::ResultData> finished;

  void Start() override;

  void SetGlobalSettings();
  qv::Routine ReadyStart();
  void UIoutput(int32_t deviation, bool isWarning, bool isGoodWaring, int32_t combo, int32_t score);
  void SetCombo(int32_t combo, bool isWaring, bool isGoodWaring);
  void SetScore(int32_t score);
  void SetDiff(QV::Data::NeregolLevel diff, double diffnum);
  void SetComposer(const std::string& Composername);
  void SetSongName(const std::string& name);
  void SetIllustration(std::shared_ptr<qv::Sprite> sprite);
  void EndAndInitNDV(Base::Carrier& carrier);
  qv::Routine ToResult();
  void OnEnd();

  // "Twist/12+": the tier's name, the whole level and a plus from half way.
  static std::string DiffText(QV::Data::NeregolLevel diff, double diffnum);
  // True from the end of the count-in, when the song has been started.
  bool songStarted() const { return songStarted_; }

private:
  void ApplyVolume(Base::Carrier& carrier);
  void Flash(Base::Carrier& carrier);
  void PlainBackground();
  float MusicOffsetSeconds() const { return global.MusicOffset() / -1000.0f; }
  // Text of the last number shown, so a frame that changes nothing writes nothing.
  int32_t shownScore_ = -1, shownCombo_ = -1;
  bool songStarted_ = false;
};

}  // namespace QV::Gameplay::Play
