#include "game/playback/SourcePlayer.h"

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "game/playback/MainCommander.h"

namespace SourcePlayer {

std::shared_ptr<qv::AudioClip> SourcePlayer::Clip() { return source ? source->clip() : nullptr; }

void SourcePlayer::SetClip(std::shared_ptr<qv::AudioClip> clip) {
  if (!source) {
    qv::Debug::LogWarning("SourcePlayer: no music source to take the clip");
    return;
  }
  source->SetClip(clip);
  ClipUpdateEvent.Invoke(clip);
}

void SourcePlayer::ChangeTimeTick(float time) {
  // A seek starts the chart's global values over: whatever notes changed
  // before the new position is replayed from there.
  Main::MainCommander::Global = std::make_shared<Main::MainCommander::GlobalValues>();
  Main::MainCommander::IsPlay = false;
  if (source) {
    source->Pause();
    if (source->clip()) source->SetTime(std::clamp(time, 0.0f, source->clip()->length()));
  }
  OnTimeTickChange.Invoke();
}

void SourcePlayer::TogglePlay() {
  const bool wasPlaying = Main::MainCommander::IsPlay;
  Main::MainCommander::IsPlay = !wasPlaying;
  if (!source) return;
  if (wasPlaying) {
    source->Pause();
    return;
  }
  // The engine's Play restarts a paused source from the top; going through a
  // stop keeps the place the editor had reached.
  const float from = std::max(source->time(), 0.0f);
  source->Stop();
  if (source->clip()) source->SetTime(from);
  source->Play();
}

void SourcePlayer::Start() {
  qv::AudioSource* s = gameObject().AddComponent<qv::AudioSource>();
  s->playOnAwake = false;
  s->SetVolume(0.5f);
  source = s;
  Add(this, &SourcePlayer::Idle);
}

// Keeps one entry in the list; the player has no per-frame work of its own.
void SourcePlayer::Idle(Base::Carrier&) {}

}  // namespace SourcePlayer
