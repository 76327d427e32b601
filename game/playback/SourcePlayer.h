#pragma once
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/playback/UnderlyingObject.h"

namespace SourcePlayer {

// The music player: owns the one audio source the chart clock is read from.
// Everything is static so the conductor, the play screen and the pause menu
// reach the music without holding a reference.
class SourcePlayer : public Base::UnderlyingObject {
public:
  inline static qv::Ref<qv::AudioSource> source;
  inline static qv::Event<> OnTimeTickChange;
  inline static qv::Event<std::shared_ptr<qv::AudioClip>> ClipUpdateEvent;

  static std::shared_ptr<qv::AudioClip> Clip();
  // Puts the clip on the source, then tells ClipUpdateEvent.
  static void SetClip(std::shared_ptr<qv::AudioClip> clip);

  // Seeking: fresh global values, music paused at the time (clamped to the
  // clip), then OnTimeTickChange so notes re-arm.
  static void ChangeTimeTick(float time);
  static void TogglePlay();

  void Start() override;

private:
  void Idle(Base::Carrier& carrier);
};

}  // namespace SourcePlayer
