#pragma once
#include <cstdint>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/judgement/TouchController.h"
#include "game/playback/UnderlyingObject.h"

namespace qv {
class Button;
class RectTransform;
}  // namespace qv

namespace QV::Gameplay::Play {

// The pause control of a play: the pause button (this object's own), the
// board with continue, play again and back, Escape, and a pause whenever
// the app goes to the background. Continuing rewinds the song silently while
// it counts three seconds back in, so the player finds the beat again.
class StopSPC : public Base::UnderlyingObject {
public:
  using TouchState = Message::TouchController::TouchState;

  static constexpr float ResumePitch = -0.1f;
  static constexpr float CountBack = 3.0f;
  // The rewind stops this close to the song's start.
  static constexpr float RewindFloor = 0.1f;

  inline static qv::Ref<StopSPC> MainSPC;
  inline static TouchState TargetState = TouchState::InChart;  // restored on resume

  qv::Ref<qv::RectTransform> StopBroad;
  float volume = 0;  // the music volume restored on resume
  qv::Ref<qv::Button> ConPlayButton, RePlayButton, BackButton;
  int32_t ConPlay = 0;

  // From the pause to the end of the count back.
  bool IsPaused() const { return paused_; }

  void Start() override;
  void UpdateObject() override;
  void OnApplicationPause(bool paused) override;

  void StopClick();
  void PlayClick();
  void RePlayClick();
  void BackClick();

private:
  qv::Routine ConPlay_(float Value);
  bool paused_ = false;
  bool counting_ = false;
  bool wasPlaying_ = false;
};

}  // namespace QV::Gameplay::Play
