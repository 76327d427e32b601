#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/animation/AnimatorController.h"
#include "engine/core/Behaviour.h"

namespace qv {

// Runs an AnimatorController on its object: parameters set from game code move
// it between states, and the current state's clip is applied every frame.
class Animator : public Behaviour {
public:
  const std::shared_ptr<AnimatorController>& runtimeAnimatorController() const {
    return controller_;
  }
  void SetRuntimeAnimatorController(std::shared_ptr<AnimatorController> controller);
  // Unscaled time keeps menus animating while the game is paused.
  bool useUnscaledTime() const { return unscaled_; }
  void SetUseUnscaledTime(bool value) { unscaled_ = value; }
  float speed() const { return speed_; }
  void SetSpeed(float value) { speed_ = value; }

  // Unknown names are reported once in the log and otherwise ignored, as a
  // missing parameter should not stop a menu from working.
  void SetBool(const std::string& name, bool value);
  bool GetBool(const std::string& name) const;
  void SetFloat(const std::string& name, float value);
  float GetFloat(const std::string& name) const;
  void SetInteger(const std::string& name, int value);
  int GetInteger(const std::string& name) const;
  void SetTrigger(const std::string& name);
  void ResetTrigger(const std::string& name);

  // Jumps to a state from its start (or at a normalised time).
  void Play(const std::string& stateName, float normalizedTime = 0);
  const std::string& currentStateName() const;
  bool IsInState(const std::string& stateName) const;
  // Played fraction of the current state's clip (keeps counting past 1).
  float normalizedTime() const;
  // Whether the current state's clip still moves: true while a once clip has
  // time left, always for a looping one.
  bool isPlaying() const;

  // Advances by `deltaTime` seconds: transitions, then the clip is sampled.
  void Step(float deltaTime);

  void Start() override;
  void Update() override;

private:
  struct Value {
    float f = 0;
    int i = 0;
    bool b = false;
  };
  int Parameter(const std::string& name, AnimatorControllerParameterType type) const;
  bool ConditionsHold(const AnimatorStateTransition& t) const;
  void Enter(int state, float time);
  void Sample();
  void EnsureValues();

  std::shared_ptr<AnimatorController> controller_;
  std::vector<Value> values_;
  mutable std::vector<std::string> warned_;  // names already reported
  int state_ = -1;
  float time_ = 0;
  bool unscaled_ = false;
  float speed_ = 1;
  bool started_ = false;
};

}  // namespace qv
