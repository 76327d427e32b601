/*
 * Keeps a list of named clips and plays one at a time on its own object. Both Play forms go
 * through Begin, which resets the time and shows the first pose at once; Update then calls Step to
 * advance, sample and fire events. `playing_` is the shared state: Stop, OnDisable and the end of
 * a once-only clip clear it and leave the last pose.
 */
#include "engine/animation/Animation.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace qv {

void Animation::AddClip(std::shared_ptr<AnimationClip> clip, const std::string& name) {
  if (!clip) return;
  const std::string key = name.empty() ? clip->name() : name;
  for (auto& n : clips_) {
    if (n.name == key) {
      // Only the list entry changes; `default_` and `playing_` keep the clip they hold.
      n.clip = clip;
      return;
    }
  }
  clips_.push_back(Named{key, clip});
  if (!default_) default_ = std::move(clip);
}

void Animation::SetClip(std::shared_ptr<AnimationClip> clip) {
  // A clip whose name is taken is not listed, yet still becomes the default; null clears the
  // default.
  if (clip && !GetClip(clip->name())) clips_.push_back(Named{clip->name(), clip});
  default_ = std::move(clip);
}

std::shared_ptr<AnimationClip> Animation::GetClip(const std::string& name) const {
  for (const auto& n : clips_)
    if (n.name == name) return n.clip;
  return nullptr;
}

bool Animation::Begin(const std::shared_ptr<AnimationClip>& clip) {
  if (!clip) return false;
  playing_ = clip;
  time_ = 0;
  clip->SampleAnimation(gameObject(), 0, ModeOf(*clip));
  // The window opens just below zero so that an event at time 0 lies inside it.
  clip->FireEvents(gameObject(), -1e-6f, 0, ModeOf(*clip));
  return true;
}

bool Animation::Play() { return Begin(default_); }

bool Animation::Play(const std::string& name) {
  auto clip = GetClip(name);
  if (!clip) {
    Debug::LogWarning("Animation on '" + gameObject().name() + "' has no clip '" + name + "'");
    return false;
  }
  return Begin(clip);
}

void Animation::Stop() { playing_ = nullptr; }

bool Animation::IsPlaying(const std::string& name) const {
  if (!playing_) return false;
  for (const auto& n : clips_)
    if (n.clip == playing_ && n.name == name) return true;
  return false;
}

void Animation::Step(float deltaTime) {
  if (!playing_) return;
  // Hold the clip: an event may stop this animation or start another.
  const std::shared_ptr<AnimationClip> clip = playing_;
  const WrapMode mode = ModeOf(*clip);
  const float before = time_;
  time_ += deltaTime;
  clip->SampleAnimation(gameObject(), time_, mode);
  clip->FireEvents(gameObject(), before, time_, mode);
  // Compared again because an event may have started another clip, which this one's end must not
  // stop.
  if (playing_ == clip && mode == WrapMode::Once && time_ >= clip->length()) playing_ = nullptr;
}

void Animation::Start() {
  // A clip already started by hand is not restarted.
  if (playAutomatically_ && !playing_) Play();
}

void Animation::Update() { Step(unscaled_ ? Time::unscaledDeltaTime() : Time::deltaTime()); }

void Animation::OnDisable() { playing_ = nullptr; }

}  // namespace qv
