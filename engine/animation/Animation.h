#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/animation/AnimationClip.h"
#include "engine/core/Behaviour.h"

namespace qv {

// Plays clips on its object directly, without an animator's states: a screen
// plays its intro once and waits while `isPlaying()`.
class Animation : public Behaviour {
public:
  // The first clip added becomes the default clip unless one is set.
  void AddClip(std::shared_ptr<AnimationClip> clip, const std::string& name = {});
  const std::shared_ptr<AnimationClip>& clip() const { return default_; }
  void SetClip(std::shared_ptr<AnimationClip> clip);
  std::shared_ptr<AnimationClip> GetClip(const std::string& name) const;

  // Overrides the clips' own wrap mode; unset, each clip plays as it says.
  std::optional<WrapMode> wrapMode() const { return wrapMode_; }
  void SetWrapMode(std::optional<WrapMode> mode) { wrapMode_ = mode; }
  bool playAutomatically() const { return playAutomatically_; }
  void SetPlayAutomatically(bool value) { playAutomatically_ = value; }
  bool useUnscaledTime() const { return unscaled_; }
  void SetUseUnscaledTime(bool value) { unscaled_ = value; }

  // From the start; false when there is no such clip.
  bool Play();
  bool Play(const std::string& name);
  void Stop();
  // A clip that plays once stops at its end and keeps its last pose.
  bool isPlaying() const { return playing_ != nullptr; }
  bool IsPlaying(const std::string& name) const;
  float time() const { return time_; }

  // Advances by `deltaTime` seconds; Update calls it.
  void Step(float deltaTime);

  void Start() override;
  void Update() override;
  void OnDisable() override;

private:
  struct Named {
    std::string name;
    std::shared_ptr<AnimationClip> clip;
  };
  WrapMode ModeOf(const AnimationClip& clip) const {
    return wrapMode_ ? *wrapMode_ : clip.wrapMode();
  }
  bool Begin(const std::shared_ptr<AnimationClip>& clip);

  std::vector<Named> clips_;
  std::shared_ptr<AnimationClip> default_;
  std::shared_ptr<AnimationClip> playing_;
  std::optional<WrapMode> wrapMode_;
  bool playAutomatically_ = true;
  bool unscaled_ = false;
  float time_ = 0;
};

}  // namespace qv
